// The page: both compilers with every stage of a compilation, linked to the
// source and to each other. The source is compiled as it is typed; the
// source and the check boxes live in the page's address, so a link shares
// a program.
import { compile, loadCore, run } from './core.js';
import { decodeFile, encode } from './cp1251.js';
import { linkStages } from './links.js';
import { TreeList, VirtualList } from './views.js';

const kPages = [
  { id: 'source', caption: 'Исходный файл' },
  { id: 'lexemes', caption: 'Таблица лексем' },
  { id: 'tree', caption: 'Синтаксис' },
  { id: 'triads', caption: 'Триады' },
  { id: 'asm', caption: 'Команды', only: 'tarvek' },
  { id: 'run', caption: 'Выполнение' },
];

const kPrograms = {
  tarvek: { example: 'examples/Tarvek1.txt', success: 'Компиляция успешно выполнена!', boxes: 7 },
  zindel: { example: 'examples/Zindel.txt', success: 'Компиляция успешно выполнена', boxes: 3 },
};

const kStageCaptions = {
  tree: 'Синтаксическое дерево',
  triads: 'Триады: общий список',
  fold: 'Триады после свёртки',
  same: 'Триады без лишних операций',
  asm: 'Команды',
};

const $ = (id) => document.getElementById(id);
const source = $('source');
const backdrop = $('backdrop');

const state = {
  program: 'tarvek',
  core: null,
  texts: {},       // each program's source, kept across a switch
  boxes: {},       // and its check boxes
  fileNames: {},
  stages: null,    // the last compilation's views (core.js)
  links: null,
  succeeded: false,
  startValues: {}, // Zindel's start values, by name
  compiles: 0,
  lastCompileMs: 0,
  msPerChar: Infinity,  // the fastest compilation's time for a character of source
  firstShownMs: 0,  // since the page was opened
  lastUpdateMs: 0,  // from a keystroke to its views on the screen
  updates: 0,
};

// ---- views ----------------------------------------------------------------

const lexemeView = new VirtualList($('view-lexemes'), {
  render(i, row) {
    const both = state.stages.text('lexemes', i);
    const kind = both.slice(0, both.indexOf('\t')), text = both.slice(both.indexOf('\t') + 1);
    row.classList.add('lex-row');
    row.replaceChildren(...[String(i + 1), kind, text].map((text) => {
      const cell = document.createElement('span');
      cell.textContent = text;
      return cell;
    }));
  },
  onPick: (i) => state.links?.fromLexeme(i),
});

const treeView = new TreeList($('view-tree'), { onPick: (node) => state.links?.fromNode(node) });

const kMarkClasses = ['', 'folded', 'removed', 'renumbered', 'changed'];
const triadViews = ['triads', 'fold', 'same'].map((stage, pass) => new VirtualList($(`view-${stage}`), {
  render(i, row) {
    const mark = state.stages.link(stage, i, 3);
    if (mark) row.classList.add(kMarkClasses[mark]);
    const margin = document.createElement('span');
    margin.className = 'margin';
    margin.textContent = state.stages.link(stage, i, 0) ? '*' : '';
    row.replaceChildren(margin, state.stages.text(stage, i));
  },
  onPick: (i) => state.links?.fromTriad(pass, i),
}));

const asmView = new VirtualList($('view-asm'), {
  render(i, row) {
    row.textContent = state.stages.text('asm', i);
    if (i === 0) row.classList.add('program-start');
  },
  onPick: (i) => state.links?.fromCommand(i),
});

// ---- pages ----------------------------------------------------------------

function buildTabs() {
  const tabs = $('tabs');
  tabs.replaceChildren();
  for (const page of kPages) {
    if (page.only && page.only !== state.program) continue;
    const tab = document.createElement('button');
    tab.type = 'button';
    tab.role = 'tab';
    tab.textContent = page.caption;
    tab.dataset.page = page.id;
    tab.addEventListener('click', () => showPage(page.id));
    tabs.append(tab);
  }
  for (const element of document.querySelectorAll('[data-only]')) element.hidden = element.dataset.only !== state.program;
  for (const button of document.querySelectorAll('.programs button')) {
    button.setAttribute('aria-selected', String(button.dataset.program === state.program));
  }
}

function showPage(id) {
  for (const tab of $('tabs').children) tab.setAttribute('aria-selected', String(tab.dataset.page === id));
  for (const page of document.querySelectorAll('.page')) page.classList.toggle('active', page.dataset.page === id);
  for (const view of [lexemeView, treeView.list, ...triadViews, asmView]) view.draw();
}

function activePage() {
  return document.querySelector('.page.active')?.dataset.page;
}

// ---- the source and its marks -----------------------------------------------

// Marks a span of the source (characters) behind the text: a lexeme the
// views point at, or the one an error names. The backdrop holds only the
// text before the mark, which places it; without a mark it is empty.
function markSource(start, end, kind = '') {
  const text = source.value;
  if (start < 0 || start > text.length) {
    if (backdrop.firstChild) backdrop.replaceChildren();
    return;
  }
  const mark = document.createElement('mark');
  mark.className = kind;
  mark.textContent = text.slice(start, Math.max(start + 1, end)).replace(/\n/g, ' ') || ' ';
  const layer = document.createElement('div');
  layer.append(text.slice(0, start), mark);
  backdrop.replaceChildren(layer);
  followSource();
}

// The backdrop's text moves with the source's scrolling.
function followSource() {
  const layer = backdrop.firstChild;
  if (layer) layer.style.transform = `translate(${-source.scrollLeft}px, ${-source.scrollTop}px)`;
}

// The character of the page's source at a byte offset of the compiler's,
// in which every line end counts two.
function charOf(offset) {
  const text = source.value;
  let bytes = 0;
  for (let from = 0; ;) {
    const end = text.indexOf('\n', from);
    const length = (end < 0 ? text.length : end) - from;
    if (end < 0 || offset <= bytes + length) return from + Math.min(offset - bytes, length);
    bytes += length + 2;
    from = end + 1;
  }
}

function revealSource(start) {
  const text = source.value;
  let line = 0;
  for (let at = text.indexOf('\n'); at >= 0 && at < start; at = text.indexOf('\n', at + 1)) ++line;
  const top = line * 18;
  if (top < source.scrollTop || top > source.scrollTop + source.clientHeight - 36) {
    source.scrollTop = Math.max(0, top - source.clientHeight / 3);
  }
}

source.addEventListener('scroll', followSource);

// ---- compiling ----------------------------------------------------------------

function boxes() {
  return ($('box-const').checked ? 1 : 0) | ($('box-same').checked ? 2 : 0) | ($('box-asm').checked ? 4 : 0);
}

function setBoxes(value) {
  $('box-const').checked = Boolean(value & 1);
  $('box-same').checked = Boolean(value & 2);
  $('box-asm').checked = Boolean(value & 4);
}

// Writes a text only when it changes: each write would lay the page out
// again, the source's lines with it.
function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

function showMessage(text, kind) {
  setText($('message-text'), text);
  if ($('message').className !== `message ${kind}`) $('message').className = `message ${kind}`;
  if ($('message').hidden !== !text) $('message').hidden = !text;
}

function compileNow() {
  if (!state.core) return;
  clearTimeout(compileTimer);
  const started = performance.now();
  const stages = compile(state.core, source.value, boxes());
  const compiled = performance.now();
  state.stages = stages;
  state.compiles += 1;
  state.succeeded = !stages.error;
  state.links = linkStages(stages, {
    showSource: (start, end) => { markSource(start, end); revealSource(start); },
    lexemes: lexemeView,
    tree: treeView,
    triads: triadViews,
    asm: asmView,
  });
  const linked = performance.now();
  lexemeView.selected.clear();
  lexemeView.setCount(stages.rows('lexemes'));
  treeView.setNodes(stages.rows('tree'), stages.linksOf('tree'), 4, (n) => stages.text('tree', n));
  for (const [pass, stage] of ['triads', 'fold', 'same'].entries()) {
    triadViews[pass].selected.clear();
    triadViews[pass].setCount(stages.rows(stage));
  }
  asmView.selected.clear();
  asmView.setCount(stages.rows('asm'));
  setText($('triad-legend'), state.links.legend);
  if (stages.error) {
    const { message } = stages.error;
    setText($('status'), message);
    showMessage(message, 'warning');
    if (stages.error.start >= 0) {
      const start = charOf(stages.error.start);
      markSource(start, start + stages.error.bytes, 'error');
      revealSource(start);
    } else {
      markSource(-1, -1);
    }
  } else {
    setText($('status'), kPrograms[state.program].success);
    showMessage('', '');
    markSource(-1, -1);
  }
  runStages();
  state.lastCompileMs = performance.now() - started;
  state.msPerChar = Math.min(state.msPerChar, state.lastCompileMs / Math.max(1, source.value.length));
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
  }));
}

// A source of a few thousand lines, or one that compiles within a tenth of
// a second, is compiled at each keystroke, in the same frame; a larger one
// when the typing pauses. The time is foretold from the last compilation
// and from the fastest rate seen, since a page's first compilations run
// colder than the rest.
const kQuickCompileMs = 100, kQuickSource = 100000, kTypingPauseMs = 200;
let compileTimer = 0;
let typedAt = 0;
source.addEventListener('input', () => {
  state.texts[state.program] = source.value;
  if (!typedAt) typedAt = performance.now();
  clearTimeout(compileTimer);
  const foretold = Math.min(state.lastCompileMs, state.msPerChar * source.value.length);
  if (source.value.length < kQuickSource || foretold < kQuickCompileMs) compileNow();
  else compileTimer = setTimeout(compileNow, kTypingPauseMs);
});
source.addEventListener('click', () => state.links?.fromSource(source.selectionStart));
source.addEventListener('keyup', (event) => {
  if (event.key.startsWith('Arrow') || event.key === 'Home' || event.key === 'End') {
    state.links?.fromSource(source.selectionStart);
  }
});
for (const id of ['box-const', 'box-same', 'box-asm']) $(id).addEventListener('change', compileNow);
$('message-close').addEventListener('click', () => showMessage('', ''));

// ---- running ---------------------------------------------------------------------

const kIntegerRange = ': нужно целое число от -2147483648 до 2147483647';

function enteredValue(name, text) {
  const value = Number(text.trim());
  if (!/^\s*[-+]?\d+\s*$/.test(text) || value < -2147483648 || value > 2147483647) {
    showMessage(name + kIntegerRange, 'warning');
    return null;
  }
  return value;
}

function cell(row, text, { header = false, marked = false } = {}) {
  const element = document.createElement(header ? 'th' : 'td');
  element.textContent = text;
  if (marked) element.className = 'marked';
  row.append(element);
  return element;
}

function runStages(clicked = false) {
  const grid = $('run-grid');
  if (state.program === 'tarvek') {
    if (!clicked) {
      // A new compilation empties the grid until the next run.
      if (grid.dataset.empty === String(state.succeeded)) return;
      grid.dataset.empty = String(state.succeeded);
      grid.replaceChildren();
      const head = grid.insertRow();
      for (const text of ['Этап', 'CompileTest', 'Шагов', 'Сверка с деревом']) cell(head, text, { header: true });
      if (state.succeeded) {
        for (const stage of Object.keys(kStageCaptions)) {
          const row = grid.insertRow();
          cell(row, kStageCaptions[stage]);
          for (let i = 0; i < 3; ++i) cell(row, '');
        }
      }
      $('run').disabled = !state.succeeded;
      return;
    }
    const input = enteredValue('InpVar', $('inp-var').value);
    if (input === null || !state.succeeded) return;
    const answer = run(state.core, { InpVar: input });
    delete grid.dataset.empty;
    const names = [...answer.variables];
    for (const r of answer.runs) for (const [name] of r.vars) if (!names.includes(name)) names.push(name);
    grid.replaceChildren();
    const head = grid.insertRow();
    for (const text of ['Этап', 'CompileTest', 'Шагов', 'Сверка с деревом', ...names]) cell(head, text, { header: true });
    for (const r of answer.runs) {
      const row = grid.insertRow();
      cell(row, kStageCaptions[r.stage]);
      cell(row, r.result);
      cell(row, String(r.steps));
      cell(row, r.verdict, { marked: r.marked });
      const cells = names.map(() => cell(row, ''));
      for (const [name, value, differs] of r.vars) {
        const c = cells[names.indexOf(name)];
        c.textContent = String(value);
        if (differs) c.className = 'marked';
      }
    }
    return;
  }
  // Zindel: every variable's start value can be edited; each edit runs the
  // stages again.
  delete grid.dataset.empty;
  grid.replaceChildren();
  const head = grid.insertRow();
  const headers = ['Переменная', 'Начальное значение', 'Дерево', 'Триады', 'После свёртки', 'Без лишних операций'];
  for (const text of headers) cell(head, text, { header: true });
  if (!state.succeeded) {
    $('run-label').textContent = 'Нет успешно скомпилированной программы';
    return;
  }
  const first = run(state.core, {});
  const start = {};
  for (const name of first.variables) if (name in state.startValues) start[name] = state.startValues[name];
  const answer = Object.keys(start).length ? run(state.core, start) : first;
  const rows = new Map();
  for (const name of answer.variables) {
    const row = grid.insertRow();
    cell(row, name);
    const input = document.createElement('input');
    input.value = String(start[name] ?? 0);
    input.addEventListener('change', () => {
      const value = enteredValue(name, input.value);
      if (value === null) return;
      state.startValues[name] = value;
      runStages();
    });
    cell(row, '').append(input);
    rows.set(name, answer.runs.map(() => cell(row, '')));
  }
  answer.runs.forEach((r, s) => {
    for (const [name, value, marked] of r.vars) {
      const cells = rows.get(name);
      if (!cells) continue;
      cells[s].textContent = String(value);
      if (marked) cells[s].className = 'marked';
    }
  });
  $('run-label').textContent = answer.summary;
}

$('run').addEventListener('click', () => runStages(true));
$('inp-var').addEventListener('keydown', (event) => { if (event.key === 'Enter') runStages(true); });

// ---- files ----------------------------------------------------------------------

async function openFile(file) {
  const text = decodeFile(new Uint8Array(await file.arrayBuffer()));
  state.fileNames[state.program] = file.name;
  setSource(text.replace(/\r\n?/g, '\n'));
  showPage('source');
}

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

$('save-program').addEventListener('click', () => {
  if (!state.succeeded || !state.stages.rows('asm')) return;
  let text = '';
  for (let i = 0; i < state.stages.rows('asm'); ++i) text += state.stages.text('asm', i) + '\r\n';
  const name = (state.fileNames.tarvek ?? 'program.txt').replace(/\.[^.]*$/, '') + '.asm';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([encode(text)], { type: 'application/octet-stream' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});

function setSource(text) {
  source.value = text;
  state.texts[state.program] = text;
  $('file-name').textContent = state.fileNames[state.program] ?? '';
  compileNow();
}

// ---- the address: program, check boxes and source -----------------------------------

const kAddressLimit = 1 << 20;  // a longer source is not put into the address

async function packed(text) {
  const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

async function unpacked(base64) {
  const binary = atob(base64.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Response(stream).text();
}

let addressTimer = 0;
function scheduleAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(async () => {
    const params = new URLSearchParams({ program: state.program, boxes: String(boxes()) });
    if (source.value.length <= kAddressLimit) params.set('source', await packed(source.value));
    history.replaceState(null, '', `#${params}`);
  }, 300);
}

$('share').addEventListener('click', async () => {
  clearTimeout(addressTimer);
  const params = new URLSearchParams({ program: state.program, boxes: String(boxes()) });
  params.set('source', await packed(source.value));
  history.replaceState(null, '', `#${params}`);
  try {
    await navigator.clipboard.writeText(location.href);
    $('status').textContent = 'Ссылка на программу скопирована';
  } catch {
    $('status').textContent = 'Ссылка на программу — в адресной строке';
  }
});

// ---- the two programs -----------------------------------------------------------------

// Each program keeps its source and its check boxes across a switch.
async function switchProgram(program, text, boxValue) {
  if (state.core) state.boxes[state.program] = boxes();
  state.program = program;
  document.title = program === 'tarvek' ? 'Tarvek' : 'Zindel';
  buildTabs();
  state.core = null;  // nothing compiles until the program's own core is there
  state.core = await loadCore(program);
  setBoxes(boxValue ?? state.boxes[program] ?? kPrograms[program].boxes);
  if (text === undefined) text = state.texts[program];
  if (text === undefined) {
    const response = await fetch(kPrograms[program].example);
    text = decodeFile(new Uint8Array(await response.arrayBuffer())).replace(/\r\n?/g, '\n');
    state.fileNames[program] = kPrograms[program].example.split('/').pop();
  }
  setSource(text);
  showPage(activePage() && (program === 'tarvek' || activePage() !== 'asm') ? activePage() : 'source');
}

for (const button of document.querySelectorAll('.programs button')) {
  button.addEventListener('click', () => {
    if (button.dataset.program !== state.program) switchProgram(button.dataset.program);
  });
}

async function start() {
  const params = new URLSearchParams(location.hash.slice(1));
  const program = params.get('program') === 'zindel' ? 'zindel' : 'tarvek';
  const boxValue = params.has('boxes') ? Number(params.get('boxes')) & 7 : undefined;
  let text;
  if (params.has('source')) {
    try {
      text = await unpacked(params.get('source'));
    } catch {
      text = undefined;  // a damaged link opens the example
    }
  }
  await switchProgram(program, text, boxValue);
  showPage('source');
}

// What the page's tests read: the lines each view shows, and the timings.
window.stagesPage = {
  ready: start(),
  viewLines(view) {
    const stages = state.stages;
    const rows = (name, line) => Array.from({ length: stages.rows(name) }, (_, i) => line(i));
    switch (view) {
      case 'lexemes': return rows(view, (i) => `${i + 1}\t${stages.text(view, i)}`);
      case 'tree': return Array.from(treeView.visible, (n) => '  '.repeat(treeView.depth[n]) + treeView.textOf(n));
      case 'triads': case 'fold': case 'same':
        return rows(view, (i) => stages.text(view, i) + (stages.link(view, i, 0) ? ' *' : ''));
      case 'asm': return rows(view, (i) => stages.text(view, i));
      case 'status': return [$('status').textContent];
      default: return [];
    }
  },
  // The pass marks of a triad view, a letter a row: Kept, Folded,
  // Removed, reNumbered, Changed.
  viewMarks(view) {
    return Array.from({ length: state.stages.rows(view) }, (_, i) => 'KFRNC'[state.stages.link(view, i, 3)]).join('');
  },
  selectedRows(view) {
    const list = { lexemes: lexemeView, tree: treeView.list, triads: triadViews[0], fold: triadViews[1],
      same: triadViews[2], asm: asmView }[view];
    return [...list.selected].sort((a, b) => a - b);
  },
  get compiles() { return state.compiles; },
  get lastCompileMs() { return state.lastCompileMs; },
  get firstShownMs() { return state.firstShownMs; },
  get lastUpdateMs() { return state.lastUpdateMs; },
  get updates() { return state.updates; },
  // The parts of the last compilation's time, in ms: the core, the links, the views.
  get phases() { return state.phases; },
};
