// Files: a source opened from the button or dropped on the page (UTF-8 or
// Windows-1251; an exercise's sets the predict mode and the boxes), and the
// newest output program saved in Windows-1251 with CR LF.
import { setSource } from './compiling.js';
import { decodeFile, encode } from './cp1251.js';
import { tx } from './language.js';
import { showPage } from './pages.js';
import { takeExercise } from './predict.js';
import { $, state } from './state.js';

// A file with NUL bytes is no text (a program's binary, an image): the
// user is asked before it is put into the editor.
async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.includes(0) && !confirm(tx('page.binary-file', file.name))) return;
  const text = decodeFile(bytes);
  state.fileNames[state.program] = file.name;
  takeExercise(text);
  setSource(text.replace(/\r\n?/g, '\n'));
  showPage('source');
}

// The newest program of the commands view: while the source does not
// compile, the last successful compilation's, and the status line says so.
// Without any the button is disabled (programSaveable).
function saveProgram() {
  if (!programSaveable()) return;
  let text = '';
  for (let i = state.stages.commandsFrom; i < state.stages.rows('asm'); ++i) text += state.stages.text('asm', i) + '\r\n';
  const name = (state.fileNames.tarvek ?? 'program.txt').replace(/\.[^.]*$/, '') + '.asm';
  download(name, encode(text));
  $('status').textContent = state.stages.stale
    ? tx('page.saved-last-success', name) : tx('page.saved', name);
}

export function programSaveable() {
  return Boolean(state.stages && state.stages.rows('asm') > state.stages.commandsFrom);
}

// Hands the bytes to the browser as a file to save under the name.
export function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

export function bindFiles() {
  $('open-file').addEventListener('click', () => $('file-input').click());
  $('file-input').addEventListener('change', () => {
    const [file] = $('file-input').files;
    if (file) openFile(file);
    $('file-input').value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const [file] = event.dataTransfer.files;
    if (file) openFile(file);
  });
  $('save-program').addEventListener('click', saveProgram);
}
