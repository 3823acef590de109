// The compiler cores (WebAssembly, one module per language), loaded once
// each, and the calls the page makes of them. Each module says how its
// answers are laid out (web_layout: the views and their rows' fields, the
// words of an answer, the pass marks, the check boxes' bits), so nothing
// here retypes the module's layout or values.

import { pageLanguage } from './language.js';

const loading = new Map();
const loaded = [];

export function loadCore(program) {
  if (!loading.has(program)) {
    loading.set(program, import(`./${program}.js`).then(async (module) => {
      const core = await module.default();
      core.layout = JSON.parse(core.UTF8ToString(core._web_layout()));
      core._web_set_language(pageLanguage() === 'en' ? 1 : 0);
      loaded.push(core);
      return core;
    }));
  }
  return loading.get(program);
}

// Every module loaded answers in the page's language from now on.
export function tellLanguage() {
  for (const core of loaded) core._web_set_language(pageLanguage() === 'en' ? 1 : 0);
}

const utf8 = new TextEncoder();

// The text as UTF-8 in the module's memory, NUL after it: {pointer,
// length}; the caller frees it. The browser's own encoder writes it (a
// loop of JavaScript took a tenth of a compilation of a long source).
function textInModule(core, text) {
  const room = text.length * 3 + 1;  // a UTF-16 unit is at most three bytes
  const pointer = core._malloc(room);
  const { written } = utf8.encodeInto(text, core.HEAPU8.subarray(pointer, pointer + room - 1));
  core.HEAPU8[pointer + written] = 0;
  return { pointer, length: written };
}

function callWithText(core, name, text, ...numbers) {
  const { pointer } = textInModule(core, text);
  try {
    return JSON.parse(core.UTF8ToString(core[name](pointer, ...numbers)));
  } finally {
    core._free(pointer);
  }
}

const windows1251 = new TextDecoder('windows-1251');

// A Windows-1251 text of the module's memory.
function decode(core, pointer, length) {
  return length > 0 ? windows1251.decode(core.HEAPU8.subarray(pointer, pointer + length)) : '';
}

// The text of the module's TWebBytes at an address (its data, its length).
function decodeBytes(core, address) {
  const at = address >> 2;
  return decode(core, core.HEAP32[at], core.HEAP32[at + 1]);
}

// The views of one compilation as the core keeps them (web/WebTables.h):
// a row's text is decoded, or made by the module (web_row), only when it
// is asked for, so a view of a million rows costs what its visible rows
// cost. Valid until the next compilation.
class Stages {
  constructor(core, answer) {
    this.core = core;
    const { views, answer: words } = core.layout;
    const word = (i) => core.HEAP32[(answer >> 2) + i];
    this.views = {};
    views.forEach(({ name, fields }, v) => {
      const at = v * words.viewWords;
      this.views[name] = {
        id: v,
        text: word(at + words.view.text),
        ends: word(at + words.view.ends) >> 2,
        links: word(at + words.view.links) >> 2,
        rows: word(at + words.view.rows),
        stride: fields.length,
        field: Object.fromEntries(fields.map((f, k) => [f, k])),
      };
    });
    const e = words.error;
    const length = word(e.length);
    const text = ({ text, length }) => decode(core, word(text), word(length));
    this.error = length < 0 ? null : {
      message: decode(core, word(e.text), length),
      start: word(e.start),
      bytes: word(e.bytes),
      lexeme: word(e.lexeme),
    };
    // The status line, the triad legend, and while the source does not
    // compile the notice that the triads and the commands are the last
    // successful compilation's.
    this.status = text(words.status);
    this.legend = text(words.legend);
    this.notice = text(words.notice);
    // Why the source did not compile, beside the error's line.
    this.reason = text(words.reason);
    this.stale = word(words.stale) !== 0;
    // The commands view: earlier programs, then the newest from this row.
    this.commandsFrom = word(words.commandsFrom);
  }

  rows(view) {
    return this.views[view].rows;
  }

  text(view, i) {
    const v = this.views[view];
    if (!v.text) return decodeBytes(this.core, this.core._web_row(v.id, i));
    const from = i === 0 ? 0 : this.core.HEAPU32[v.ends + i - 1];
    const to = this.core.HEAPU32[v.ends + i];
    return windows1251.decode(this.core.HEAPU8.subarray(v.text + from, v.text + to));
  }

  // How many numbers a row of the view has, and where a named one stands
  // among them (web/WebTables.h).
  stride(view) {
    return this.views[view].stride;
  }

  field(view, name) {
    return this.views[view].field[name];
  }

  // Every row's numbers, one row after another: a view of the module's
  // memory, to be read at once, before the module is called again.
  linksOf(view) {
    const v = this.views[view];
    return this.core.HEAP32.subarray(v.links, v.links + v.rows * v.stride);
  }

  // The number named field of row i.
  link(view, i, field) {
    const v = this.views[view];
    return this.core.HEAP32[v.links + i * v.stride + v.field[field]];
  }

  // The name of a pass mark's value.
  passMark(value) {
    return this.core.layout.passMarks[value];
  }
}

// The traces of the last compilation ({scan, parse, build}, each with
// count and text(i)), made by the module when first asked for; a line is
// made by the module when it is drawn.
export function traces(core) {
  const pointer = core._web_traces() >> 2;
  return Object.fromEntries(core.layout.traces.map((name, t) => {
    const count = core.HEAP32[pointer + t];
    return [name, {
      count,
      text(i) {
        return decodeBytes(core, core._web_trace_line(t, i));
      },
    }];
  }));
}

// The grammar's rules and matrix: {rules, matrix, flipped}, rows of
// texts, the header first; flipped: [row, column] of the matrix's cell a
// deliberate fault flips, or null.
export function grammar(core) {
  return JSON.parse(core.UTF8ToString(core._web_grammar()));
}

// Every stage the compilation of source reaches, with the check boxes
// ({deleteConst, deleteSame, optimizeAsm}); settled: whether the last
// program joins the history of the commands view when this one differs.
export function compile(core, source, checked, settled = true) {
  let boxes = 0;
  for (const [name, bit] of Object.entries(core.layout.boxes)) if (checked[name]) boxes |= bit;
  const { pointer, length } = textInModule(core, source);
  try {
    return new Stages(core, core._web_compile(pointer, length, boxes, settled ? 1 : 0));
  } finally {
    core._free(pointer);
  }
}

// What a click on row of view selects in every view, as the module
// answers it (web_select): {rows: {view: [row...]}, current: {view: row},
// span: [start, length] in the compiler's bytes or null, note}. View
// 'source' is a click at the byte offset row of the source.
export function select(core, view, row) {
  const { views } = core.layout;
  const at = view === 'source' ? -1 : views.findIndex((v) => v.name === view);
  return readSelection(core, core._web_select(at, row));
}

function readSelection(core, address) {
  const { views, selection: words } = core.layout;
  const pointer = address >> 2;
  const word = (i) => core.HEAP32[pointer + i];
  const rows = {}, current = {};
  views.forEach(({ name }, v) => {
    const base = v * words.viewWords;
    const list = word(base + words.view.rows) >> 2, count = word(base + words.view.count);
    rows[name] = Array.from(core.HEAP32.subarray(list, list + count));
    current[name] = word(base + words.view.current);
  });
  const start = word(words.spanStart);
  return {
    rows,
    current,
    span: start < 0 ? null : [start, word(words.spanLength)],
    note: decode(core, word(words.note.text), word(words.note.length)),
    matrix: word(words.matrixRow) < 0 ? null : [word(words.matrixRow), word(words.matrixColumn)],
  };
}

// What a click on row of a trace ('scan', 'parse', 'build') selects, as
// select answers, with matrix: [row, column] of the grammar's matrix table
// (a parser step) or null.
export function traceSelect(core, trace, row) {
  return readSelection(core, core._web_trace_select(core.layout.traces.indexOf(trace), row));
}

// The row of the parse trace whose reduction made the tree node, or -1.
export function traceStep(core, node) {
  return core._web_trace_step(node);
}

// Rows first..last of a view ('lexemes' ... 'asm', or a trace) as the
// user takes them away: format 'copy' (UTF-8 text), 'windows-1251' or
// 'utf-8' (a saved text), 'csv' (the lexeme table); the bytes.
export function exportRows(core, view, format, first, last) {
  const { views, traces: traceNames } = core.layout;
  const at = views.findIndex((v) => v.name === view);
  const id = at >= 0 ? at : views.length + traceNames.indexOf(view);
  const kind = ['copy', 'windows-1251', 'utf-8', 'csv'].indexOf(format);
  const pointer = core._web_export(id, kind, first, last) >> 2;
  const data = core.HEAP32[pointer], length = core.HEAP32[pointer + 1];
  return core.HEAPU8.slice(data, data + length);
}

// The row of a triad view that the first operand ^n of row names, or -1.
export function operandTarget(core, view, row) {
  return core._web_operand(core.layout.views.findIndex((v) => v.name === view), row);
}

// The run page of the last successful compilation ({headers, widths, rows:
// [[[text, marked]...]...], editable, label}, or {message} for a start
// value that is no 32-bit integer); with run, every stage run from the
// start values ({name: text as typed}).
export function runPage(core, startValues, run) {
  const lines = Object.entries(startValues).map(([name, value]) => `${name}=${value}`).join('\n');
  return callWithText(core, '_web_run', lines, run ? 1 : 0);
}

// The steps of the current compilation (web_steps): their count, made now
// when make is true or the source is small; -1 while not made.
export function stepCount(core, make) {
  return core._web_steps(make ? 1 : 0);
}

// The step a move (the module's TStepMove: a number of layout.stepKeys)
// leads to from step (-1: none shown yet); move -1 gives where playing
// starts, -2 the step its next tick goes to (-1 after the last).
export function movedStep(core, step, move) {
  return core._web_step_moved(step, move);
}

// Goes to step: what it selects (as select answers) and what the bar says
// of it ({step, count, heading, explain, line, detail, made}).
export function goToStep(core, step) {
  const selection = readSelection(core, core._web_step(step));
  return { selection, text: JSON.parse(core.UTF8ToString(core._web_step_text())) };
}

// Whether the last step goToStep went to has made the row of the view
// ('lexemes', 'tree' by node, 'triads', 'fold', 'same').
export function rowMade(core, view, row) {
  return core._web_row_made(core.layout.views.findIndex((v) => v.name === view), row) !== 0;
}

// The step at which the first stage that differs from the tree parts
// from it, or -1, and the status line's words.
export function partingStep(core) {
  const step = core._web_parting();
  return { step, status: JSON.parse(core.UTF8ToString(core._web_step_text())).status };
}

// Switches the deliberate fault (the module's number of it, 0 for none, -1
// to leave it; cell: [topmost terminal, input] as kinds for the matrix's,
// [-1, -1] for the language's own): {title, on, faults: [{fault, name,
// line}]}.
export function fault(core, which = -1, cell = [-1, -1]) {
  return JSON.parse(core.UTF8ToString(core._web_fault(which, cell[0], cell[1])));
}

// The picture of kind (the module's TPictureKind) of what the views show,
// the tree drawn from node from: {dot, notice, file}.
export function picture(core, kind, from) {
  return JSON.parse(core.UTF8ToString(core._web_picture(kind, from)));
}

// What a click on the node named so does: {redraw, from, view, row, node}.
export function pictureClick(core, node) {
  return callWithText(core, '_web_picture_click', node);
}

// The node of the picture the last selection frames, or ''.
export function pictureNode(core) {
  return core.UTF8ToString(core._web_picture_node());
}

// The lines of the pictures' menu, in the module's order of kinds.
export function pictureKinds(core) {
  return JSON.parse(core.UTF8ToString(core._web_picture_kinds()));
}

// The side-by-side page for the passes of each side (bits, in the order
// sidePasses names them): a table as runPage's.
// The proof of every stage of the last successful compilation
// (web_proof): {table, counterexample (start values by name, or null),
// input (the counterexample as the run tools write it)}.
export function proof(core) {
  return JSON.parse(core.UTF8ToString(core._web_proof()));
}

export function side(core, left, right) {
  return JSON.parse(core.UTF8ToString(core._web_side(left, right)));
}

// The passes a side of the side-by-side page chooses: {captions, left,
// right (the bits each side starts with)}.
export function sidePasses(core) {
  return JSON.parse(core.UTF8ToString(core._web_side_passes()));
}

// The predict mode chosen by the menu's item (-1 to leave it): {menu,
// ticked, caption, names, score}.
export function predictMode(core, item) {
  return JSON.parse(core.UTF8ToString(core._web_predict(item)));
}

// The predict mode of the phases a link names: as predictMode, or {bad}.
export function predictNames(core, names) {
  return callWithText(core, '_web_predict_names', names);
}

// A text opened from a file: when its first line is an exercise's, the
// predict mode is its phases and {found, boxes, mode} says the boxes it
// asks for; else {found: false}.
export function exercise(core, text) {
  return callWithText(core, '_web_exercise', text);
}

// Whether the move (the module's TStepMove, -2 a tick of playing) onto
// the step asks first: {ask, step, line, detail, choices}.
export function question(core, step, move) {
  return JSON.parse(core.UTF8ToString(core._web_question(step, move)));
}

// The answer chosen to the step's question: {right, verdict, score}.
export function answer(core, step, choice) {
  return JSON.parse(core.UTF8ToString(core._web_answer(step, choice)));
}

// A double click on the cell [row, column] of the grammar's matrix table:
// the matrix fault flips it; answers as fault.
export function flipCell(core, row, column) {
  return JSON.parse(core.UTF8ToString(core._web_flip_cell(row, column)));
}
