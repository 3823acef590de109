// The page's language: Russian unless the address (lang=en) or the last
// choice, kept in the browser, asks for English. Every text the page
// writes itself comes from the catalogue the programs use (catalogue.js is
// made from it when the page is built); the compiler's modules answer in
// the same language (core.js tells them). The files the page saves stay
// Russian.
import { kTexts } from './catalogue.js';

export const kLanguages = ['ru', 'en'];
const kKeptAs = 'tarvek-language';
let language = 'ru';

export const pageLanguage = () => language;

// The language the page opens in: the address's, else the one kept.
export function startLanguage(asked) {
  if (kLanguages.includes(asked)) return asked;
  try {
    const kept = localStorage.getItem(kKeptAs);
    if (kLanguages.includes(kept)) return kept;
  } catch {
    // no storage (a private window): Russian
  }
  return 'ru';
}

// Chooses the language and keeps it; the texts follow (applyTexts).
export function chooseLanguage(code) {
  language = kLanguages.includes(code) ? code : 'ru';
  try {
    localStorage.setItem(kKeptAs, language);
  } catch {
    // kept for this page only
  }
}

// The text of the key in the page's language, with %s and %d filled in
// from args in order.
export function tx(key, ...args) {
  const texts = kTexts[key];
  if (!texts) throw new Error(`no text "${key}" in the catalogue`);
  let next = 0;
  return texts[language === 'en' ? 1 : 0].replace(/%[sd]/g, () => String(args[next++]));
}

// A caption whose "&" marks its accelerator: the letter is underlined and
// made the element's access key.
function setCaption(element, text) {
  const at = text.indexOf('&');
  if (at < 0 || at + 1 >= text.length) {
    if (element.textContent !== text) element.textContent = text;
    return;
  }
  const letter = document.createElement('u');
  letter.textContent = text[at + 1];
  element.replaceChildren(text.slice(0, at), letter, text.slice(at + 2));
  element.accessKey = text[at + 1].toLowerCase();
}

// The page's own captions, hints and labels in its language: an element
// names its text's key in data-text, its hint's in data-title and its
// label's (for a screen reader) in data-label.
export function applyTexts(root = document) {
  for (const element of root.querySelectorAll('[data-text]')) setCaption(element, tx(element.dataset.text));
  for (const element of root.querySelectorAll('[data-title]')) element.title = tx(element.dataset.title);
  for (const element of root.querySelectorAll('[data-label]')) element.setAttribute('aria-label', tx(element.dataset.label));
  document.documentElement.lang = language;
}
