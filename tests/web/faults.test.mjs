// The teacher's deliberate fault on the page: the list switches it on, the
// title and the status line tell it, the run page and the first difference
// compare with the tree compiled without it, the grammar's matrix flips a
// cell on a double click, and the address never carries it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kSource = 'prog\n  a := InpVar;\n  b := a + 1;\n  a := a + a;\n  c := a + 1;\n  d := 2147483647 + 2;\n' +
  '  CompileTest := b - c + d\nend.\n';

const verdicts = (page) => page.$$eval('#run-grid tr', (trs) => trs.slice(1).map((tr) => `${tr.cells[0].textContent}: ${tr.cells[3].textContent}`));

test('a fault is told, compared with the faultless tree and switched off', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  const options = await page.$$eval('#fault option', (os) => os.map((o) => o.textContent));
  assert.equal(options.length, 8, 'none and the seven faults of language A');
  assert.equal(options[0], 'Без ошибки');

  await page.selectOption('#fault', { label: 'свёртка без переноса через 32 бита: сумма за пределом остаётся на пределе' });
  assert.equal(await page.title(), 'Tarvek - Намеренная ошибка: свёртка без переноса через 32 бита: сумма за пределом остаётся на пределе');
  assert.equal(await page.textContent('#status'), 'Компиляция успешно выполнена!');
  assert.equal(await page.getAttribute('#status', 'data-fault'), 'Ошибка fold-no-wrap', 'said before the status');
  await page.screenshot({ path: path.join(shots, 'tarvek-fault-source.png') });
  await page.click('text=Выполнение');
  await page.fill('#inp-var', '3');
  await page.click('#run');
  assert.deepEqual(await verdicts(page), [
    'Дерево без ошибки: образец', 'Синтаксическое дерево: совпадает', 'Триады: общий список: совпадает',
    'Триады после свёртки: отличается: d', 'Триады без лишних операций: отличается: d', 'Команды: отличается: d']);
  await page.click('#to-parting');
  assert.match(await page.textContent('#status'), /^Этап «fold» расходится с деревом без ошибки на шаге /);
  await page.screenshot({ path: path.join(shots, 'tarvek-fault-run.png') });
  assert.ok(!(await page.evaluate(() => location.hash)).includes('fault'), 'the address never carries a fault');

  // A double click on '-' before '+' flips that cell: the tree parts.
  await page.click('text=Грамматика');
  const [row, column] = await page.$eval('#grammar-matrix', (table) => {
    const heads = [...table.rows[0].cells].map((c) => c.textContent);
    const rows = [...table.rows].map((r) => r.cells[0].textContent);
    return [rows.indexOf('- (бинарный)'), heads.indexOf('+')];
  });
  const cell = page.locator(`#grammar-matrix tr:nth-child(${row + 1}) > :nth-child(${column + 1})`);
  assert.equal(await cell.textContent(), '>');
  await cell.dblclick();
  assert.equal(await cell.textContent(), '<');
  assert.ok(await cell.evaluate((c) => c.classList.contains('flipped')));
  assert.match(await page.title(), /«- \(бинарный\)» на стеке, «\+» на входе$/);
  await page.screenshot({ path: path.join(shots, 'tarvek-fault-matrix.png') });
  await page.click('text=Выполнение');
  await page.click('#run');
  assert.equal((await verdicts(page))[1], 'Синтаксическое дерево: отличается: CompileTest');

  // In English, then off.
  await page.selectOption('#language', 'en');
  assert.match(await page.title(), /^Tarvek - Deliberate fault: a cell of the precedence matrix flipped/);
  await page.selectOption('#language', 'ru');
  await page.click('text=Исходный файл');
  await page.selectOption('#fault', '0');
  assert.equal(await page.title(), 'Tarvek');
  assert.equal(await page.getAttribute('#status', 'data-fault'), '');
  await page.click('text=Грамматика');
  assert.equal(await cell.textContent(), '>');
  await page.close();
});

test('Zindel has the faults of its language', async () => {
  const page = await served.open('#program=zindel');
  const names = await page.$$eval('#fault option', (os) => os.map((o) => o.textContent));
  assert.equal(names.length, 4, 'none, the matrix, folding a variable, a jump past its target');
  await page.close();
});
