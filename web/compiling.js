// Compiling as the source is typed, and how long it takes: the core's
// answer, the views, the status and the marks of an error, the notices of
// the pages that show the last successful compilation, then the run page
// and the address.
import { scheduleAddress } from './address.js';
import { checkedBoxes } from './boxes.js';
import { compile } from './core.js';
import { tx } from './language.js';
import { programSaveable } from './files.js';
import { activePage } from './pages.js';
import { showPicture } from './pictures.js';
import { showSide } from './side.js';
import { showProof } from './proof.js';
import { runStages } from './runpage.js';
import { clearSelection } from './selection.js';
import { setSourceText, sourceText } from './editor.js';
import { charOf, markSource, revealSource } from './source.js';
import { $, setText, showMessage, state } from './state.js';
import { showStages } from './stageviews.js';
import { resetSteps } from './steps.js';
import { resetTraces, showTraces } from './tracepages.js';

// A source of a few thousand lines, or one that compiles within a tenth of
// a second, is compiled at each keystroke, in the same frame; a larger one
// when the typing pauses. The time is foretold from the last compilation
// and from the fastest rate seen, since a page's first compilations run
// colder than the rest.
const kQuickCompileMs = 100, kQuickSource = 100000, kTypingPauseMs = 200;
let compileTimer = 0;
let typedAt = 0;
// A keystroke this long after the last one starts a new edit: the program
// of the last one joins the history.
const kSettledMs = 2000;
let lastKeystroke = -Infinity;
const staleNotices = document.querySelectorAll('.stale-notice');

// settled: a compilation the user did not ask for by typing on (a file, a
// link, new check boxes), or after a pause in typing; the program before
// it then joins the commands view's history.
export function compileNow(settled = true) {
  if (!state.core) return;
  clearTimeout(compileTimer);
  const started = performance.now();
  const stages = compile(state.core, sourceText(), checkedBoxes(), settled);
  const compiled = performance.now();
  state.stages = stages;
  state.compiles += 1;
  state.succeeded = !stages.error;
  clearSelection();
  resetTraces();
  if (activePage() === 'trace') showTraces();
  if (activePage() === 'pictures') showPicture();
  if (activePage() === 'side') showSide();
  const linked = performance.now();
  showStages(stages);
  resetSteps();
  setText($('triad-legend'), stages.legend);
  for (const notice of staleNotices) {
    setText(notice, stages.notice);
    if (notice.hidden !== !stages.notice) notice.hidden = !stages.notice;
  }
  setText($('status'), stages.status);
  $('save-program').disabled = !programSaveable();
  if (stages.error) {
    showMessage(stages.error.message, 'warning');
    if (stages.error.start >= 0) {
      const start = charOf(stages.error.start);
      markSource(start, start + stages.error.bytes, 'error', stages.reason);
      revealSource(start);
    } else {
      markSource(-1, -1);
    }
  } else {
    showMessage('', '');
    markSource(-1, -1);
  }
  runStages();
  state.lastCompileMs = performance.now() - started;
  state.msPerChar = Math.min(state.msPerChar, state.lastCompileMs / Math.max(1, sourceText().length));
  state.phases = { core: compiled - started, links: linked - compiled, views: performance.now() - linked };
  scheduleAddress();
  // When the views are on the screen: the first time since the page was
  // opened, then since the keystroke that asked for them.
  const since = typedAt;
  typedAt = 0;
  requestAnimationFrame(() => setTimeout(() => {
    if (!state.firstShownMs) state.firstShownMs = performance.now();
    if (since) {
      state.lastUpdateMs = performance.now() - since;
      state.updates += 1;
    }
    // The proof, on an open run page, once the views are shown: it takes
    // about as long as the compilation.
    showProof();
  }));
}

// The header names the file the source came from, while the text is still
// the file's (an edit marks it changed); once the whole text is replaced the
// name goes.
export function showFileName() {
  const name = state.fileNames[state.program];
  setText($('file-name'), !name ? '' : state.edited[state.program] ? tx('page.edited', name) : name);
}

// A keystroke in the source; replacing: it replaced the whole text.
export function sourceTyped(replacing = false) {
  state.texts[state.program] = sourceText();
  if (replacing) state.fileNames[state.program] = undefined;
  state.edited[state.program] = true;
  showFileName();
  const now = performance.now();
  const settled = now - lastKeystroke > kSettledMs;
  lastKeystroke = now;
  if (!typedAt) typedAt = now;
  clearTimeout(compileTimer);
  const foretold = Math.min(state.lastCompileMs, state.msPerChar * sourceText().length);
  if (sourceText().length < kQuickSource || foretold < kQuickCompileMs) compileNow(settled);
  else compileTimer = setTimeout(() => compileNow(settled), kTypingPauseMs);
}

// A new text of the source, from a file, a link or the example.
export function setSource(text) {
  setSourceText(text);
  state.texts[state.program] = text;
  state.edited[state.program] = false;
  showFileName();
  compileNow();
}
