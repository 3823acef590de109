// The proof on the run page: the module proves every stage of the last
// successful compilation for every input (prove/Prove.h) the first time
// the page is shown for it, and gives its table and the first
// counterexample; this draws the table, and its button puts the
// counterexample into the run page's inputs, runs the stages and goes to
// the step where they first part.
import { proof } from './core.js';
import { pageLanguage } from './language.js';
import { activePage } from './pages.js';
import { drawTable, runStages } from './runpage.js';
import { toParting } from './steps.js';
import { $, state } from './state.js';

let drawnFor = '';
let made = null;  // the module's proof: its table, counterexample and input

// Drawn when the run page is shown, for each compilation and language.
export function showProof() {
  if (!state.core || activePage() !== 'run') return;
  const key = `${state.program}:${state.compiles}:${pageLanguage()}`;
  if (drawnFor === key) return;
  drawnFor = key;
  made = proof(state.core);
  drawTable($('proof-grid'), made.table);
  $('proof-run').disabled = made.counterexample === null;
}

// The module's input into the run page's fields, as typed there.
function runCounterexample() {
  if (!made?.counterexample) return;
  if (state.program === 'tarvek') {
    $('inp-var').value = made.input;
    runStages(true);
  } else {
    const values = { ...state.startValues };
    for (const [name, value] of Object.entries(made.counterexample)) values[name] = String(value);
    state.startValues = values;
    runStages();
  }
  toParting();
}

export function bindProof() {
  $('proof-run').addEventListener('click', runCounterexample);
}
