// What the page's benches share (web_budgets.mjs, web_pair.mjs): the
// programs they time, a page given one, a timed keystroke and a timed paste.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage } from '../tests/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A bench/programs.py mixed program of so many statements, as the page holds it.
export function program(statements) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-bench-'));
  execFileSync('python3', [path.join(root, 'bench/programs.py'), 'mixed', String(statements), dir]);
  const text = fs.readFileSync(path.join(dir, 'prog.txt'), 'latin1').replace(/\r\n/g, '\n');
  fs.rmSync(dir, { recursive: true });
  return text;
}

// A fresh page of Tarvek given the text as if pasted, once its lexemes show.
export async function pageWith(browser, server, text) {
  const page = await openPage(browser, server, '#program=tarvek');
  await page.evaluate((t) => {
    const area = document.getElementById('source');
    area.value = t;
    area.dispatchEvent(new Event('input'));
  }, text);
  await page.waitForFunction((n) => window.stagesPage.viewLines('lexemes').length > n, 1000, { timeout: 60000 });
  return page;
}

// A keystroke at the end of the first line of the page, timed until every
// view is on the screen: that time, and the compilation's in it.
export async function keystroke(page) {
  const updates = await page.evaluate(() => window.stagesPage.updates);
  await page.click('#source');
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('End');
  await page.keyboard.type(' ');
  await page.waitForFunction((n) => window.stagesPage.updates > n, updates, { timeout: 60000 });
  return page.evaluate(() => ({ ms: window.stagesPage.lastUpdateMs, core: window.stagesPage.phases.core }));
}

// A paste of the text over the whole of the page's, by the clipboard: until
// every view shows it, and the longest the page was blocked meanwhile (a
// timer's longest gap), the browser's own insertion of the text included;
// and the length of the source then.
export async function paste(page, text, origin) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click('#source');
  await page.keyboard.press('Control+A');
  await page.evaluate(() => {
    const watch = window.pasteWatch = { updates: window.stagesPage.updates, blocked: 0, last: performance.now() };
    watch.beat = setInterval(() => {
      const now = performance.now();
      watch.blocked = Math.max(watch.blocked, now - watch.last);
      watch.last = now;
    }, 10);
    watch.started = performance.now();
  });
  await page.keyboard.press('Control+V');
  await page.waitForFunction(() => window.stagesPage.updates > window.pasteWatch.updates, null, { timeout: 120000 });
  return page.evaluate(() => {
    const watch = window.pasteWatch;
    clearInterval(watch.beat);
    const now = performance.now();
    // (A page without the hook holds the whole text in its text area.)
    const source = window.stagesPage.sourceText ?? document.getElementById('source').value;
    return { shown: now - watch.started, blocked: Math.max(watch.blocked, now - watch.last), length: source.length };
  });
}
