// The compiler cores (WebAssembly, one module per language), loaded once
// each, and the two calls the page makes of them.

const loading = new Map();

export function loadCore(program) {
  if (!loading.has(program)) {
    loading.set(program, import(`./${program}.js`).then((module) => module.default()));
  }
  return loading.get(program);
}

function callWithText(core, name, text, ...numbers) {
  const size = core.lengthBytesUTF8(text) + 1;
  const pointer = core._malloc(size);
  try {
    core.stringToUTF8(text, pointer, size);
    return JSON.parse(core.UTF8ToString(core[name](pointer, ...numbers)));
  } finally {
    core._free(pointer);
  }
}

const kViews = ['lexemes', 'tree', 'triads', 'fold', 'same', 'asm'];
const kLinks = { lexemes: 3, tree: 4, triads: 4, fold: 4, same: 4, asm: 1 };
const windows1251 = new TextDecoder('windows-1251');

// The views of one compilation as the core keeps them (web/WebTables.h):
// a row's text is decoded only when it is asked for, so a view of a
// million rows costs what its visible rows cost. Valid until the next
// compilation.
class Stages {
  constructor(core, answer) {
    this.core = core;
    const word = (i) => core.HEAP32[(answer >> 2) + i];
    this.views = {};
    kViews.forEach((view, v) => {
      this.views[view] = { text: word(4 * v), ends: word(4 * v + 1) >> 2, links: word(4 * v + 2) >> 2, rows: word(4 * v + 3) };
    });
    const at = 4 * kViews.length;
    const length = word(at + 1);
    this.error = length < 0 ? null : {
      message: windows1251.decode(core.HEAPU8.subarray(word(at), word(at) + length)),
      start: word(at + 2),
      bytes: word(at + 3),
      lexeme: word(at + 4),
    };
  }

  rows(view) {
    return this.views[view].rows;
  }

  text(view, i) {
    const v = this.views[view];
    const from = i === 0 ? 0 : this.core.HEAPU32[v.ends + i - 1];
    const to = this.core.HEAPU32[v.ends + i];
    return windows1251.decode(this.core.HEAPU8.subarray(v.text + from, v.text + to));
  }

  // Every row's numbers, one row after another (see web/WebTables.h): a
  // view of the module's memory, to be read at once, before the module
  // is called again.
  linksOf(view) {
    const v = this.views[view];
    return this.core.HEAP32.subarray(v.links, v.links + v.rows * kLinks[view]);
  }

  // The k-th number of row i (see web/WebTables.h).
  link(view, i, k) {
    const v = this.views[view];
    return this.core.HEAP32[v.links + i * kLinks[view] + k];
  }
}

// Every stage the compilation of source reaches; boxes: 1 deletes the
// triads C, 2 the triads same, 4 shortens the commands.
export function compile(core, source, boxes) {
  const size = core.lengthBytesUTF8(source) + 1;
  const pointer = core._malloc(size);
  try {
    core.stringToUTF8(source, pointer, size);
    return new Stages(core, core._web_compile(pointer, boxes));
  } finally {
    core._free(pointer);
  }
}

// Every stage of the last successful compilation run from the start
// values ({name: value}).
export function run(core, startValues) {
  const lines = Object.entries(startValues).map(([name, value]) => `${name}=${value}`).join('\n');
  return callWithText(core, '_web_run', lines);
}
