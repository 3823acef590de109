// The run page. Its table (captions, values, verdicts, marks) comes from
// the module (core.js runPage, show/RunTable.h), for the last successful
// compilation, as the windows show it; this draws the table and hands
// back what the user types. Tarvek runs when asked, with the InpVar typed;
// Zindel at once, with each variable's start value, which the user edits.
import { runPage } from './core.js';
import { $, showMessage, state } from './state.js';
import { resetSteps } from './steps.js';

// A table of the module's (show/RunTable.h) into the grid: its headers,
// its cells, the marked ones marked; the cells of its editable column hold
// what edit makes of them (the row's cells and the text).
export function drawTable(grid, table, edit = null) {
  grid.replaceChildren();
  const head = grid.insertRow();
  for (const text of table.headers) {
    const cell = document.createElement('th');
    cell.textContent = text;
    head.append(cell);
  }
  for (const cells of table.rows) {
    const row = grid.insertRow();
    cells.forEach(([text, marked], col) => {
      const cell = row.insertCell();
      if (marked) cell.className = 'marked';
      if (col === table.editable && edit) cell.append(edit(cells, text));
      else cell.textContent = text;
    });
  }
}

function draw(table) {
  drawTable($('run-grid'), table, (cells, text) => {
    const input = document.createElement('input');
    input.value = text;
    input.addEventListener('change', () => editStartValue(cells[0][0], input.value));
    return input;
  });
  $('run-label').textContent = table.label;
}

// An answer of the module: a table to draw, or a value it refused.
function shown(answer) {
  if (answer.message) {
    showMessage(answer.message, 'warning');
    return false;
  }
  draw(answer);
  // The steps go on into these runs, and stay at the step shown.
  resetSteps(true);
  return true;
}

function editStartValue(name, text) {
  const values = { ...state.startValues, [name]: text };
  if (shown(runPage(state.core, values, true))) state.startValues = values;
  else runStages();
}

let emptyTableOf = null;  // the program (and whether it compiled) whose table, not yet run, is drawn
let ranWith = null;  // the InpVar Tarvek's table was last run with, while it shows that run

// After a compilation (clicked: the run button). While the source does not
// compile, the page keeps the last successful compilation's table.
export function runStages(clicked = false) {
  if (!state.core) return;
  const hasProgram = !state.stages?.error || state.stages.stale;
  if ($('run').disabled !== !hasProgram) $('run').disabled = !hasProgram;
  if (state.program === 'tarvek') {
    // A new program empties the table until the next run; drawn once.
    if (clicked) {
      if (shown(runPage(state.core, { InpVar: $('inp-var').value }, true))) {
        emptyTableOf = null;
        ranWith = $('inp-var').value;
      }
    } else if (!state.stages?.stale && emptyTableOf !== `${state.program}:${hasProgram}`) {
      draw(runPage(state.core, {}, false));
      emptyTableOf = `${state.program}:${hasProgram}`;
      ranWith = null;
    }
    return;
  }
  emptyTableOf = null;
  ranWith = null;
  if (!state.stages?.stale) shown(runPage(state.core, state.startValues, true));
}

// The table again as it was (in the page's new language): the same run,
// or the same table not yet run.
export function drawRunsAgain() {
  if (!state.core) return;
  if (state.program === 'tarvek' && ranWith !== null) {
    shown(runPage(state.core, { InpVar: ranWith }, true));
    return;
  }
  emptyTableOf = null;
  runStages();
}
