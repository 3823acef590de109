// The views of the stages: the lexeme table, the tree, the three triad
// lists and the commands, each drawing the rows of the last compilation
// and passing a click to the selection (selection.js).
import { rowMade } from './core.js';
import { clickRow, followOperand } from './selection.js';
import { $, state } from './state.js';
import { takeRowsFrom } from './takeaway.js';
import { TreeList, VirtualList } from './views.js';

// Whether the step shown has not made the row of the view yet (the
// module says): it is drawn faint.
function notMade(view, i) {
  return !!state.made && !rowMade(state.core, view, i);
}

export const lexemeView = new VirtualList($('view-lexemes'), {
  render(i, row) {
    const both = state.stages.text('lexemes', i);
    const kind = both.slice(0, both.indexOf('\t')), text = both.slice(both.indexOf('\t') + 1);
    row.classList.add('lex-row');
    if (notMade('lexemes', i)) row.classList.add('not-made');
    row.replaceChildren(...[String(i + 1), kind, text].map((text) => {
      const cell = document.createElement('span');
      cell.textContent = text;
      return cell;
    }));
  },
  onPick: (i) => clickRow('lexemes', i),
});

export const treeView = new TreeList($('view-tree'), {
  onPick: (node) => clickRow('tree', node),
  faint: (node) => notMade('tree', node),
});

export const kTriadStages = ['triads', 'fold', 'same'];

export const triadViews = kTriadStages.map((stage) => new VirtualList($(`view-${stage}`), {
  render(i, row) {
    const mark = state.stages.passMark(state.stages.link(stage, i, 'mark'));
    if (mark !== 'kept') row.classList.add(mark);
    if (notMade(stage, i)) row.classList.add('not-made');
    const margin = document.createElement('span');
    margin.className = 'margin';
    margin.textContent = state.stages.link(stage, i, 'jumpTarget') ? '*' : '';
    row.replaceChildren(margin, state.stages.text(stage, i));
  },
  onPick: (i) => clickRow(stage, i),
  onFollow: (i) => followOperand(stage, i),
}));

export const asmView = new VirtualList($('view-asm'), {
  render(i, row) {
    row.textContent = state.stages.text('asm', i);
    if (state.stages.link('asm', i, 'start')) row.classList.add('program-start');
    if (i < state.stages.commandsFrom) row.classList.add('earlier');
  },
  onPick: (i) => clickRow('asm', i),
});

// Each view's list by the view's name.
export const kLists = { lexemes: lexemeView, tree: treeView.list, triads: triadViews[0], fold: triadViews[1],
  same: triadViews[2], asm: asmView };
for (const [view, list] of Object.entries(kLists)) takeRowsFrom(view, list);

// The rows of a new compilation, none selected.
export function showStages(stages) {
  lexemeView.selected.clear();
  lexemeView.setCount(stages.rows('lexemes'));
  const parents = stages.linksOf('tree').subarray(stages.field('tree', 'parent'));
  treeView.setNodes(stages.rows('tree'), parents, stages.stride('tree'), (n) => stages.text('tree', n));
  for (const [pass, stage] of kTriadStages.entries()) {
    triadViews[pass].selected.clear();
    triadViews[pass].setCount(stages.rows(stage));
  }
  asmView.selected.clear();
  asmView.setCount(stages.rows('asm'));
}
