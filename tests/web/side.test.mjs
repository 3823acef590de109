// The side-by-side page: the boxes of each side are the module's passes,
// a click on one compiles again, and the rows that differ are marked;
// Zindel has no commands and no fifth box.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kSource = 'prog\n  a := InpVar;\n  b := 7;\n  c := (a + b) - 1;\n  d := (a + b) - 1;\n' +
  '  if (a > 2 + 3) d := d + 1;\n  CompileTest := c + d\nend.\n';

const markedCells = (page) => page.locator('#side-grid td.marked').count();

test('two option sets of one source side by side', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Рядом');
  await page.waitForSelector('#side-grid th');
  assert.deepEqual(await page.locator('#side-grid th').allTextContents(),
    ['Слева: триады', 'Слева: команды', 'Справа: триады', 'Справа: команды']);
  assert.equal(await page.locator('#side-left input').count(), 5);
  assert.match(await page.locator('#side-label').textContent(), /^Строк: \d+, различаются: [1-9]/);
  assert.ok(await markedCells(page) > 0);
  await page.screenshot({ path: path.join(shots, 'tarvek-side.png') });

  // The same passes on both sides: nothing differs.
  for (const box of await page.locator('#side-left input').all()) await box.check();
  await page.waitForFunction(() => /различаются: 0$/.test(document.querySelector('#side-label').textContent));
  assert.equal(await markedCells(page), 0);
  // The window's table is the page's: the first rows read the same.
  await page.locator('#side-left input').first().uncheck();
  await page.waitForFunction(() => document.querySelectorAll('#side-grid td.marked').length > 0);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: path.join(shots, 'tarvek-side-large.png') });

  await page.selectOption('#language', 'en');
  await page.waitForFunction(() => document.querySelector('#side-grid th')?.textContent === 'Left: triads');
  assert.equal(await page.locator('#side-left label').first().textContent(), ' Constant folding');
  assert.ok(!(await page.locator('#side-left input').first().isChecked()), 'the boxes stay as they were');
  await page.selectOption('#language', 'ru');
  await page.close();
});

test("Zindel's triads alone", async () => {
  const page = await served.open('#program=zindel');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', 'x := (5 or 2) and (12 xor 10) or a;\n');
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Рядом');
  await page.waitForSelector('#side-grid th');
  assert.deepEqual(await page.locator('#side-grid th').allTextContents(), ['Слева: триады', 'Справа: триады']);
  assert.equal(await page.locator('#side-left input').count(), 4);
  assert.ok(await markedCells(page) > 0);
  await page.close();
});
