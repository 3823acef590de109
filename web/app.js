// The page: both compilers with every stage of a compilation, linked to the
// source and to each other. This module only wires the others together:
// the state (state.js), the source and its marks (source.js), the views
// (stageviews.js) on their pages (pages.js), what a click selects
// (selection.js), compiling as the source is typed (compiling.js), the
// run page (runpage.js), files (files.js), the address (address.js), the
// two programs (programs.js) and the tests' hooks (testhooks.js).
import { readAddress, share } from './address.js';
import { onBoxChange } from './boxes.js';
import { compileNow, sourceTyped } from './compiling.js';
import { bindFiles } from './files.js';
import { showPage } from './pages.js';
import { bindPrograms, switchProgram } from './programs.js';
import { runStages } from './runpage.js';
import { clickSource } from './selection.js';
import { source } from './source.js';
import { $, showMessage } from './state.js';
import { testHooks } from './testhooks.js';

source.addEventListener('input', sourceTyped);
source.addEventListener('click', () => clickSource(source.selectionStart));
source.addEventListener('keyup', (event) => {
  if (event.key.startsWith('Arrow') || event.key === 'Home' || event.key === 'End') clickSource(source.selectionStart);
});
onBoxChange(() => compileNow());
$('message-close').addEventListener('click', () => showMessage('', ''));
$('run').addEventListener('click', () => runStages(true));
$('inp-var').addEventListener('keydown', (event) => { if (event.key === 'Enter') runStages(true); });
$('share').addEventListener('click', share);
bindFiles();
bindPrograms();

async function start() {
  const { program, boxes, text } = await readAddress();
  await switchProgram(program, text, boxes);
  showPage('source');
}

window.stagesPage = testHooks(start());
