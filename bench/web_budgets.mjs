// The web page's budgets, measured in the system's headless Chromium on the
// page served from build/web/ (bash scripts/web.sh bench):
// - the .wasm and JavaScript files together, uncompressed;
// - from opening the page to its first compilation on the screen;
// - from a keystroke to every view updated, in sources of about 1,000 and
//   100,000 lines (bench/programs.py, shape mixed).
// Each timing is the median of RUNS (default 5) fresh pages; the figures
// go to standard output as a table.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage, servePage, startBrowser } from '../tests/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const web = path.join(root, 'build/web');
const runs = Number(process.env.RUNS ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function program(statements) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-budget-'));
  execFileSync('python3', [path.join(root, 'bench/programs.py'), 'mixed', String(statements), dir]);
  const text = fs.readFileSync(path.join(dir, 'prog.txt'), 'latin1').replace(/\r\n/g, '\n');
  fs.rmSync(dir, { recursive: true });
  return text;
}

const rows = [];
const budget = (name, value, limit, unit) => rows.push({ name, value, limit, unit, ok: value <= limit });

const bytes = fs.readdirSync(web).filter((f) => /\.(wasm|js)$/.test(f))
  .reduce((sum, f) => sum + fs.statSync(path.join(web, f)).size, 0);
budget('.wasm and JavaScript, uncompressed', bytes / 1e6, 2, 'MB');

const server = await servePage(web);
const browser = await startBrowser();
try {
  const first = [];
  for (let i = 0; i < runs; ++i) {
    const page = await openPage(browser, server, '#program=tarvek');
    await page.waitForFunction(() => window.stagesPage.firstShownMs > 0);
    first.push(await page.evaluate(() => window.stagesPage.firstShownMs));
    await page.context().close();
  }
  budget('opening to the first compilation shown', median(first), 1000, 'ms');

  for (const [statements, limit] of [[800, 50], [80000, 3000]]) {
    const text = program(statements);
    const lines = text.split('\n').length;
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const page = await openPage(browser, server, '#program=tarvek');
      await page.evaluate((t) => {
        const area = document.getElementById('source');
        area.value = t;
        area.dispatchEvent(new Event('input'));
      }, text);
      await page.waitForFunction((n) => window.stagesPage.viewLines('lexemes').length > n, 1000, { timeout: 60000 });
      await page.waitForFunction(() => window.stagesPage.updates > 0, null, { timeout: 60000 });
      // A keystroke at the end of the first line.
      const updates = await page.evaluate(() => window.stagesPage.updates);
      await page.click('#source');
      await page.keyboard.press('Control+Home');
      await page.keyboard.press('End');
      await page.keyboard.type(' ');
      await page.waitForFunction((n) => window.stagesPage.updates > n, updates, { timeout: 60000 });
      times.push(await page.evaluate(() => window.stagesPage.lastUpdateMs));
      await page.context().close();
    }
    budget(`a keystroke in ${lines.toLocaleString('en')} lines to every view`, median(times), limit, 'ms');
  }
} finally {
  await browser.close();
  server.close();
}

console.log('| budget | measured | limit |\n|---|---|---|');
for (const r of rows) {
  const value = r.unit === 'MB' ? r.value.toFixed(2) : Math.round(r.value);
  console.log(`| ${r.name} | ${value} ${r.unit} | ${r.limit} ${r.unit}${r.ok ? '' : ' (over)'} |`);
}
