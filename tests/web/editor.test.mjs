// A source of many thousand lines, which the text area holds a window at a
// time, edited as a student would: pasted over everything, scrolled, clicked
// and typed into far from the window, paged past its edge, selected whole
// or to an end, copied, cut, undone and redone, and marked by a view. What
// the page compiles is always the whole text with each edit in its place.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kLines = 20000;
const large = ['prog', ...Array.from({ length: kLines }, (_, i) => `  x${i} := ${i};`), '  CompileTest := 1', 'end.', ''].join('\n');
// The character where line n (from 0) of the large source begins.
const lineStart = (n) => large.split('\n').slice(0, n).join('\n').length + 1;

const whole = (page) => page.evaluate(() => window.stagesPage.sourceText);
const selection = (page) => page.evaluate(() => window.stagesPage.sourceSelection);
const compiled = (page, n) => page.waitForFunction((count) => window.stagesPage.compiles > count, n, { timeout: 20000 });
const compiles = (page) => page.evaluate(() => window.stagesPage.compiles);

async function pasted(page, text) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: served.server.origin });
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  const n = await compiles(page);
  await page.click('#source');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
  await compiled(page, n);
}

// Scrolls the source to have line n at the top of the box.
async function scrollTo(page, n) {
  await page.evaluate((line) => {
    document.getElementById('source-scroller').scrollTop = line * 18;
  }, n);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// A click at the start of the line shown at the top of the box.
async function clickTopLine(page) {
  const box = await page.locator('#source-scroller').boundingBox();
  await page.mouse.click(box.x + 4, box.y + 4 + 9);
}

test('a large paste over everything is the whole text; clicks and keys far into it edit the right place; undo and redo', async () => {
  const page = await served.open('#program=tarvek');
  const example = await whole(page);
  await pasted(page, large);
  assert.equal(await whole(page), large);
  assert.ok((await page.inputValue('#source')).length < large.length / 4, 'the text area holds a window');
  assert.match(await page.textContent('#status'), /успешно/);

  // A click on a line far below the first window, then a key.
  await scrollTo(page, 12001);
  await clickTopLine(page);
  assert.deepEqual(await selection(page), [lineStart(12001), lineStart(12001)]);
  let n = await compiles(page);
  await page.keyboard.type('q');
  await compiled(page, n);
  const typed = large.slice(0, lineStart(12001)) + 'q' + large.slice(lineStart(12001));
  assert.equal(await whole(page), typed);

  // Scrolled away, the caret stays: the next key types beside it, and the
  // line comes back into sight.
  await scrollTo(page, 100);
  n = await compiles(page);
  await page.keyboard.press('Backspace');
  await compiled(page, n);
  assert.equal(await whole(page), large);
  const top = await page.evaluate(() => document.getElementById('source-scroller').scrollTop / 18);
  assert.ok(top > 11900 && top < 12001, `the caret's line in sight (top line ${top})`);
  await page.keyboard.type('w');
  await compiled(page, n + 1);

  // Undone edit by edit (the key, the Backspace, the first key, the
  // paste) and redone.
  for (const expected of [large, typed, large, example]) {
    await page.keyboard.press('Control+Z');
    assert.equal(await whole(page), expected);
  }
  await page.keyboard.press('Control+Shift+Z');
  assert.equal(await whole(page), large);
  await page.keyboard.press('Control+Y');
  assert.equal(await whole(page), typed);

  // Paging down from the top, past the first window's end.
  await page.keyboard.press('Control+Home');
  assert.deepEqual(await selection(page), [0, 0]);
  for (let i = 0; i < 150; ++i) await page.keyboard.press('PageDown');
  const [caret] = await selection(page);
  const line = large.slice(0, caret).split('\n').length - 1;
  assert.ok(line > 2100, `the caret went past the first window (line ${line})`);
  const before = await whole(page);
  await page.keyboard.type('z');
  assert.equal(await whole(page), before.slice(0, caret) + 'z' + before.slice(caret));
  await page.screenshot({ path: path.join(shots, 'source-large-paged.png') });
  await page.close();
});

test('a large source selected whole or to an end: copied, cut, typed over and undone', async () => {
  const page = await served.open('#program=zindel');
  // Set whole by a script, as a file or a link would.
  await page.evaluate((text) => {
    const source = document.getElementById('source');
    source.value = text;
    source.dispatchEvent(new Event('input'));
  }, large);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: served.server.origin });
  await page.click('#source');
  await page.keyboard.press('Control+A');
  assert.deepEqual(await selection(page), [0, large.length]);
  await page.keyboard.press('Control+C');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), large);

  await page.keyboard.press('Control+End');
  assert.deepEqual(await selection(page), [large.length, large.length]);
  await scrollTo(page, 5000);
  await page.keyboard.press('Shift+Control+Home');
  assert.deepEqual(await selection(page), [0, large.length]);
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.keyboard.press('Control+X');
  assert.equal(await whole(page), '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), large);
  await page.keyboard.press('Control+Z');
  assert.equal(await whole(page), large);

  await page.keyboard.press('Control+A');
  await page.keyboard.type('y');
  assert.equal(await whole(page), 'y');
  await page.keyboard.press('Control+Z');
  assert.equal(await whole(page), large);
  await page.close();
});

test('a mark far into a large source stands on its text, at the first size and a large one', async () => {
  for (const [width, height] of [[1000, 640], [1600, 1000]]) {
    const page = await served.open('#program=tarvek');
    await page.setViewportSize({ width, height });
    const broken = large.replace('  x15000 := 15000;', '  x15000 := 15000 #;');
    await pasted(page, broken);
    await page.waitForSelector('#message:not([hidden])');
    const place = await page.evaluate(() => {
      const mark = document.querySelector('#backdrop mark');
      const m = mark.getBoundingClientRect();
      const e = document.getElementById('source-scroller').getBoundingClientRect();
      const area = document.getElementById('source');
      const line = area.value.split('\n').findIndex((l) => l.includes('#'));
      const a = area.getBoundingClientRect();
      return { text: mark.textContent, inside: m.top >= e.top && m.bottom <= e.bottom,
        // The mark and its line of text stand at the same height.
        offset: Math.abs(m.top - (a.top + 4 + line * 18)) <= 2 };
    });
    assert.deepEqual(place, { text: '#', inside: true, offset: true }, `${width}×${height}`);
    await page.screenshot({ path: path.join(shots, `source-large-mark-${width}.png`) });
    await page.close();
  }
});
