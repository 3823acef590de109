// The page's tabs: a page a stage, the commands only for Tarvek, then the
// pages of how the stages work.
import { tx } from './language.js';
import { sourceShown } from './source.js';
import { $, state } from './state.js';
import { kLists } from './stageviews.js';
import { showPicture } from './pictures.js';
import { showProof } from './proof.js';
import { showSide } from './side.js';
import { showGrammar, showTraces, traceLists } from './tracepages.js';

const kPages = [
  { id: 'source', caption: 'window.page.source' },
  { id: 'lexemes', caption: 'window.page.lexemes' },
  { id: 'tree', caption: 'window.page.tree' },
  { id: 'triads', caption: 'window.page.triads' },
  { id: 'asm', caption: 'window.page.commands', only: 'tarvek' },
  { id: 'run', caption: 'window.page.run' },
  { id: 'trace', caption: 'window.page.trace' },
  { id: 'grammar', caption: 'window.page.grammar' },
  { id: 'pictures', caption: 'window.page.pictures' },
  { id: 'side', caption: 'window.page.side' },
];

export function buildTabs() {
  const tabs = $('tabs');
  tabs.replaceChildren();
  for (const page of kPages) {
    if (page.only && page.only !== state.program) continue;
    const tab = document.createElement('button');
    tab.type = 'button';
    tab.role = 'tab';
    tab.textContent = tx(page.caption);
    tab.dataset.page = page.id;
    tab.addEventListener('click', () => showPage(page.id));
    tabs.append(tab);
  }
  for (const element of document.querySelectorAll('[data-only]')) element.hidden = element.dataset.only !== state.program;
  for (const button of document.querySelectorAll('.programs button')) {
    button.setAttribute('aria-selected', String(button.dataset.program === state.program));
  }
}

export function showPage(id) {
  for (const tab of $('tabs').children) tab.setAttribute('aria-selected', String(tab.dataset.page === id));
  for (const page of document.querySelectorAll('.page')) page.classList.toggle('active', page.dataset.page === id);
  if (id === 'source') sourceShown();
  if (id === 'trace') showTraces();
  if (id === 'grammar') showGrammar();
  if (id === 'pictures') showPicture();
  if (id === 'side') showSide();
  if (id === 'run') showProof();
  for (const view of [...Object.values(kLists), ...Object.values(traceLists)]) view.draw();
}

export function activePage() {
  return document.querySelector('.page.active')?.dataset.page;
}
