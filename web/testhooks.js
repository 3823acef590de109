// What the page's tests read: the lines each view shows, the selections
// and the timings.
import { sourceSelection, sourceText } from './editor.js';
import { clickRow } from './selection.js';
import { kLists, treeView } from './stageviews.js';
import { $, state } from './state.js';
import { keptSource } from './storage.js';
import { clickTrace, traceLists } from './tracepages.js';

export function testHooks(ready) {
  return {
    ready,
    viewLines(view) {
      const stages = state.stages;
      const rows = (name, line) => Array.from({ length: stages.rows(name) }, (_, i) => line(i));
      switch (view) {
        case 'lexemes': return rows(view, (i) => `${i + 1}\t${stages.text(view, i)}`);
        case 'tree': return Array.from(treeView.visible, (n) => '  '.repeat(treeView.depth[n]) + treeView.textOf(n));
        case 'triads': case 'fold': case 'same':
          return rows(view, (i) => stages.text(view, i) + (stages.link(view, i, 'jumpTarget') ? ' *' : ''));
        // The newest program; 'commands' the whole view, earlier programs first.
        case 'asm': return rows(view, (i) => stages.text(view, i)).slice(stages.commandsFrom);
        case 'commands': return rows('asm', (i) => stages.text('asm', i));
        case 'status': return [$('status').textContent];
        case 'scan': case 'parse': case 'build': {
          const list = traceLists[view];
          return Array.from({ length: list.count }, (_, i) => {
            const row = document.createElement('div');
            list.render(i, row);
            return row.textContent;
          });
        }
        default: return [];
      }
    },
    // The pass marks of a triad view, a letter a row: the first letter of
    // the mark's name (Kept, Folded, Removed, reNumbered, Changed).
    viewMarks(view) {
      const letter = { kept: 'K', folded: 'F', removed: 'R', renumbered: 'N', changed: 'C' };
      return Array.from({ length: state.stages.rows(view) },
        (_, i) => letter[state.stages.passMark(state.stages.link(view, i, 'mark'))]).join('');
    },
    // The rows each view shows selected (the tree's nodes in pre-order).
    selectedRows(view) {
      const rows = [...(kLists[view] ?? traceLists[view]).selected];
      if (view === 'tree') return rows.map((row) => treeView.visible[row]).sort((a, b) => a - b);
      // The commands view's rows of the newest program, from its first line.
      if (view === 'asm') return rows.map((row) => row - state.stages.commandsFrom).filter((row) => row >= 0).sort((a, b) => a - b);
      return rows.sort((a, b) => a - b);
    },
    // Does what a click on the row of the view does; what the module
    // answered: {rows, current, span: [start, length] in the compiler's
    // bytes or null, note}.
    select(view, row) {
      return view in traceLists ? clickTrace(view, row) : clickRow(view, row);
    },
    get status() { return $('status').textContent; },
    // The whole source, and its selection in characters (the text area
    // holds a window of a large one).
    get sourceText() { return sourceText(); },
    get sourceSelection() { return sourceSelection(); },
    // What the browser keeps of the program's source: {text, fileName}.
    kept(program) { return keptSource(program); },
    // The commands view's first row of the newest program.
    get commandsFrom() { return state.stages.commandsFrom; },
    // The text the last Ctrl+C or "Копировать" put on the clipboard.
    get copied() { return state.copied; },
    get compiles() { return state.compiles; },
    get lastCompileMs() { return state.lastCompileMs; },
    get firstShownMs() { return state.firstShownMs; },
    get lastUpdateMs() { return state.lastUpdateMs; },
    get updates() { return state.updates; },
    // The parts of the last compilation's time, in ms: the core, the links, the views.
    get phases() { return state.phases; },
  };
}
