// The pages of how the stages work: the traces of the scanner and of the
// parser and the triads in the order of building, made by the module when
// the trace page is first opened after a compilation, and the grammar's
// rules and precedence matrix. A step selects what the module says it
// does (core.js traceSelect); a tree node marks the step that made it.
import { grammar, traces, traceSelect, traceStep } from './core.js';
import { showSelection } from './selection.js';
import { $, state } from './state.js';
import { takeRowsFrom } from './takeaway.js';
import { VirtualList } from './views.js';

let made = null;  // the traces of the compilation shown, once made

function traceList(name) {
  return new VirtualList($(`view-${name}`), {
    render(i, row) {
      row.textContent = made ? made[name].text(i) : '';
    },
    onPick: (i) => clickTrace(name, i),
  });
}

export const traceLists = { scan: traceList('scan'), parse: traceList('parse'), build: traceList('build') };
for (const [trace, list] of Object.entries(traceLists)) takeRowsFrom(trace, list);

// A new compilation: its traces are made when their page is next opened.
export function resetTraces() {
  made = null;
  for (const list of Object.values(traceLists)) {
    list.selected.clear();
    list.setCount(0);
  }
  markMatrix(null);
}

export function showTraces() {
  if (made || !state.core || !state.stages) return;
  made = traces(state.core);
  for (const [name, list] of Object.entries(traceLists)) list.setCount(made[name].count);
}

// A click on a step of a trace: what the module says it selects.
export function clickTrace(name, row) {
  if (!made || !state.core) return null;
  const selection = traceSelect(state.core, name, row);
  showSelection(selection);
  for (const [other, list] of Object.entries(traceLists)) list.select(other === name ? [row] : [], other === name);
  markMatrix(selection.matrix);
  return selection;
}

// After a click in a view of the stages: no step is selected, but the
// one whose reduction made a clicked tree node.
export function followClick(view, row) {
  for (const list of Object.values(traceLists)) if (list.selected.size) list.select([]);
  markMatrix(null);
  if (made && view === 'tree') {
    const step = traceStep(state.core, row);
    if (step >= 0) traceLists.parse.select([step]);
  }
}

let grammarOf = null;  // the program whose grammar the page shows

// The grammar's headings in the page's new language, when next shown.
export function forgetGrammar() {
  grammarOf = null;
}

export function showGrammar() {
  if (grammarOf === state.program || !state.core) return;
  grammarOf = state.program;
  const { rules, matrix, flipped } = grammar(state.core);
  fillTable($('grammar-rules'), rules);
  fillTable($('grammar-matrix'), matrix);
  if (flipped) $('grammar-matrix').rows[flipped[0]]?.cells[flipped[1]]?.classList.add('flipped');
  markMatrix(matrixCell);
}

function fillTable(table, rows) {
  table.replaceChildren();
  rows.forEach((cells, r) => {
    const row = table.insertRow();
    cells.forEach((text, c) => {
      const cell = document.createElement(r === 0 || (table.id === 'grammar-matrix' && c === 0) ? 'th' : 'td');
      cell.textContent = text;
      row.append(cell);
    });
  });
}

// The cell of the matrix a parser step read ([row, column]), or none;
// marked when the matrix is drawn.
let matrixCell = null;
export function markMatrix(cell) {
  matrixCell = cell;
  const table = $('grammar-matrix');
  for (const marked of table.querySelectorAll('.current')) marked.classList.remove('current');
  if (!cell || !table.rows[cell[0]]) return;
  table.rows[cell[0]].classList.add('current');
  table.rows[cell[0]].cells[cell[1]]?.classList.add('current');
}
