// The address: the program, the check boxes, the source, packed, and the
// phases predicted, so that a link shares a program or an exercise. An address is outside input: a source is
// unpacked only up to a limit, stopped while it streams, and whatever in
// it cannot be read is said in the page and left out of the address.
import { boxesValue } from './boxes.js';
import { kLanguages, pageLanguage, tx } from './language.js';
import { predictLinkNames } from './predict.js';
import { sourceText } from './editor.js';
import { $, state } from './state.js';
import { keepSource } from './storage.js';

// A longer source is not put into the address (it is kept in the browser).
export const kAddressLimit = 1 << 20;
// The most bytes a link's source unpacks to: more than any source of
// kAddressLimit characters takes in UTF-8.
const kUnpackedLimit = 4 << 20;
const kPieceBytes = 1024;

async function packed(text) {
  const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

class TooLarge extends Error {}
const tooLarge = () => tx('page.link-too-large', kUnpackedLimit);

// The source packed in an address; throws TooLarge past kUnpackedLimit
// bytes, anything else when the text is damaged.
async function unpacked(base64) {
  const binary = atob(base64.replace(/-/g, '+').replace(/_/g, '/'));
  if (!binary) throw new Error('empty');
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  // The packed bytes go in a little at a time: the stream unpacks each
  // piece it is given whole, and a piece of deflate unpacks to at most
  // about a thousand times its size.
  const inflate = new DecompressionStream('deflate-raw');
  const writer = inflate.writable.getWriter();
  const feeding = (async () => {
    for (let i = 0; i < bytes.length; i += kPieceBytes) await writer.write(bytes.subarray(i, i + kPieceBytes));
    await writer.close();
  })();
  feeding.catch(() => {});  // a damaged stream is reported by the reader
  const reader = inflate.readable.getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > kUnpackedLimit) {
      reader.cancel().catch(() => {});
      writer.abort().catch(() => {});
      throw new TooLarge();
    }
    parts.push(value);
  }
  const whole = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return new TextDecoder().decode(whole);
}

function addressOf(withSource) {
  const params = new URLSearchParams({ program: state.program, boxes: String(boxesValue()) });
  // Russian, the default, needs no word in a link.
  if (pageLanguage() !== 'ru') params.set('lang', pageLanguage());
  // An exercise: what the student predicts.
  if (predictLinkNames()) params.set('predict', predictLinkNames());
  return withSource ? packed(sourceText()).then((text) => {
    params.set('source', text);
    return params;
  }) : Promise.resolve(params);
}

// After a pause in editing: the address and the browser's copy of the
// source follow the text.
let addressTimer = 0;
export function scheduleAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(async () => {
    const params = await addressOf(sourceText().length <= kAddressLimit);
    history.replaceState(null, '', `#${params}`);
    await keepSource(state.program, sourceText(), state.fileNames[state.program]);
  }, 300);
}

// The link button: the address with the whole source, on the clipboard; a source
// too large for an address is left out, and the status line says so.
export async function share() {
  clearTimeout(addressTimer);
  const fits = sourceText().length <= kAddressLimit;
  history.replaceState(null, '', `#${await addressOf(fits)}`);
  if (!fits) {
    $('status').textContent = tx('page.link-too-long', kAddressLimit);
    return;
  }
  try {
    await navigator.clipboard.writeText(location.href);
    $('status').textContent = tx('page.link-copied');
  } catch {
    $('status').textContent = tx('page.link-in-address');
  }
}

// What the address asks for: the program, the check boxes' number, the
// source, the phases predicted and the language (undefined where it says nothing or cannot be
// read; the language is chosen before the notes are made), and notes on
// what could not be read. An unreadable part is taken out of the address,
// so that a reload does not meet it again.
export async function readAddress(onLanguage) {
  const params = new URLSearchParams(location.hash.slice(1));
  const notes = [];
  const language = kLanguages.includes(params.get('lang')) ? params.get('lang') : undefined;
  if (params.has('lang') && !language) params.delete('lang');
  onLanguage(language);
  const asked = params.get('program');
  if (asked !== null && asked !== 'tarvek' && asked !== 'zindel') {
    notes.push(tx('page.link-unknown-program', asked.slice(0, 40)));
    params.delete('program');
  }
  const program = asked === 'zindel' ? 'zindel' : 'tarvek';
  let boxes;
  if (params.has('boxes')) {
    if (/^[0-9]{1,3}$/.test(params.get('boxes'))) {
      boxes = Number(params.get('boxes'));
    } else {
      notes.push(tx('page.link-bad-boxes', params.get('boxes').slice(0, 40)));
      params.delete('boxes');
    }
  }
  let text;
  if (params.has('source')) {
    try {
      text = await unpacked(params.get('source'));
    } catch (error) {
      notes.push(error instanceof TooLarge ? tooLarge() : tx('page.link-damaged'));
      params.delete('source');
    }
  }
  const predict = params.get('predict') ?? undefined;
  if (notes.length) history.replaceState(null, '', params.toString() ? `#${params}` : location.pathname + location.search);
  return { program, boxes, text, predict, notes };
}
