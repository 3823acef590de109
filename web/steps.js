// The stepping bar under the pages: the steps of the current compilation
// and of its runs, gone through with buttons, keys, the slider, a step's
// number or by playing. The module makes the steps, says where a move
// leads (core.js movedStep), what a step selects and what it says; this
// draws the bar, shows the selection as a click's, and keeps the clock.
import { goToStep, movedStep, partingStep, stepCount } from './core.js';
import { tx } from './language.js';
import { ask, withdraw } from './predict.js';
import { showSelection } from './selection.js';
import { kLists } from './stageviews.js';
import { $, setText, state } from './state.js';
import { markMatrix } from './tracepages.js';

const kMoveButtons = ['step-first', 'step-phase-back', 'step-back', 'step-forward', 'step-phase-forward', 'step-last'];
const kMoveHints = ['steps.first', 'steps.phase-back', 'steps.back', 'steps.forward', 'steps.phase-forward', 'steps.last'];

let current = -1;  // the step shown, or -1 before the first move
let count = -1;    // the steps, or -1 while the module has not made them
let speed = 0;     // an index into the layout's speeds
let clock = null;

function layout() {
  return state.core?.layout;
}

// The keys of a move (or of playing) as the layout names them.
function keysOf(play, move) {
  return layout()?.stepKeys.find((k) => k.play === play && (play || k.move === move))?.keys ?? '';
}

function drawBar() {
  const has = count > 0;
  for (const id of [...kMoveButtons, 'step-play', 'step-number', 'step-speed', 'step-slider']) $(id).disabled = !state.stages;
  $('step-play').textContent = tx(clock ? 'steps.pause' : 'steps.play');
  $('step-number').value = current >= 0 ? String(current + 1) : '';
  setText($('step-count'), has ? tx('steps.of', count) : '');
  $('step-slider').max = String(Math.max(count - 1, 0));
  $('step-slider').value = String(Math.max(current, 0));
  if (current < 0) {
    setText($('step-line'), state.stages ? tx('steps.none') : '');
    setText($('step-detail'), '');
  }
}

// The bar's own texts in the page's language: the hints name their keys.
export function stepTexts() {
  if (!layout()) return;
  kMoveButtons.forEach((id, move) => { $(id).title = tx(kMoveHints[move], keysOf(false, move)); });
  $('step-play').title = tx('steps.play-hint', keysOf(true));
  const choice = $('step-speed');
  choice.replaceChildren(...layout().stepSpeeds.map((perSecond, i) => new Option(tx('steps.speed', perSecond), String(i))));
  choice.value = String(speed);
  if (current >= 0) goTo(current);
  else drawBar();
}

function made() {
  if (count < 0 && state.core && state.stages) count = stepCount(state.core, true);
  return count > 0;
}

export function goTo(step) {
  if (!made()) return;
  withdraw();
  $('step-detail').classList.remove('wrong');
  const { selection, text } = goToStep(state.core, step);
  current = text.step;  // the module keeps a step inside the steps
  showSelection(selection);
  markMatrix(selection.matrix);
  showMade(text.made);
  setText($('step-line'), text.line);
  setText($('step-detail'), text.detail);
  drawBar();
}

// What the step has not made yet is drawn faint in the views (stageviews.js
// asks the module for a row while a step is shown).
function showMade(made) {
  const was = state.made;
  state.made = made ?? null;
  // Only a view whose rows made so far changed is drawn again.
  const counts = { lexemes: 'lexemes', tree: 'reductions', triads: 'triads', fold: 'fold', same: 'same' };
  for (const [view, count] of Object.entries(counts))
    if (was?.[count] !== state.made?.[count]) kLists[view].draw();
}

export function move(which) {
  if (!made()) return;
  const next = movedStep(state.core, current, which);
  if (!ask(next, which)) goTo(next);
}

function stopClock() {
  clearInterval(clock);
  clock = null;
}

export function play() {
  if (clock) {
    stopClock();
  } else if (made()) {
    goTo(movedStep(state.core, current, -1));
    clock = setInterval(() => {
      const next = movedStep(state.core, current, -2);
      if (next < 0) {
        stopClock();
        drawBar();
      } else if (ask(next, -2)) {
        // Playing stops at a question.
        stopClock();
        drawBar();
      } else {
        goTo(next);
      }
    }, 1000 / layout().stepSpeeds[speed]);
  }
  drawBar();
}

// A new compilation, or new runs: the steps are the module's again; a
// small source's are counted at once.
export function resetSteps(keepStep = false) {
  if (layout() && $('step-speed').options.length === 0) stepTexts();
  const was = current;
  stopClock();
  count = state.core && state.stages ? stepCount(state.core, false) : -1;
  current = -1;
  withdraw();
  state.made = null;
  if (keepStep && was >= 0) goTo(was);
  else drawBar();
}

// The run page's button: to where the first differing stage parts from the tree.
export function toParting() {
  if (!state.core || !made()) return;
  const { step, status } = partingStep(state.core);
  if (step >= 0) goTo(step);
  setText($('status'), status);
}

// The key's name as the layout writes it ("Ctrl+Shift+F8").
function keyName(event) {
  return `${event.ctrlKey ? 'Ctrl+' : ''}${event.altKey ? 'Alt+' : ''}${event.shiftKey ? 'Shift+' : ''}${event.key}`;
}

export function bindSteps() {
  kMoveButtons.forEach((id, which) => $(id).addEventListener('click', () => move(which)));
  $('step-play').addEventListener('click', play);
  $('step-number').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && /^\d+$/.test($('step-number').value)) goTo(Number($('step-number').value) - 1);
  });
  $('step-slider').addEventListener('input', () => goTo(Number($('step-slider').value)));
  $('step-speed').addEventListener('change', () => {
    speed = Number($('step-speed').value);
    if (clock) {
      stopClock();
      play();
    }
  });
  $('to-parting').addEventListener('click', toParting);
  document.addEventListener('keydown', (event) => {
    const key = layout()?.stepKeys.find((k) => k.keys === keyName(event));
    if (!key) return;
    event.preventDefault();
    if (key.play) play();
    else move(key.move);
  });
}
