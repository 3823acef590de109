// What the page's benches share (web_budgets.mjs, web_pair.mjs): the
// programs they time, a page given one, and a timed keystroke.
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
