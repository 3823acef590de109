// The page in English and back: every caption, hint, menu, status and
// message it shows follows the switch (or lang= in the address), the
// choice is kept in the browser, and Russian again shows the texts as
// they were. The output program is the compiler's file and stays Russian.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kCyrillic = /[\u0400-\u04FF]/;

// Every text a reader meets on each page of the program: the page's
// words, hints and labels, the tab captions, the status line and the
// message. Left out: the source and its file's name (the user's), the commands (the output
// program, a file in Russian), the trace rows (the trace dump's words) and the picture (laid
// out a moment later; pictures.test.mjs reads its words).
async function pageTexts(page) {
  const texts = [];
  const tabs = await page.$$eval('#tabs button', (buttons) => buttons.map((b) => b.dataset.page));
  for (const id of tabs) {
    await page.click(`#tabs button[data-page="${id}"]`);
    // The page's lists draw at the next frame.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    texts.push(...await page.evaluate(() => {
      const skipped = '#source, #file-name, #view-asm, #view-scan, #view-parse, #view-build, #picture-host, option[value="ru"]';
      const found = [];
      const visible = (e) => e.offsetParent !== null || e.tagName === 'OPTION';
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const owner = node.parentElement;
        if (!owner || owner.closest(skipped) || !visible(owner) || !node.textContent.trim()) continue;
        found.push(node.textContent.trim());
      }
      for (const e of document.querySelectorAll('[title], [aria-label]')) {
        if (e.closest(skipped)) continue;
        for (const attribute of ['title', 'aria-label']) if (e.getAttribute(attribute)) found.push(e.getAttribute(attribute));
      }
      return found;
    }));
  }
  return texts.sort();
}

async function chooseLanguage(page, code) {
  await page.selectOption('#language', code);
  await page.waitForFunction((c) => document.documentElement.lang === c, code);
}

test('the page in English speaks English everywhere, keeps the choice, and Russian again is as before', async () => {
  for (const program of ['tarvek', 'zindel']) {
    const russianPage = await served.open(`#program=${program}`);
    const russian = await pageTexts(russianPage);
    assert.ok(russian.some((t) => kCyrillic.test(t)), 'Russian by default');
    await russianPage.close();

    const page = await served.open(`#program=${program}&lang=en`);
    assert.equal(await page.inputValue('#language'), 'en');
    const english = await pageTexts(page);
    for (const text of english) assert.ok(!kCyrillic.test(text), `${program}: ${text}`);
    for (const [i, id] of (await page.$$eval('#tabs button', (b) => b.map((x) => x.dataset.page))).entries()) {
      await page.click(`#tabs button[data-page="${id}"]`);
      await page.screenshot({ path: path.join(shots, `${program}-english-page${i}.png`) });
      if (id === 'run' || id === 'source') {
        await page.setViewportSize({ width: 1600, height: 1000 });
        await page.screenshot({ path: path.join(shots, `${program}-english-large-page${i}.png`) });
        await page.setViewportSize({ width: 1000, height: 640 });
      }
    }

    // An error, in English in the message, the status line and the lexemes.
    await page.click('#tabs button[data-page="source"]');
    const example = await page.inputValue('#source');
    await page.fill('#source', program === 'tarvek' ? 'prog\n  x := 1;\n  else end.' : 'x := ;');
    await page.waitForSelector('#message:not([hidden])');
    assert.match(await page.textContent('#message-text'), /^Syntax error at line \d+(, column \d+)?!$/);
    // The status line adds why.
    assert.match(await page.textContent('#status'), /^Syntax error at line \d+(, column \d+)?! — (.* cannot follow .*|.* no rule reduces the stack)$/);

    // Back to Russian: the texts as a Russian page shows them.
    await page.fill('#source', example);
    await chooseLanguage(page, 'ru');
    await page.waitForFunction(() => document.querySelector('#message').hidden);
    assert.deepEqual(await pageTexts(page), russian, program);
    await page.close();
  }
});

test('the choice is kept in the browser and written into the address', async () => {
  const page = await served.open('');
  await chooseLanguage(page, 'en');
  await page.waitForFunction(() => location.hash.includes('lang=en'));
  assert.equal(await page.textContent('#tabs button[data-page="lexemes"]'), 'Lexemes');
  await page.goto(served.server.origin);
  await page.waitForFunction(() => window.stagesPage?.compiles > 0);
  assert.equal(await page.inputValue('#language'), 'en', 'kept without the address saying so');
  assert.equal(await page.textContent('#status'), 'Compilation succeeded!');
  // A link that asks for Russian, pasted into the page.
  await page.evaluate(() => { location.hash = 'lang=ru'; });
  await page.waitForFunction(() => document.documentElement.lang === 'ru');
  assert.equal(await page.textContent('#tabs button[data-page="lexemes"]'), 'Таблица лексем');
  await page.close();
});
