// The teacher's deliberate fault: the list beside the check boxes, or a
// double click on a cell of the grammar's matrix (which flips it), switches
// one on for the compilations from now on. The module says which faults
// its language has, the page's title and the status line; the address
// never carries a fault.
import { fault, flipCell } from './core.js';
import { compileNow } from './compiling.js';
import { tx } from './language.js';
import { activePage } from './pages.js';
import { $, state } from './state.js';
import { forgetGrammar, showGrammar } from './tracepages.js';

// The list and the title as the module answers (fault()).
export function showFaults(answer = fault(state.core)) {
  const select = $('fault');
  select.replaceChildren(new Option(tx('fault.none'), '0'),
    ...answer.faults.map((f) => new Option(f.line, String(f.fault))));
  select.value = String(answer.on);
  select.title = select.selectedOptions[0]?.textContent ?? '';
  select.classList.toggle('on', answer.on !== 0);
  document.title = answer.title;
  // The status line says it first, whatever it says (style.css).
  $('status').dataset.fault = answer.short;
}

// answer: the module's, after a fault was switched.
function faultSwitched(answer) {
  showFaults(answer);
  forgetGrammar();
  compileNow();
  if (activePage() === 'grammar') showGrammar();
}

export function bindFaults() {
  $('fault').addEventListener('change', () => {
    if (state.core) faultSwitched(fault(state.core, Number($('fault').value)));
  });
  $('grammar-matrix').addEventListener('dblclick', (event) => {
    const cell = event.target.closest('td');
    if (cell && state.core) faultSwitched(flipCell(state.core, cell.parentElement.rowIndex, cell.cellIndex));
  });
}
