// Predicting the next step: the mode's menu under the steps, the answers
// to the question the module asks before a step forward onto a step of the
// phases chosen, the verdict and the score. The module decides what is
// asked, what the answers are and which is right (show/Predict.h); this
// draws them and hands back the choice.
import { setBoxesValue } from './boxes.js';
import { answer, exercise, predictMode, predictNames, question } from './core.js';
import { $, setText, state } from './state.js';
import { goTo } from './steps.js';

let mode = null;     // the module's last word on the mode
let pending = null;  // the question asked, until it is answered

function drawMode() {
  const choice = $('predict-mode');
  const options = mode.menu.map((text, i) => new Option(text, String(i)));
  // A link's set of phases that no item is: shown as the module names it.
  if (mode.ticked < 0) options.push(new Option(mode.caption, '-1'));
  choice.replaceChildren(...options);
  choice.value = String(mode.ticked);
  setText($('predict-score'), mode.score);
}

function drawAnswers() {
  $('predict-answers').replaceChildren(...(pending?.choices ?? []).map((text, i) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.addEventListener('click', () => answerWith(i));
    return button;
  }));
}

// The menu in the page's language (a new program or language); a
// question asked is asked again in it.
export function showPredict() {
  if (!state.core) return;
  mode = predictMode(state.core, -1);
  drawMode();
  if (pending) ask(pending.step, -2);
}

// The phases a link names; false when it names one the module does not know.
export function predictFromLink(names) {
  const answered = predictNames(state.core, names);
  if (answered.bad) return false;
  mode = answered;
  drawMode();
  return true;
}

// A text opened from a file: an exercise's first line sets the mode and
// the check boxes it asks for.
export function takeExercise(text) {
  if (!state.core) return;
  const found = exercise(state.core, text);
  if (!found.found) return;
  setBoxesValue(found.boxes);
  mode = found.mode;
  drawMode();
}

// The phases as a link says them, or '' when nothing is predicted.
export function predictLinkNames() {
  return mode?.names ?? '';
}

// Before a move onto the step: true when the module asks first, and the
// question is shown instead of the step.
export function ask(step, move) {
  if (!state.core || step < 0) return false;
  const q = question(state.core, step, move);
  if (!q.ask) return false;
  pending = q;
  setText($('step-line'), q.line);
  setText($('step-detail'), q.detail);
  drawAnswers();
  return true;
}

// Any other move takes the question back.
export function withdraw() {
  if (!pending) return;
  pending = null;
  drawAnswers();
}

function answerWith(choice) {
  if (!pending) return;
  const step = pending.step;
  const verdict = answer(state.core, step, choice);
  pending = null;
  drawAnswers();
  goTo(step);
  setText($('step-detail'), verdict.verdict);
  $('step-detail').classList.toggle('wrong', !verdict.right);
  mode.score = verdict.score;
  setText($('predict-score'), verdict.score);
}

export function bindPredict() {
  $('predict-mode').addEventListener('change', () => {
    const item = Number($('predict-mode').value);
    if (item < 0) return;
    mode = predictMode(state.core, item);
    drawMode();
    if (pending) {
      withdraw();
      $('step-detail').textContent = '';
    }
  });
}
