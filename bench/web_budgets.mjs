// The web page's budgets, measured in the system's headless Chromium on the
// page served from build/web/ (bash scripts/web.sh bench):
// - the .wasm and JavaScript files together, uncompressed;
// - from opening the page to its first compilation on the screen;
// - from a keystroke to every view updated, in sources of about 1,000
//   (twenty keystrokes: the nineteenth fastest), 10,000 and 100,000 lines
//   (bench/programs.py, shape mixed);
// - the compilation of the 100,000 lines in the page's WebAssembly over the
//   same core built natively (build/bin/bench_web);
// - a paste of 5 MB over the whole text: until every view shows it, and the
//   longest the page is blocked meanwhile;
// - the trace page opened the first time in a source of about 100,000
//   lines, until its lists are drawn;
// - stepping in a source of about 100,000 lines: the first move (which
//   makes the steps) and moves to steps chosen at random, each until the
//   next frame is drawn;
// - links whose source unpacks to 100 MB, 500 MB and 1 GB: from following
//   one to the page's note on the screen, and the JavaScript heap the page
//   then holds.
// Each timing is the median of RUNS (default 5) fresh pages; the figures
// go to standard output as a table.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { openPage, servePage, startBrowser } from '../tests/web/serve.mjs';
import { keystroke, median, pageWith as sourcedPage, paste, program } from './web_pages.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const web = path.join(root, 'build/web');
const runs = Number(process.env.RUNS ?? 5);

// The address of a link whose source is the text repeated to size bytes,
// packed as the page packs it, made a megabyte at a time.
function hostileLink(program, unit, size) {
  const block = Buffer.from(unit.repeat(Math.ceil((1 << 20) / unit.length)).slice(0, 1 << 20));
  const deflate = zlib.createDeflateRaw({ level: 9 });
  const parts = [];
  deflate.on('data', (part) => parts.push(part));
  const done = new Promise((resolve) => deflate.on('end', resolve));
  for (let written = 0; written < size; written += block.length) deflate.write(block);
  deflate.end();
  return done.then(() => `#program=${program}&source=${Buffer.concat(parts).toString('base64url')}`);
}

const rows = [];
const budget = (name, value, limit, unit) => rows.push({ name, value, limit, unit, ok: value <= limit });

const bytes = fs.readdirSync(web).filter((f) => /\.(wasm|js)$/.test(f))
  .reduce((sum, f) => sum + fs.statSync(path.join(web, f)).size, 0);
budget('.wasm and JavaScript, uncompressed', bytes / 1e6, 2, 'MB');

const server = await servePage(web);
const browser = await startBrowser();

const pageWith = (text) => sourcedPage(browser, server, text);
try {
  const first = [];
  for (let i = 0; i < runs; ++i) {
    const page = await openPage(browser, server, '#program=tarvek');
    await page.waitForFunction(() => window.stagesPage.firstShownMs > 0);
    first.push(await page.evaluate(() => window.stagesPage.firstShownMs));
    await page.context().close();
  }
  budget('opening to the first compilation shown', median(first), 1000, 'ms');

  {
    // Twenty keystrokes in one page: nineteen of them within the budget.
    const text = program(800);
    const lines = text.split('\n').length;
    const page = await pageWith(text);
    await page.waitForFunction(() => window.stagesPage.updates > 0, null, { timeout: 60000 });
    const times = [];
    for (let i = 0; i < 20; ++i) times.push((await keystroke(page)).ms);
    await page.context().close();
    times.sort((a, b) => a - b);
    budget(`a keystroke in ${lines.toLocaleString('en')} lines to every view, 19 of 20`, times[18], 50, 'ms');
  }
  let pageCore = 0;
  let pageText = '';
  for (const [statements, limit] of [[8000, 150], [80000, 600]]) {
    const text = program(statements);
    const lines = text.split('\n').length;
    const times = [];
    const cores = [];
    for (let i = 0; i < runs; ++i) {
      const page = await pageWith(text);
      await page.waitForFunction(() => window.stagesPage.updates > 0, null, { timeout: 60000 });
      const { ms, core } = await keystroke(page);
      times.push(ms);
      cores.push(core);
      await page.context().close();
    }
    budget(`a keystroke in ${lines.toLocaleString('en')} lines to every view`, median(times), limit, 'ms');
    pageCore = median(cores);
    pageText = text;
  }

  // The same compilation in the page's WebAssembly and in its core built
  // natively (build/bin/bench_web, when the release tree has it).
  const native = path.join(root, 'build/bin/bench_web');
  if (fs.existsSync(native)) {
    const file = path.join(os.tmpdir(), `web-budget-${process.pid}.txt`);
    fs.writeFileSync(file, pageText, 'latin1');
    const nativeMs = Number(execFileSync(native, [file, String(runs)]).toString());
    fs.rmSync(file);
    budget(`WebAssembly over native, the compilation of ${pageText.split('\n').length.toLocaleString('en')} lines (${Math.round(pageCore)} ms, ${Math.round(nativeMs)} ms)`,
      pageCore / nativeMs, 1.5, '×');
  }

  {
    // A paste of 5 MB over the whole text of 1,000 lines.
    const page = await pageWith(program(800));
    await page.waitForFunction(() => window.stagesPage.updates > 0, null, { timeout: 60000 });
    const { shown, blocked, length } = await paste(page, program(150000), server.origin);
    const mb = (length / 1e6).toFixed(1);
    budget(`a paste of ${mb} MB to every view`, shown, 3000, 'ms');
    budget(`a paste of ${mb} MB: the longest the page is blocked meanwhile`, blocked, 100, 'ms');
    await page.context().close();
  }

  {
    // The trace page opened the first time, until its lists are drawn: the
    // steps are made for it.
    const text = program(80000);
    const lines = text.split('\n').length;
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const page = await pageWith(text);
      await page.waitForFunction(() => window.stagesPage.compiles > 1, null, { timeout: 60000 });
      times.push(await page.evaluate(async () => {
        const started = performance.now();
        document.querySelector('#tabs [data-page="trace"]').click();
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
        return performance.now() - started;
      }));
      await page.context().close();
    }
    budget(`the trace page opened the first time, ${lines.toLocaleString('en')} lines`, median(times), 1000, 'ms');
  }

  {
    const text = program(80000);
    const lines = text.split('\n').length;
    const page = await pageWith(text);
    const moves = await page.evaluate(async () => {
      const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      let started = performance.now();
      document.getElementById('step-forward').click();
      await frame();
      const first = performance.now() - started;
      const slider = document.getElementById('step-slider');
      const count = Number(slider.max) + 1;
      const times = [];
      let seed = 17;
      for (let i = 0; i < 40; ++i) {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        slider.value = String(seed % count);
        started = performance.now();
        slider.dispatchEvent(new Event('input'));
        await frame();
        times.push(performance.now() - started);
      }
      return { first, count, times };
    });
    budget(`stepping in ${lines.toLocaleString('en')} lines: the first move (${moves.count.toLocaleString('en')} steps)`, moves.first, 3000, 'ms');
    budget(`stepping in ${lines.toLocaleString('en')} lines: a move, median`, median(moves.times), 100, 'ms');
    budget(`stepping in ${lines.toLocaleString('en')} lines: a move, slowest`, Math.max(...moves.times), 100, 'ms');
    await page.context().close();
  }

  for (const [name, program, unit, size] of [['100 MB of statements', 'zindel', 'x:=1;', 100 << 20],
    ['500 MB of statements', 'tarvek', 'x:=1;', 500 << 20], ['1 GB of blanks', 'tarvek', ' ', 1 << 30]]) {
    const link = await hostileLink(program, unit, size);
    // Opened fresh: from the start to the note on the screen. Most of it
    // passes before the page's scripts run (the navigation with an address
    // of a megabyte or more commits after about 2 s in the test browser).
    {
      const context = await browser.newContext({ viewport: { width: 1000, height: 640 } });
      const page = await context.newPage();
      const started = Date.now();
      await page.goto(server.origin + link);
      await page.waitForSelector('#message:not([hidden])', { timeout: 120000 });
      budget(`a link of ${name}: opened to its note`, Date.now() - started, 2000, 'ms');
      await context.close();
    }
    // Followed by an open page (hashchange), timed by the page itself.
    const context = await browser.newContext({ viewport: { width: 1000, height: 640 } });
    const page = await context.newPage();
    await page.goto(`${server.origin}#program=${program}`);
    await page.waitForFunction(() => window.stagesPage?.compiles > 0);
    const shown = await page.evaluate((hash) => new Promise((resolve) => {
      const started = performance.now();
      const message = document.getElementById('message');
      const watch = new MutationObserver(() => {
        if (message.hidden) return;
        watch.disconnect();
        resolve(performance.now() - started);
      });
      watch.observe(message, { attributes: true });
      location.hash = hash;
    }), link.slice(1));
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const { metrics } = await session.send('Performance.getMetrics');
    const heap = metrics.find((m) => m.name === 'JSHeapTotalSize').value;
    budget(`a link of ${name}: followed to its note`, shown, 2000, 'ms');
    budget(`a link of ${name}: JavaScript heap after`, heap / 1e6, 200, 'MB');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log('| budget | measured | limit |\n|---|---|---|');
for (const r of rows) {
  const value = r.unit === 'MB' || r.unit === '×' ? r.value.toFixed(2) : Math.round(r.value);
  console.log(`| ${r.name} | ${value} ${r.unit} | ${r.limit} ${r.unit}${r.ok ? '' : ' (over)'} |`);
}
