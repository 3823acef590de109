// The proof on the run page: every stage of the last successful
// compilation proved for every input, and a fault the usual inputs miss
// refuted with a counterexample, which its button runs on the run page
// and follows to the step where the stages part.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const proofRows = (page) => page.$$eval('#proof-grid tr', (trs) => trs.slice(1).map((tr) => `${tr.cells[0].textContent}: ${tr.cells[1].textContent}`));

test('every stage proved, and a counterexample run', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', 'prog if ((InpVar = 12345) and (InpVar < 20000)) CompileTest := 1 end.\n');
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Выполнение');
  await page.waitForFunction(() => document.querySelectorAll('#proof-grid tr').length === 5);
  assert.deepEqual(await proofRows(page), [
    'Триады: общий список: доказано для всех входов', 'Триады после свёртки: доказано для всех входов',
    'Триады без лишних операций: доказано для всех входов', 'Команды: доказано для всех входов']);
  assert.ok(await page.isDisabled('#proof-run'));

  await page.click('#tabs [data-page=source]');
  await page.selectOption('#fault', { label: 'команда условия сравнивает наоборот: setl вместо setg и setg вместо setl' });
  await page.click('#tabs [data-page=run]');
  await page.waitForFunction(() => document.querySelectorAll('#proof-grid tr').length === 6);
  const rows = await proofRows(page);
  assert.equal(rows[0], 'Синтаксическое дерево: доказано для всех входов');
  assert.equal(rows[4], 'Команды: контрпример: 12345');
  assert.ok(await page.locator('#proof-grid td.marked').count() === 1);
  await page.click('#proof-run');
  assert.equal(await page.inputValue('#inp-var'), '12345');
  assert.match(await page.textContent('#status'), /^Этап «asm» расходится с деревом без ошибки на шаге /);
  await page.screenshot({ path: path.join(shots, 'tarvek-proof.png') });
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: path.join(shots, 'tarvek-proof-large.png') });

  await page.selectOption('#language', 'en');
  await page.waitForFunction(() => document.querySelector('#proof-grid th:nth-child(2)')?.textContent === 'Proof');
  assert.equal((await proofRows(page))[4], 'Commands: counterexample: 12345');
  assert.equal(await page.textContent('#proof-run'), 'Run the counterexample');
  await page.selectOption('#language', 'ru');
  await page.close();
});

test("Zindel's counterexample becomes the start values", async () => {
  const page = await served.open('#program=zindel');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', 'x := a and 5 or b;\n');
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Выполнение');
  await page.waitForFunction(() => document.querySelectorAll('#proof-grid tr').length === 4);
  await page.click('#tabs [data-page=source]');
  await page.selectOption('#fault', { label: 'свёртка принимает операнд, который не константа, за 0' });
  await page.click('#tabs [data-page=run]');
  await page.waitForFunction(() => document.querySelectorAll('#proof-grid tr').length === 5);
  assert.match((await proofRows(page))[2], /^Триады после свёртки: контрпример: a=/);
  await page.click('#proof-run');
  assert.match(await page.textContent('#run-label'), /^Этапы расходятся с деревом: x/);
  await page.screenshot({ path: path.join(shots, 'zindel-proof.png') });
  await page.close();
});
