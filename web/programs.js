// The two programs: each keeps its source and its check boxes across a
// switch, and nothing compiles while the other core loads.
import { allBoxes, boxesValue, boxesValueOf, setBoxesValue } from './boxes.js';
import { setSource } from './compiling.js';
import { loadCore } from './core.js';
import { decodeFile } from './cp1251.js';
import { showFaults } from './faults.js';
import { forgetPicture } from './pictures.js';
import { showPredict } from './predict.js';
import { forgetSide } from './side.js';
import { activePage, buildTabs, showPage } from './pages.js';
import { kPrograms, state } from './state.js';
import { keptSource } from './storage.js';

// text: a source from a link, or undefined for the one the program had:
// this page's, the browser's copy, else the example.
export async function switchProgram(program, text, boxValue) {
  if (state.core) state.boxes[state.program] = boxesValue();
  state.program = program;
  document.title = program === 'tarvek' ? 'Tarvek' : 'Zindel';
  buildTabs();
  state.core = null;  // nothing compiles until the program's own core is there
  state.core = await loadCore(program);
  showFaults();
  forgetPicture();
  forgetSide();
  showPredict();
  const kept = boxValue !== undefined ? boxValue & allBoxes() : state.boxes[program];
  setBoxesValue(kept ?? boxesValueOf(kPrograms[program].checked));
  if (text === undefined) text = state.texts[program];
  if (text === undefined) {
    const kept = await keptSource(program);
    text = kept?.text;
    state.fileNames[program] = kept?.fileName;
  }
  if (text === undefined) {
    const response = await fetch(kPrograms[program].example);
    text = decodeFile(new Uint8Array(await response.arrayBuffer())).replace(/\r\n?/g, '\n');
    state.fileNames[program] = kPrograms[program].example.split('/').pop();
  }
  setSource(text);
  showPage(activePage() && (program === 'tarvek' || activePage() !== 'asm') ? activePage() : 'source');
}

export function bindPrograms() {
  for (const button of document.querySelectorAll('.programs button')) {
    button.addEventListener('click', () => {
      if (button.dataset.program !== state.program) switchProgram(button.dataset.program);
    });
  }
}
