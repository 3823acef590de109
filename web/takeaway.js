// Rows taken away from a view, as the window's menus take them: Ctrl+C
// copies the selected rows, and a right click opens the view's menu (copy,
// select all, save the view as text in Windows-1251 or in UTF-8, and the
// lexeme table as CSV). The module makes the bytes (core.js exportRows).
import { exportRows } from './core.js';
import { download } from './files.js';
import { tx } from './language.js';
import { $, state } from './state.js';

const kSaveAll = 0x7fffffff;

function selectedRange(list) {
  if (!list.selected.size) return [0, kSaveAll];
  let first = Infinity, last = -1;
  for (const i of list.selected) {
    first = Math.min(first, i);
    last = Math.max(last, i);
  }
  return [first, last];
}

function copyRows(view, list) {
  if (!state.core || !state.stages) return;
  const [first, last] = selectedRange(list);
  const text = new TextDecoder().decode(exportRows(state.core, view, 'copy', first, last));
  navigator.clipboard?.writeText(text).catch(() => {});
  state.copied = text;
}

function saveRows(view, format) {
  if (!state.core || !state.stages) return;
  const bytes = exportRows(state.core, view, format, 0, kSaveAll);
  download(`${view}.${format === 'csv' ? 'csv' : 'txt'}`, bytes);
}

const menu = $('view-menu');
function closeMenu() {
  menu.hidden = true;
}

function openMenu(event, entries) {
  event.preventDefault();
  menu.replaceChildren(...entries.map(([caption, action]) => {
    const item = document.createElement('button');
    item.type = 'button';
    item.textContent = caption;
    item.addEventListener('click', () => {
      closeMenu();
      action();
    });
    return item;
  }));
  menu.hidden = false;
  menu.style.left = `${Math.min(event.clientX, innerWidth - menu.offsetWidth - 4)}px`;
  menu.style.top = `${Math.min(event.clientY, innerHeight - menu.offsetHeight - 4)}px`;
}

document.addEventListener('click', (event) => { if (!menu.contains(event.target)) closeMenu(); });
document.addEventListener('keydown', (event) => { if (event.key === 'Escape') closeMenu(); });

// Gives the list of a view (or a trace) its copy key and its menu.
export function takeRowsFrom(view, list) {
  list.scroller.addEventListener('keydown', (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c') {
      event.preventDefault();
      copyRows(view, list);
    }
  });
  list.scroller.addEventListener('contextmenu', (event) => {
    const entries = [
      [tx('qt.copy'), () => copyRows(view, list)],
      [tx('qt.select-all'), () => list.select(Array.from({ length: Math.min(list.count, 1 << 20) }, (_, i) => i), false)],
      [tx('page.save-text-cp1251'), () => saveRows(view, 'windows-1251')],
      [tx('page.save-text-utf8'), () => saveRows(view, 'utf-8')],
    ];
    if (view === 'lexemes') entries.push([tx('qt.save-csv'), () => saveRows(view, 'csv')]);
    openMenu(event, entries);
  });
}
