// Windows-1251, the compiler's text, at the page's edges: files opened and
// the output program saved.

const decoder = new TextDecoder('windows-1251');
const encoding = new Map();
{
  const high = new Uint8Array(128).map((_, i) => 128 + i);
  [...decoder.decode(high)].forEach((ch, i) => encoding.set(ch, 128 + i));
}

// A file's text: UTF-8 when its bytes are valid UTF-8, else Windows-1251.
export function decodeFile(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: false }).decode(bytes);
  } catch {
    return decoder.decode(bytes);
  }
}

// The Windows-1251 bytes of text; a character it cannot hold becomes '?'.
export function encode(text) {
  const bytes = new Uint8Array(text.length);
  let n = 0;
  for (const ch of text) {
    const code = ch.codePointAt(0);
    bytes[n++] = code < 128 ? code : encoding.get(ch) ?? 63;
  }
  return bytes.subarray(0, n);
}
