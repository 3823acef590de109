// node bench/web_pair.mjs BEFORE AFTER [PAGES [STATEMENTS]]: two builds of
// the page (folders as scripts/web.sh leaves build/web/) timed in turn in
// the system's headless Chromium, each on PAGES fresh pages (default 3)
// alternating which goes first, four keystrokes a page in a bench/programs.py
// mixed program of STATEMENTS statements (default 80,000: the budgets'
// 97,783 lines). Prints, for each build, the medians of the compilation in
// the page (the core phase of a keystroke) and of the keystroke to every
// view drawn, and the median of the ratios of the pairs: both builds see
// the same moments of a machine whose speed drifts.
import path from 'node:path';

import { servePage, startBrowser } from '../tests/web/serve.mjs';
import { keystroke, median, pageWith, program } from './web_pages.mjs';

const [before, after] = process.argv.slice(2, 4).map((folder) => path.resolve(folder ?? ''));
const pages = Number(process.argv[4] ?? 3);
const statements = Number(process.argv[5] ?? 80000);
if (!process.argv[3]) {
  console.error('usage: node bench/web_pair.mjs BEFORE AFTER [PAGES [STATEMENTS]]');
  process.exit(2);
}
const text = program(statements);

const builds = { before: await servePage(before), after: await servePage(after) };
const browser = await startBrowser();
const times = { before: { core: [], shown: [] }, after: { core: [], shown: [] } };
try {
  for (let i = 0; i < pages; ++i) {
    for (const name of i % 2 === 0 ? ['before', 'after'] : ['after', 'before']) {
      const page = await pageWith(browser, builds[name], text);
      for (let k = 0; k < 4; ++k) {
        const { core, ms } = await keystroke(page);
        times[name].core.push(core);
        times[name].shown.push(ms);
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
