// The source as the page shows it, and its marks: a lexeme the views point
// at, or the one an error names, drawn behind the text.
import { $ } from './state.js';

export const source = $('source');
const backdrop = $('backdrop');

// Marks a span of the source (characters). The backdrop holds only the
// text before the mark, which places it; without a mark it is empty.
export function markSource(start, end, kind = '') {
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
export function charOf(offset) {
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

// The compiler's byte offset of a character of the page's source: each
// line end before it counts two.
export function byteOf(offset) {
  const text = source.value;
  let lines = 0;
  for (let at = text.indexOf('\n'); at >= 0 && at < offset; at = text.indexOf('\n', at + 1)) ++lines;
  return offset + lines;
}

export function revealSource(start) {
  const text = source.value;
  let line = 0;
  for (let at = text.indexOf('\n'); at >= 0 && at < start; at = text.indexOf('\n', at + 1)) ++line;
  const top = line * 18;
  if (top < source.scrollTop || top > source.scrollTop + source.clientHeight - 36) {
    source.scrollTop = Math.max(0, top - source.clientHeight / 3);
  }
}

source.addEventListener('scroll', followSource);
