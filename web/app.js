// The page: both compilers with every stage of a compilation, linked to the
// source and to each other. This module only wires the others together:
// the state (state.js), the source's text (editor.js) and its marks (source.js), the views
// (stageviews.js) on their pages (pages.js), what a click selects
// (selection.js), compiling as the source is typed (compiling.js), the
// run page (runpage.js), files (files.js), the teacher's faults
// (faults.js), the pictures (pictures.js), two option sets side by side
// (side.js), predicting the next step (predict.js), the address
// (address.js), the two programs (programs.js), the language (language.js)
// and the tests' hooks (testhooks.js).
import { readAddress, share } from './address.js';
import { onBoxChange } from './boxes.js';
import { compileNow, showFileName, sourceTyped } from './compiling.js';
import { tellLanguage } from './core.js';
import { editReplacedAll, source, sourceSelection } from './editor.js';
import { bindFaults, showFaults } from './faults.js';
import { bindFiles } from './files.js';
import { applyTexts, chooseLanguage, pageLanguage, startLanguage, tx } from './language.js';
import { activePage, buildTabs, showPage } from './pages.js';
import { bindPictures, forgetPicture } from './pictures.js';
import { bindPredict, predictFromLink, showPredict } from './predict.js';
import { bindPrograms, switchProgram } from './programs.js';
import { bindProof } from './proof.js';
import { drawRunsAgain, runStages } from './runpage.js';
import { clickSource } from './selection.js';
import { forgetSide } from './side.js';
import { bindSteps, stepTexts } from './steps.js';
import { $, showMessage, state } from './state.js';
import { keptSource } from './storage.js';
import { testHooks } from './testhooks.js';
import { forgetGrammar } from './tracepages.js';

// The page in a language: its own texts, the modules' answers (the
// compilation is shown again), the run page and the address.
function useLanguage(code) {
  const changed = code !== pageLanguage();
  chooseLanguage(code);
  $('language').value = pageLanguage();
  applyTexts();
  if (!changed) return;
  tellLanguage();
  const page = activePage();
  buildTabs();
  forgetGrammar();
  forgetPicture();
  forgetSide();
  showFileName();
  if (state.core) showFaults();
  compileNow();
  drawRunsAgain();
  stepTexts();
  showPredict();
  if (page) showPage(page);
}
$('language').addEventListener('change', () => useLanguage($('language').value));

// An edit that replaces the whole text (a paste over everything) leaves
// the file the text came from.
source.addEventListener('input', () => sourceTyped(editReplacedAll()));
source.addEventListener('click', () => clickSource(sourceSelection()[0]));
source.addEventListener('keyup', (event) => {
  if (event.key.startsWith('Arrow') || event.key === 'Home' || event.key === 'End') clickSource(sourceSelection()[0]);
});
onBoxChange(() => compileNow());
$('message-close').addEventListener('click', () => showMessage('', ''));
$('run').addEventListener('click', () => runStages(true));
$('inp-var').addEventListener('keydown', (event) => { if (event.key === 'Enter') runStages(true); });
$('share').addEventListener('click', share);
bindFiles();
bindPrograms();
bindSteps();
bindFaults();
bindPictures();
bindPredict();
bindProof();

// Opens what the address asks for, and says what in it could not be read.
async function openAddress() {
  const { program, boxes, text, predict, notes } = await readAddress((asked) => useLanguage(startLanguage(asked)));
  // The file name stays with a text the browser kept (a reload).
  if (text !== undefined) {
    const kept = await keptSource(program);
    state.fileNames[program] = kept?.text === text ? kept.fileName : undefined;
  }
  await switchProgram(program, text, boxes);
  // An exercise: the phases the student predicts.
  if (predict !== undefined && !predictFromLink(predict)) notes.push(tx('predict.link-bad', predict.slice(0, 40)));
  showPage('source');
  if (notes.length) showMessage(notes.join(' '), 'warning');
}

// A link pasted into the open page is followed (the page's own address
// changes go by replaceState and raise no hashchange).
window.addEventListener('hashchange', openAddress);

window.stagesPage = testHooks(openAddress());
