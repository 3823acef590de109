// The source as the page shows it, and its marks: a lexeme the views point
// at, or the one an error names, drawn behind the text.
//
// The compiler counts the source in Windows-1251 bytes, a line end two
// (CR LF); the editor counts UTF-16 units, a line end one and a character
// beyond the 16-bit plane two (a surrogate pair, which the compiler reads
// as one '?'). charOf and byteOf are the only places that go between them.
import { lineHeight, lineOf, scrollToLine, source, sourceScroller, sourceText } from './editor.js';
import { $ } from './state.js';

const backdrop = $('backdrop');
// The line to show once the source's page is on the screen (revealSource).
let waitingLine = -1;
// The line of the mark, from 0.
let markLine = 0;

// Marks a span of the source (characters), with a note after the end of
// its line. The backdrop holds only the mark's own line, moved down to
// that line (every line is the editor's line height high): the text above
// it, laid out, would take the browser long in a large source. Without a
// mark it is empty.
export function markSource(start, end, kind = '', note = '') {
  const text = sourceText();
  if (start < 0 || start > text.length) {
    waitingLine = -1;
    if (backdrop.firstChild) backdrop.replaceChildren();
    return;
  }
  const mark = document.createElement('mark');
  mark.className = kind;
  mark.textContent = text.slice(start, Math.max(start + 1, end)).replace(/\n/g, ' ') || ' ';
  const layer = document.createElement('div');
  const lineStart = text.lastIndexOf('\n', start - 1) + 1;
  markLine = lineOf(lineStart);
  layer.append(text.slice(lineStart, start), mark);
  if (note) {
    const lineEnd = text.indexOf('\n', start) < 0 ? text.length : text.indexOf('\n', start);
    const after = document.createElement('span');
    after.className = 'note';
    after.textContent = note;
    layer.append(text.slice(Math.max(start + 1, end), Math.max(lineEnd, Math.max(start + 1, end))), after);
  }
  backdrop.replaceChildren(layer);
  followSource();
}

// The backdrop's text moves with the source's scrolling.
function followSource() {
  const layer = backdrop.firstChild;
  const box = sourceScroller();
  if (layer) layer.style.transform = `translate(${-box.scrollLeft}px, ${markLine * lineHeight() - box.scrollTop}px)`;
}

const isHigh = (unit) => unit >= 0xD800 && unit <= 0xDBFF;
const isLow = (unit) => unit >= 0xDC00 && unit <= 0xDFFF;
const kPairs = /[\uD800-\uDBFF][\uDC00-\uDFFF]/;

// The units of text[from, to) that are a compiler's byte each, less those
// that are not (the second half of each pair).
function pairsIn(text, from, to) {
  let pairs = 0;
  for (let i = from; i + 1 < to; ++i) {
    if (isHigh(text.charCodeAt(i)) && isLow(text.charCodeAt(i + 1))) {
      ++pairs;
      ++i;
    }
  }
  return pairs;
}

// The character of the page's source at a byte offset of the compiler's.
export function charOf(offset) {
  const text = sourceText();
  const paired = kPairs.test(text);
  let bytes = 0;
  for (let from = 0; ;) {
    const end = text.indexOf('\n', from);
    const stop = end < 0 ? text.length : end;
    const length = stop - from - (paired ? pairsIn(text, from, stop) : 0);
    if (end < 0 || offset <= bytes + length) {
      let at = from;
      for (let left = Math.min(offset - bytes, length); left > 0; --left) {
        at += paired && isHigh(text.charCodeAt(at)) && isLow(text.charCodeAt(at + 1)) ? 2 : 1;
      }
      return at;
    }
    bytes += length + 2;
    from = end + 1;
  }
}

// The compiler's byte offset of a character of the page's source: each
// line end before it counts two, each pair before it one.
export function byteOf(offset) {
  const text = sourceText();
  return offset + lineOf(offset) - (kPairs.test(text) ? pairsIn(text, 0, offset) : 0);
}

// Scrolls the source to the line of a character. While the source's page
// is hidden the editor cannot scroll: the line waits for sourceShown.
export function revealSource(start) {
  const line = lineOf(start);
  if (!source.offsetParent) {
    waitingLine = line;
    return;
  }
  waitingLine = -1;
  scrollToLine(line);
  followSource();
}

// The source's page is on the screen again: the editor kept its own
// scrolling, the mark follows it, and a line asked for meanwhile is shown.
export function sourceShown() {
  if (waitingLine >= 0) {
    const box = sourceScroller();
    box.scrollTop = Math.max(0, waitingLine * lineHeight() - box.clientHeight / 3);
    waitingLine = -1;
  }
  followSource();
}

source.addEventListener('scroll', followSource);
$('source-scroller').addEventListener('scroll', followSource);
