// The stepping bar of the page: the same steps and words as the dump
// tools' --timeline, every view following the step, the keys, the slider,
// playing, the runs and the first difference; screenshots of stepping in
// both languages.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, root, shots } from './fixture.mjs';

const kSource = 'prog\n  a := 2 + 3;\n  b := InpVar + a;\n  c := InpVar + a;\n  CompileTest := b + c\nend.\n';

// The dump's timeline of the source: [phase, explanation] a step.
function timeline(text, args) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'steps-')), 'steps.txt');
  fs.writeFileSync(file, text.replaceAll('\n', '\r\n'));
  const out = execFileSync(path.join(root, 'build/bin/tarvek-dump'), ['--timeline', file, ...args], { encoding: 'utf8' });
  return out.split('\n').slice(1, -1).map((line) => line.split('\t').slice(1));
}

const line = (page) => page.textContent('#step-line');
const number = (page) => page.inputValue('#step-number');

async function goTo(page, step) {
  await page.fill('#step-number', String(step));
  await page.press('#step-number', 'Enter');
}

test('the bar steps through the compilation and its runs as the dump does', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  const steps = timeline(kSource, []);
  assert.equal(await page.textContent('#step-count'), `из ${steps.length}`, 'a small source is counted at once');
  assert.equal(await number(page), '');

  await page.keyboard.press('F8');
  assert.equal(await number(page), '1');
  assert.ok((await line(page)).endsWith(steps[0][1]));

  // Every phase's first step says what the dump says, and a triad step
  // selects its triad in the view.
  const firsts = new Map();
  steps.forEach(([phase], i) => { if (!firsts.has(phase)) firsts.set(phase, i); });
  for (const [phase, i] of firsts) {
    await goTo(page, i + 1);
    assert.ok((await line(page)).endsWith(steps[i][1]), `${phase}: ${await line(page)}`);
  }
  await goTo(page, firsts.get('fold') + 1);
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('triads')), [0]);
  await goTo(page, firsts.get('parse') + 3);
  assert.equal(await page.textContent('#step-detail'), 'Стек: маркер prog a');
  await page.click('text=Исходный файл');
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-source.png') });
  await page.click('text=Грамматика');
  assert.equal(await page.$eval('#grammar-matrix td.current', (cell) => cell.textContent), '=', 'the matrix cell it read');
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-grammar.png') });

  // Keys and buttons move as the module says.
  await page.keyboard.press('Shift+F8');
  assert.equal(await number(page), String(firsts.get('parse') + 2));
  await page.keyboard.press('Control+F8');
  assert.equal(await number(page), String(firsts.get('triads') + 1));
  await page.click('#step-phase-back');
  assert.equal(await number(page), String(firsts.get('parse') + 1));
  await page.keyboard.press('Alt+End');
  assert.equal(await number(page), String(steps.length));
  await page.click('#step-first');
  assert.equal(await number(page), '1');
  await page.fill('#step-slider', String(firsts.get('same') + 3));
  assert.equal(await number(page), String(firsts.get('same') + 4));
  assert.match(await line(page), /удалена: то же, что триада 2/);
  await page.click('text=Триады');
  await page.screenshot({ path: path.join(shots, 'tarvek-steps.png') });
  // What the step has not made yet is faint: the last four triads of the
  // final list; at the scanner's 40th step, the lexemes after the 14th;
  // at the parser's 5th, every node of the tree but two.
  const faint = (view, wanted) => page.waitForFunction(([v, n]) => document.querySelectorAll(
    `#view-${v} .vrow:not([hidden]).not-made`).length === n, [view, wanted]);
  await faint('same', 4);

  // Playing steps on by itself until paused.
  await page.click('#step-play');
  assert.equal(await page.textContent('#step-play'), 'Пауза');
  await page.waitForFunction((n) => Number(document.querySelector('#step-number').value) > n, firsts.get('same') + 5);
  await page.keyboard.press('F5');
  assert.equal(await page.textContent('#step-play'), 'Пуск');

  await goTo(page, 40);
  await page.click('text=Таблица лексем');
  await faint('lexemes', 12);
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-lexemes.png') });
  await goTo(page, firsts.get('parse') + 5);
  await page.click('text=Синтаксис');
  await page.waitForFunction(() => [...document.querySelectorAll('#view-tree .vrow:not([hidden])')]
    .filter((row) => !row.classList.contains('not-made')).length === 2);
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-tree.png') });

  // A run adds its steps, with the values.
  await page.click('text=Выполнение');
  await page.fill('#inp-var', '4');
  await page.click('#run');
  const withRuns = timeline(kSource, ['4']);
  assert.equal(await page.textContent('#step-count'), `из ${withRuns.length}`);
  const runTree = withRuns.findIndex(([phase]) => phase === 'run tree');
  await goTo(page, runTree + 8);
  assert.ok((await line(page)).endsWith(withRuns[runTree + 7][1]));
  assert.match(await page.textContent('#step-detail'), /CompileTest = 18\*$/);
  await page.click('#to-parting');
  assert.equal(await page.textContent('#status'), 'Все этапы присваивают то же, что дерево');
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-run.png') });

  // In English, the same step in English words.
  await page.selectOption('#language', 'en');
  await goTo(page, firsts.get('fold') + 1);
  assert.match(await line(page), /^folding, 1 of 9: triad 1 folds to the constant 5 and is deleted/);
  assert.equal(await page.getAttribute('#step-forward', 'title'), 'One step forward (F8)');
  await page.click('text=Triads');
  await page.screenshot({ path: path.join(shots, 'tarvek-steps-english.png') });
  await page.selectOption('#language', 'ru');
  await page.close();
});

test('Zindel steps through its runs from the start values', async () => {
  const page = await served.open('#program=zindel');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', 'if a then x := (5 or 2) xor b else x := 5 xor a;\n');
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Выполнение');
  const input = page.locator('#run-grid input').first();
  await input.fill('1');
  await input.press('Enter');
  await page.keyboard.press('Alt+End');
  assert.match(await line(page), /^выполнение без лишних операций/);
  assert.match(await page.textContent('#step-detail'), /^Значения/);
  await page.screenshot({ path: path.join(shots, 'zindel-steps-run.png') });
  await page.close();
});
