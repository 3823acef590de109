// The side-by-side page: the module compiles the last successful source
// with the passes each side's boxes choose and matches the two final
// triad lists (and the commands each triad made) row by row
// (show/SideBySide.h); this draws the boxes the module names and its
// table, the rows that differ marked.
import { side, sidePasses } from './core.js';
import { activePage } from './pages.js';
import { drawTable } from './runpage.js';
import { $, setText, state } from './state.js';

let passes = null;  // each side's bits, from the module's start
let drawnFor = '';

function boxes(host, which, captions) {
  host.replaceChildren(...captions.map((caption, i) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = (passes[which] & (1 << i)) !== 0;
    box.addEventListener('change', () => {
      passes[which] = box.checked ? passes[which] | (1 << i) : passes[which] & ~(1 << i);
      showSide();
    });
    label.append(box, ` ${caption}`);
    return label;
  }));
}

// The boxes speak the language now, and the table is made again when next
// shown (a new compilation, a new language or program).
export function forgetSide() {
  drawnFor = '';
  if (!state.core) return;
  const offered = sidePasses(state.core);
  passes ??= { left: offered.left, right: offered.right };
  boxes($('side-left'), 'left', offered.captions);
  boxes($('side-right'), 'right', offered.captions);
  if (activePage() === 'side') showSide();
}

export function showSide() {
  if (!state.core) return;
  if (!$('side-left').children.length) forgetSide();
  const key = `${state.program}:${state.compiles}:${passes.left}:${passes.right}`;
  if (drawnFor === key) return;
  drawnFor = key;
  const table = side(state.core, passes.left, passes.right);
  drawTable($('side-grid'), table);
  setText($('side-label'), table.label);
}
