// What the page's modules share: the page's elements by id, and the state
// of the program shown.

export const $ = (id) => document.getElementById(id);

export const state = {
  program: 'tarvek',
  core: null,
  texts: {},       // each program's source, kept across a switch
  boxes: {},       // and its check boxes (the address's number)
  fileNames: {},   // the file each program's source came from
  edited: {},      // whether the source was edited since
  stages: null,    // the last compilation's views (core.js)
  selection: null, // what the last click selected (selection.js)
  made: null,      // while a step is shown, what it has made so far (steps.js)
  succeeded: false,
  startValues: {}, // Zindel's start values as typed, by name
  compiles: 0,
  lastCompileMs: 0,
  msPerChar: Infinity,  // the fastest compilation's time for a character of source
  firstShownMs: 0,  // since the page was opened
  lastUpdateMs: 0,  // from a keystroke to its views on the screen
  updates: 0,
  phases: null,
};

// Each program's example and the check boxes it starts with.
export const kPrograms = {
  tarvek: { example: 'examples/Tarvek1.txt', checked: ['deleteConst', 'deleteSame', 'optimizeAsm'] },
  zindel: { example: 'examples/Zindel.txt', checked: ['deleteConst', 'deleteSame'] },
};

// Writes a text only when it changes: each write would lay the page out
// again, the source's lines with it.
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// The message under the pages, and its kind (warning, or none).
export function showMessage(text, kind) {
  setText($('message-text'), text);
  if ($('message').className !== `message ${kind}`) $('message').className = `message ${kind}`;
  if ($('message').hidden !== !text) $('message').hidden = !text;
}
