// node bench/web_pair.mjs [--paste] BEFORE AFTER [PAGES [STATEMENTS]]: two
// builds of the page (folders as scripts/web.sh leaves build/web/) timed in
// turn in the system's headless Chromium, each on PAGES fresh pages
// (default 3) alternating which goes first, four keystrokes a page in a
// bench/programs.py mixed program of STATEMENTS statements (default 80,000:
// the budgets' 97,783 lines). Prints, for each build, the medians of the
// compilation in the page (the core phase of a keystroke) and of the
// keystroke to every view drawn, and the median of the ratios of the pairs:
// both builds see the same moments of a machine whose speed drifts.
// --paste: instead, a paste of such a program (default 150,000 statements,
// the budgets' 5 MB) over a page of 800, to every view and the longest the
// page is blocked meanwhile, once a page.
import path from 'node:path';

import { servePage, startBrowser } from '../tests/web/serve.mjs';
import { keystroke, median, pageWith, paste, program } from './web_pages.mjs';

const pasting = process.argv[2] === '--paste';
const args = process.argv.slice(pasting ? 3 : 2);
const [before, after] = args.slice(0, 2).map((folder) => path.resolve(folder ?? ''));
const pages = Number(args[2] ?? 3);
const statements = Number(args[3] ?? (pasting ? 150000 : 80000));
if (!args[1]) {
  console.error('usage: node bench/web_pair.mjs [--paste] BEFORE AFTER [PAGES [STATEMENTS]]');
  process.exit(2);
}
const text = program(statements);
const small = pasting ? program(800) : '';

const builds = { before: await servePage(before), after: await servePage(after) };
const browser = await startBrowser();
const times = { before: { core: [], shown: [] }, after: { core: [], shown: [] } };
try {
  for (let i = 0; i < pages; ++i) {
    for (const name of i % 2 === 0 ? ['before', 'after'] : ['after', 'before']) {
      if (pasting) {
        const page = await pageWith(browser, builds[name], small);
        const { shown, blocked } = await paste(page, text, builds[name].origin);
        times[name].core.push(blocked);
        times[name].shown.push(shown);
        await page.context().close();
        continue;
      }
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
const names = pasting ? { core: 'blocked', shown: 'paste to every view' } : { core: 'compilation', shown: 'keystroke to every view' };
for (const name of ['before', 'after']) {
  console.log(`${name}: ${names.core} median ${median(times[name].core).toFixed(1)} ms, ` +
              `${names.shown} median ${median(times[name].shown).toFixed(1)} ms`);
}
for (const what of ['core', 'shown']) {
  const ratios = times.after[what].map((a, i) => a / times.before[what][i]);
  console.log(`${names[what]} after/before per pair: median ${median(ratios).toFixed(3)}`);
}
