// Predicting the next step on the page: the mode's menu, a question before
// a step forward onto a step of the phase chosen, a right and a wrong
// answer, the score, playing stopping at a question, the exercise as a
// link or a file, the same words as the window's.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kSource = 'prog\n  a := InpVar;\n  b := 2 + 5;\n  c := a + b;\n  CompileTest := c\nend.\n';

const line = (page) => page.textContent('#step-line');
const detail = (page) => page.textContent('#step-detail');
const number = (page) => page.inputValue('#step-number');

async function goTo(page, step) {
  await page.fill('#step-number', String(step));
  await page.press('#step-number', 'Enter');
}

test('a question before the step, checked, explained and scored', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  assert.deepEqual(await page.locator('#predict-mode option').allTextContents(), ['Не угадывать', 'Угадывать все шаги',
    'Угадывать: разбор', 'Угадывать: триады', 'Угадывать: свёртка', 'Угадывать: лишние операции', 'Угадывать: команды']);
  await page.selectOption('#predict-mode', '4');
  assert.equal(await page.textContent('#predict-score'), 'Счёт: 0 из 0');

  // The last step before folding, then a step forward: the question.
  const count = Number((await page.textContent('#step-count')).replace(/\D/g, ''));
  await goTo(page, 1);
  await page.click('#step-phase-forward');
  await page.click('#step-phase-forward');
  await page.click('#step-phase-forward');  // the first step of folding, shown: a phase move never asks
  const fold = Number(await number(page));
  assert.match(await line(page), /^свёртка, 1 из /);
  await page.click('#step-forward');
  assert.equal(await number(page), String(fold), 'the step waits for the answer');
  assert.equal(await line(page), `Шаг ${fold + 1}, свёртка. Что будет с триадой 2: + (2, 5)?`);
  assert.equal(await detail(page), 'Выберите ответ');
  const answers = page.locator('#predict-answers button');
  assert.ok(await answers.count() >= 2);
  await page.screenshot({ path: path.join(shots, 'tarvek-predict-question.png') });
  // A wrong answer: the step, the right answer and why.
  await answers.filter({ hasText: 'останется как есть' }).click();
  assert.equal(await number(page), String(fold + 1));
  assert.equal(await detail(page), 'Неверно: правильный ответ — «свернётся в константу 7». ' +
    'триада 2 свёрнута в константу 7 и удалена: её операнды — константы');
  assert.equal(await answers.count(), 0);
  // The next, right; then back and forward: no question again.
  await page.click('#step-forward');
  await page.locator('#predict-answers button', { hasText: 'операнд заменится константой: := (b, 7)' }).click();
  assert.match(await detail(page), /^Верно! триада 3 -> 2: := \(b, 7\)/);
  assert.equal(await page.textContent('#predict-score'), 'Счёт: 1 из 2');
  await page.click('#step-back');
  await page.click('#step-forward');
  assert.equal(await answers.count(), 0);
  assert.equal(await number(page), String(fold + 2));
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: path.join(shots, 'tarvek-predict-answered.png') });

  // Playing stops at the next question, in English (the language compiles
  // again: the steps are new).
  await page.selectOption('#language', 'en');
  await goTo(page, fold + 2);
  await page.click('#step-play');
  await page.waitForFunction(() => document.querySelectorAll('#predict-answers button').length > 0);
  assert.match(await line(page), new RegExp(`^Step ${fold + 3}, folding\\. What becomes of triad 4: `));
  assert.equal(await page.textContent('#step-play'), 'Play', 'playing has stopped');
  assert.equal(await page.textContent('#predict-score'), 'Score: 1 of 2');
  await page.selectOption('#language', 'ru');
  assert.equal(await answers.count(), 0, 'the page compiles again in a new language: the question goes with the steps');
  // The last step: no question on the way.
  await page.click('#step-last');
  assert.equal(await number(page), String(count));
  assert.equal(await answers.count(), 0);
  await page.close();
});

test('an exercise is a link or a file: its phases come with it', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.selectOption('#predict-mode', '2');
  await page.click('#share');
  // The link is made after the source is packed, which takes its time.
  await page.waitForFunction(() => location.hash.includes('boxes='));
  const link = await page.evaluate(() => location.hash);
  assert.match(link, /predict=parse/);
  await page.close();

  const other = await served.open(link.replace('predict=parse', 'predict=parse%2Cfold'));
  await other.waitForFunction(() => document.querySelector('#predict-mode option:checked')?.textContent === 'Угадывать: упражнение');
  await other.press('#step-number', 'F8');
  assert.match(await other.textContent('#step-line'), /^сканер, 1 из /, 'the scanner is not asked');
  await other.close();

  // A file whose first line is an exercise's sets the mode and the boxes.
  const opened = await served.open('#program=tarvek');
  const before = await opened.evaluate(() => window.stagesPage.compiles);
  const chooser = opened.waitForEvent('filechooser');
  await opened.click('#open-file');
  await (await chooser).setFiles({ name: 'exercise.txt', mimeType: 'text/plain',
    buffer: Buffer.from(`{ exercise: predict=same; options=delete-c }\r\n${kSource.replaceAll('\n', '\r\n')}`) });
  await opened.waitForFunction((n) => window.stagesPage.compiles > n, before);
  assert.equal(await opened.locator('#predict-mode option:checked').textContent(), 'Угадывать: лишние операции');
  assert.deepEqual([await opened.isChecked('#box-const'), await opened.isChecked('#box-same'), await opened.isChecked('#box-asm')],
    [true, false, false]);
  assert.equal(await opened.textContent('#status'), 'Компиляция успешно выполнена!', 'the exercise compiles as the source it is');
  await opened.close();

  const bad = await served.open('#program=zindel&predict=asm');
  await bad.waitForSelector('#message:not([hidden])');
  assert.match(await bad.textContent('#message-text'), /неизвестные этапы для угадывания: «asm»/);
  assert.equal(await bad.locator('#predict-mode').inputValue(), '0');
  await bad.close();
});
