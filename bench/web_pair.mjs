// node bench/web_pair.mjs BEFORE AFTER [PAGES [STATEMENTS]]: two builds of
// the page (folders as scripts/web.sh leaves build/web/) timed in turn in
// the system's headless Chromium, each on PAGES fresh pages (default 3)
// alternating which goes first, four keystrokes a page in a bench/programs.py
// mixed program of STATEMENTS statements (default 80,000: the budgets'
// 97,783 lines). Prints, for each build, the medians of the compilation in
// the page (the core phase of a keystroke) and of the keystroke to every
// view drawn, and the median of the ratios of the pairs: both builds see
// the same moments of a machine whose speed drifts.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage, servePage, startBrowser } from '../tests/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const [before, after] = process.argv.slice(2, 4).map((folder) => path.resolve(folder ?? ''));
const pages = Number(process.argv[4] ?? 3);
const statements = Number(process.argv[5] ?? 80000);
if (!process.argv[3]) {
  console.error('usage: node bench/web_pair.mjs BEFORE AFTER [PAGES [STATEMENTS]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-pair-'));
execFileSync('python3', [path.join(root, 'bench/programs.py'), 'mixed', String(statements), dir]);
const text = fs.readFileSync(path.join(dir, 'prog.txt'), 'latin1').replace(/\r\n/g, '\n');
fs.rmSync(dir, { recursive: true });

const builds = { before: await servePage(before), after: await servePage(after) };
const browser = await startBrowser();
const times = { before: { core: [], shown: [] }, after: { core: [], shown: [] } };
try {
  for (let i = 0; i < pages; ++i) {
    for (const name of i % 2 === 0 ? ['before', 'after'] : ['after', 'before']) {
      const page = await openPage(browser, builds[name], '#program=tarvek');
      await page.evaluate((t) => {
        const area = document.getElementById('source');
        area.value = t;
        area.dispatchEvent(new Event('input'));
      }, text);
      await page.waitForFunction(() => window.stagesPage.viewLines('lexemes').length > 1000, null, { timeout: 60000 });
      for (let k = 0; k < 4; ++k) {
        const updates = await page.evaluate(() => window.stagesPage.updates);
        await page.click('#source');
        await page.keyboard.press('Control+Home');
        await page.keyboard.press('End');
        await page.keyboard.type(' ');
        await page.waitForFunction((n) => window.stagesPage.updates > n, updates, { timeout: 60000 });
        const { core, shown } = await page.evaluate(() => ({
          core: window.stagesPage.phases.core, shown: window.stagesPage.lastUpdateMs }));
        times[name].core.push(core);
        times[name].shown.push(shown);
      }
      await page.context().close();
    }
  }
} finally {
  await browser.close();
  for (const server of Object.values(builds)) server.close();
}
for (const name of ['before', 'after']) {
  console.log(`${name}: compilation median ${median(times[name].core).toFixed(1)} ms, ` +
              `keystroke to every view median ${median(times[name].shown).toFixed(1)} ms`);
}
for (const what of ['core', 'shown']) {
  const ratios = times.after[what].map((a, i) => a / times.before[what][i]);
  console.log(`${what === 'core' ? 'compilation' : 'keystroke'} after/before per pair: median ${median(ratios).toFixed(3)}`);
}
