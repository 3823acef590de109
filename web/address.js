// The address: the program, the check boxes and the source, packed, so
// that a link shares a program.
import { boxesValue } from './boxes.js';
import { source } from './source.js';
import { $, state } from './state.js';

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
export function scheduleAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(async () => {
    const params = new URLSearchParams({ program: state.program, boxes: String(boxesValue()) });
    if (source.value.length <= kAddressLimit) params.set('source', await packed(source.value));
    history.replaceState(null, '', `#${params}`);
  }, 300);
}

// "Ссылка": the address with the whole source, on the clipboard.
export async function share() {
  clearTimeout(addressTimer);
  const params = new URLSearchParams({ program: state.program, boxes: String(boxesValue()) });
  params.set('source', await packed(source.value));
  history.replaceState(null, '', `#${params}`);
  try {
    await navigator.clipboard.writeText(location.href);
    $('status').textContent = 'Ссылка на программу скопирована';
  } catch {
    $('status').textContent = 'Ссылка на программу — в адресной строке';
  }
}

// What the address the page was opened with asks for: the program, the
// check boxes' number and the source (undefined where it says nothing).
export async function readAddress() {
  const params = new URLSearchParams(location.hash.slice(1));
  const program = params.get('program') === 'zindel' ? 'zindel' : 'tarvek';
  const boxes = params.has('boxes') ? Number(params.get('boxes')) : undefined;
  let text;
  if (params.has('source')) {
    try {
      text = await unpacked(params.get('source'));
    } catch {
      text = undefined;  // a damaged link opens the example
    }
  }
  return { program, boxes, text };
}
