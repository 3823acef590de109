// The source's text, and the part of it the text area holds.
//
// A text area lays out its whole text at every change and every frame
// after one: a paste of five megabytes took the browser two seconds, and
// as long again to show. A source of kWindowedLines lines or more is
// therefore held a window at a time: the text area holds kWindowLines
// lines about the ones in sight, is sized to them (it never scrolls
// itself) and stands at their height in a scroller as tall and as wide as
// the whole text; the text before and after the window waits in two
// strings. Scrolling near the window's edge, or a key pressed near it,
// moves the window. Within the window the text area edits as ever; what
// reaches beyond it (a selection of everything or to either end, a paste,
// a cut, a copy) and undo and redo, whose history the browser forgets at
// each move, this module does itself. A smaller source is the text
// area's alone, as it always was. What it costs: the browser's search of
// the page finds only the window's text.
import { $ } from './state.js';

export const source = $('source');
const scroller = $('source-scroller');
const room = $('source-room');
const editorBox = source.closest('.editor');

const kWindowedLines = 3000;
const kWindowLines = 2000;
// The window moves when the lines in sight, or the caret, come this close
// to an edge of it that is not the text's.
const kMargin = 400;
// A paste of more lines into a window is placed by this module.
const kNativePasteLines = 500;
const kMostEdits = 1000;
// Edits this close in time that continue each other undo as one.
const kJoinEditsMs = 1000;

let windowed = false;
let before = '';
let after = '';
let fromLine = 0;
let afterLines = 0;
let totalLines = 1;
let columns = 0;
// The text area's value as last seen, and the whole text (made on demand).
let shown = '';
let whole = '';
// A selection the text area cannot hold, [start, end, backward] in
// characters of the whole text: it reaches beyond the window, or the caret
// stayed behind as the window moved. Null while the text area's own
// selection is the selection.
let beyond = null;
// The selection this module last gave the text area: a change from it is
// the user's.
let given = null;
// A drag of the mouse, or a character being composed (an input method),
// keeps the window where it is: a new value would end either.
let dragging = false;
let composing = false;
// A windowed source's edits, each {at, removed, inserted, time}.
let undone = [];
let redone = [];
let ownEdit = false;
let replacedAll = false;

const lineEnds = (text, from = 0, to = text.length) => {
  let n = 0;
  for (let at = text.indexOf('\n', from); at >= 0 && at < to; at = text.indexOf('\n', at + 1)) ++n;
  return n;
};

// Whether a text has at least n lines.
const hasLines = (text, n) => text.length >= n && lineEnds(text) + 1 >= n;

// The character where the nth line after the one at `from` begins.
function lineStart(text, n, from = 0) {
  let at = from;
  for (; n > 0; --n) {
    const end = text.indexOf('\n', at);
    if (end < 0) return text.length;
    at = end + 1;
  }
  return at;
}

// The widest line of a text, in columns (a tab counts its most, 8).
function widest(text) {
  let most = 0;
  const tabs = text.includes('\t');
  for (let from = 0; from <= text.length;) {
    let end = text.indexOf('\n', from);
    if (end < 0) end = text.length;
    let width = end - from;
    if (tabs) for (let t = text.indexOf('\t', from); t >= 0 && t < end; t = text.indexOf('\t', t + 1)) width += 7;
    most = Math.max(most, width);
    from = end + 1;
  }
  return most;
}

// The height of a line of the source as drawn now (it follows the zoom).
export function lineHeight() {
  const style = getComputedStyle(source);
  return parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2 || 18;
}

// The element whose scrolling moves the source's text.
export const sourceScroller = () => (windowed ? scroller : source);

export function sourceText() {
  if (!windowed) return source.value;
  if (!whole) whole = before + shown + after;
  return whole;
}

// The selection, [start, end] in characters of the whole text.
export function sourceSelection() {
  if (beyond) return [beyond[0], beyond[1]];
  return [before.length + source.selectionStart, before.length + source.selectionEnd];
}

// Whether the last edit replaced the whole text (a paste over everything).
export const editReplacedAll = () => replacedAll;

function wholeSelected() {
  const [start, end] = sourceSelection();
  const length = before.length + source.value.length + after.length;
  return length > 0 && start === 0 && end === length;
}

// Gives the text area a selection of the whole text: the part of it in the
// window, and the rest kept here.
function select(start, end, backward = false) {
  const from = before.length;
  const to = from + shown.length;
  beyond = start >= from && end <= to ? null : [start, end, backward];
  const clamp = (at) => Math.min(Math.max(at - from, 0), shown.length);
  given = [clamp(start), clamp(end)];
  source.setSelectionRange(given[0], given[1], backward ? 'backward' : 'forward');
}

function size() {
  const height = lineHeight();
  room.style.height = `${totalLines * height + 8}px`;
  room.style.width = `calc(${columns + 2}ch + 12px)`;
  source.style.top = `${fromLine * height}px`;
  // A line to spare: the line an Enter adds is laid out before the text
  // area is sized to it.
  source.style.height = `${(totalLines - fromLine - afterLines + 1) * height + 8}px`;
  source.style.width = room.style.width;
}

// Moves the window to about line `line` of the text, keeping the selection
// and what is in sight.
function placeWindow(text, line, selection = sourceSelection()) {
  const { scrollTop, scrollLeft } = scroller;
  totalLines = lineEnds(text) + 1;
  fromLine = Math.max(0, Math.min(line - kWindowLines / 2, totalLines - kWindowLines));
  const lastLine = Math.min(totalLines, fromLine + kWindowLines);
  const from = lineStart(text, fromLine);
  const to = lastLine === totalLines ? text.length : lineStart(text, lastLine - fromLine, from) - 1;
  before = text.slice(0, from);
  after = text.slice(to);
  afterLines = totalLines - lastLine;
  shown = text.slice(from, to);
  whole = text;
  source.value = shown;
  size();
  select(...selection);
  scroller.scrollTop = scrollTop;
  scroller.scrollLeft = scrollLeft;
}

// The line of a character of the whole text.
export const lineOf = (at) => lineEnds(sourceText(), 0, at);

// A new whole text (a file, a link, a program's own): the browser's undo
// and this module's forget the one before.
export function setSourceText(text) {
  undone = [];
  redone = [];
  beyond = null;
  replacedAll = false;
  if (hasLines(text, kWindowedLines)) {
    enterWindowed(text);
    placeWindow(text, 0, [0, 0]);
    scroller.scrollTop = 0;
    scroller.scrollLeft = 0;
  } else {
    unwindow();
    source.value = text;
  }
}

function enterWindowed(text) {
  windowed = true;
  editorBox.classList.add('windowed');
  columns = widest(text);
}

function unwindow() {
  windowed = false;
  before = after = shown = whole = '';
  fromLine = afterLines = 0;
  editorBox.classList.remove('windowed');
  for (const element of [room, source]) element.removeAttribute('style');
}

// Scrolls the source so that line `line` is in sight, a third down.
export function scrollToLine(line) {
  const box = sourceScroller();
  const height = lineHeight();
  const top = line * height;
  if (top < box.scrollTop || top > box.scrollTop + box.clientHeight - 2 * height) {
    box.scrollTop = Math.max(0, top - box.clientHeight / 3);
  }
  followScroll();
}

// The window follows the lines in sight.
function followScroll() {
  if (!windowed || dragging || composing) return;
  const height = lineHeight();
  const first = Math.floor(scroller.scrollTop / height);
  const last = Math.ceil((scroller.scrollTop + scroller.clientHeight) / height);
  const windowEnd = totalLines - afterLines;
  if ((fromLine > 0 && first < fromLine + kMargin) || (afterLines > 0 && last > windowEnd - kMargin)) {
    placeWindow(sourceText(), (first + last) >> 1);
  }
}

// The caret's line in the window, or -1 when it is not in the window.
function caretLine() {
  if (beyond) return -1;
  return fromLine + lineEnds(shown, 0, source.selectionStart);
}

function record(edit) {
  redone = [];
  const last = undone[undone.length - 1];
  const time = performance.now();
  if (last && time - last.time < kJoinEditsMs) {
    const typedOn = !edit.removed && !last.removed && last.at + last.inserted.length === edit.at && !edit.inserted.includes('\n');
    const erasedOn = !edit.inserted && !last.inserted && edit.at + edit.removed.length === last.at;
    if (typedOn || erasedOn) {
      if (typedOn) last.inserted += edit.inserted;
      else Object.assign(last, { at: edit.at, removed: edit.removed + last.removed });
      last.time = time;
      return;
    }
  }
  undone.push({ ...edit, time });
  if (undone.length > kMostEdits) undone.shift();
}

// The text area's listeners see an edit of this module's as the browser's.
function announce() {
  ownEdit = true;
  try {
    source.dispatchEvent(new Event('input', { bubbles: true }));
  } finally {
    ownEdit = false;
  }
}

// Replaces characters [start, end) of the whole text; the caret or the
// selection goes to `selection`.
function replace(start, end, inserted, selection, remember = true) {
  const text = sourceText();
  if (remember) record({ at: start, removed: text.slice(start, end), inserted });
  replacedAll = remember && text.length > 0 && start === 0 && end === text.length;
  const next = text.slice(0, start) + inserted + text.slice(end);
  if (!windowed) enterWindowed(next);
  else columns = Math.max(columns, widest(inserted));
  const line = lineEnds(next, 0, selection[1]);
  placeWindow(next, line, selection);
  scrollToLine(line);
  announce();
}

function stepHistory(from, to) {
  const edit = from.pop();
  if (!edit) return;
  to.push({ at: edit.at, removed: edit.inserted, inserted: edit.removed, time: 0 });
  replace(edit.at, edit.at + edit.inserted.length, edit.removed, [edit.at, edit.at + edit.removed.length], false);
}

const normalised = (text) => text.replace(/\r\n?/g, '\n');

function keyDown(event) {
  if (!windowed || composing || event.isComposing || event.key === 'Process') return;
  const ctrl = event.ctrlKey || event.metaKey;
  const [start, end] = sourceSelection();
  const anchor = beyond ? (beyond[2] ? end : start) : source.selectionDirection === 'backward' ? end : start;
  if (ctrl && !event.altKey && event.code === 'KeyA') {
    event.preventDefault();
    select(0, sourceText().length);
    return;
  }
  // The browser's undo is empty once the window moved: it would not even
  // offer the edit (no beforeinput).
  if (ctrl && !event.altKey && (event.code === 'KeyZ' || event.code === 'KeyY')) {
    event.preventDefault();
    if (event.code === 'KeyZ' && !event.shiftKey) stepHistory(undone, redone);
    else stepHistory(redone, undone);
    return;
  }
  if (ctrl && (event.key === 'Home' || event.key === 'End')) {
    event.preventDefault();
    const to = event.key === 'Home' ? 0 : sourceText().length;
    const selection = event.shiftKey ? [Math.min(anchor, to), Math.max(anchor, to), to < anchor] : [to, to];
    const line = event.key === 'Home' ? 0 : totalLines - 1;
    placeWindow(sourceText(), line, selection);
    scrollToLine(line);
    return;
  }
  // The text area, sized to its text, has no page to move by: a page is
  // the scroller's.
  if ((event.key === 'PageDown' || event.key === 'PageUp') && !ctrl && !event.altKey) {
    event.preventDefault();
    movePage(event.key === 'PageDown' ? 1 : -1, anchor, anchor === start ? end : start, event.shiftKey);
    return;
  }
  if (event.key === 'Shift' || event.key === 'Control' || event.key === 'Alt' || event.key === 'Meta' || ctrl) return;
  // A key acts at the caret: the window goes to it first when the caret
  // stayed behind or stands near the window's edge.
  const line = caretLine();
  const windowEnd = totalLines - afterLines;
  const caretOnly = !beyond || beyond[0] === beyond[1];
  if (caretOnly && (line < 0 || (fromLine > 0 && line < fromLine + kMargin) || (afterLines > 0 && line >= windowEnd - kMargin))) {
    placeWindow(sourceText(), lineOf(beyond ? beyond[0] : start));
  }
}

// Moves the caret (or with `extend` the selection's moving end, `focus`)
// a page of the scroller up or down, in its column, and the text with it.
function movePage(direction, anchor, focus, extend) {
  const text = sourceText();
  const height = lineHeight();
  const lines = Math.max(1, Math.floor(scroller.clientHeight / height) - 1);
  const line = lineOf(focus);
  const column = focus - (text.lastIndexOf('\n', focus - 1) + 1);
  const target = Math.max(0, Math.min(totalLines - 1, line + direction * lines));
  const from = lineStart(text, target);
  const end = text.indexOf('\n', from);
  const to = Math.min(from + column, end < 0 ? text.length : end);
  const selection = extend ? [Math.min(anchor, to), Math.max(anchor, to), to < anchor] : [to, to];
  const top = scroller.scrollTop + (target - line) * height;
  const windowEnd = totalLines - afterLines;
  if ((fromLine > 0 && target < fromLine + kMargin) || (afterLines > 0 && target >= windowEnd - kMargin)) {
    placeWindow(text, target, selection);
  } else {
    select(...selection);
  }
  scroller.scrollTop = top;
}

function beforeInput(event) {
  replacedAll = wholeSelected();
  if (!windowed) return;
  const type = event.inputType;
  if (type === 'historyUndo' || type === 'historyRedo') {
    event.preventDefault();
    if (type === 'historyUndo') stepHistory(undone, redone);
    else stepHistory(redone, undone);
    return;
  }
  if (!beyond) return;
  // The selection reaches beyond the window: the edit is made here.
  let [start, end] = beyond;
  let inserted = '';
  if (type === 'insertLineBreak' || type === 'insertParagraph') inserted = '\n';
  else if (type.startsWith('insert')) inserted = normalised(event.data ?? event.dataTransfer?.getData('text/plain') ?? '');
  else if (start === end && type.startsWith('deleteContentBackward')) start = Math.max(0, start - 1);
  else if (start === end && type.startsWith('delete')) end = Math.min(sourceText().length, end + 1);
  if (!event.cancelable) return;
  event.preventDefault();
  replace(start, end, inserted, [start + inserted.length, start + inserted.length]);
}

// A native edit of the window: what changed, for the undo.
function input() {
  if (ownEdit) return;
  if (!windowed) {
    // A text set by a script as a whole (a paste is seen before it). Typing
    // grows a text slowly: it is windowed only at twice the lines, since
    // the window forgets the browser's undo.
    const text = source.value;
    if (hasLines(text, 2 * kWindowedLines)) {
      const at = source.selectionEnd;
      enterWindowed(text);
      placeWindow(text, lineEnds(text, 0, at), [at, at]);
    }
    return;
  }
  const now = source.value;
  const common = Math.min(now.length, shown.length);
  let head = 0;
  while (head < common && now.charCodeAt(head) === shown.charCodeAt(head)) ++head;
  let tail = 0;
  while (tail < common - head && now.charCodeAt(now.length - 1 - tail) === shown.charCodeAt(shown.length - 1 - tail)) ++tail;
  const inserted = now.slice(head, now.length - tail);
  record({ at: before.length + head, removed: shown.slice(head, shown.length - tail), inserted });
  shown = now;
  whole = '';
  totalLines = fromLine + lineEnds(now) + 1 + afterLines;
  columns = Math.max(columns, widest(inserted));
  size();
  source.scrollTop = 0;
  source.scrollLeft = 0;
}

function paste(event) {
  const data = event.clipboardData?.getData('text/plain');
  if (data == null) return;
  const text = normalised(data);
  const [start, end] = sourceSelection();
  const lines = lineEnds(text);
  if (!windowed) {
    const value = source.value;
    if (lineEnds(value) - lineEnds(value, start, end) + lines + 1 < kWindowedLines) return;
  } else if (!beyond && lines < kNativePasteLines) {
    return;
  }
  event.preventDefault();
  const caret = start + text.length;
  replace(start, end, text, [caret, caret]);
}

function copyOrCut(event) {
  if (!beyond || beyond[0] === beyond[1]) return;
  event.preventDefault();
  event.clipboardData.setData('text/plain', sourceText().slice(beyond[0], beyond[1]));
  if (event.type === 'cut') replace(beyond[0], beyond[1], '', [beyond[0], beyond[0]]);
}

// A change of the text area's selection that this module did not make:
// the text area's own selection is the selection again.
function selectionChanged() {
  if (!beyond || document.activeElement !== source) return;
  if (given && source.selectionStart === given[0] && source.selectionEnd === given[1]) return;
  beyond = null;
}

source.addEventListener('keydown', keyDown);
source.addEventListener('beforeinput', beforeInput);
source.addEventListener('input', input);
source.addEventListener('paste', paste);
source.addEventListener('copy', copyOrCut);
source.addEventListener('cut', copyOrCut);
source.addEventListener('pointerdown', () => { dragging = true; });
window.addEventListener('pointerup', () => {
  if (!dragging) return;
  dragging = false;
  selectionChanged();
  followScroll();
});
document.addEventListener('selectionchange', selectionChanged);
source.addEventListener('compositionstart', () => { composing = true; });
source.addEventListener('compositionend', () => {
  composing = false;
  followScroll();
});
scroller.addEventListener('scroll', followScroll);
