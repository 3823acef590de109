// What each file of the page's tests shares: the project's root, the
// folder of screenshots, and the page served with a browser to open it,
// started before the file's tests and closed after them.
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { openPage, servePage, startBrowser } from './serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const shots = path.join(root, 'build/screenshots/web');
fs.mkdirSync(shots, { recursive: true });

const served = {};
before(async () => {
  served.server = await servePage(path.join(root, 'build/web'));
  served.browser = await startBrowser();
});
after(async () => {
  await served.browser?.close();
  served.server?.close();
});

// The server and the browser, once the tests run.
export const page = {
  get server() { return served.server; },
  get browser() { return served.browser; },
  // A new page at the address, once its first compilation is shown.
  open: (address) => openPage(served.browser, served.server, address),
};
