// The page served from a folder on 127.0.0.1 (a free port), and the
// system's Chromium, headless, to open it: what the tests and the budgets
// share.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import { chromium } from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=windows-1251',
};

// Serves the files under folder, and nothing outside it.
export function servePage(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(folder, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.origin = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

export function startBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    // As root, Chromium starts only without its sandbox.
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
}

// A new page at the address (a fragment, or a whole address), once its
// first compilation is shown. Any error of the page's scripts fails the
// test that opened it.
export async function openPage(browser, server, address = '') {
  const context = await browser.newContext({ viewport: { width: 1000, height: 640 }, acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(address.startsWith('http') ? address : server.origin + address);
  await page.waitForFunction(() => window.stagesPage && window.stagesPage.compiles > 0);
  await page.evaluate(() => window.stagesPage.ready);
  return page;
}
