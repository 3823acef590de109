// The pictures page: Graphviz for the web lays out the module's DOT of
// the tree (a node a symbol), a control flow (a box a block) and the
// automaton; a click on a node selects it in the tree view, a selection
// elsewhere frames it; a large tree is folded.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { page as served, shots } from './fixture.mjs';

const kSource = 'prog\n  if (InpVar < 0) CompileTest := -1\n  else if (InpVar = 0) CompileTest := 0\n  else CompileTest := 1\nend.\n';

test('the tree, a control flow and the automaton are drawn and linked', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.fill('#source', kSource);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  await page.click('text=Рисунки');
  await page.waitForSelector('#picture-host svg');
  const treeRows = (await page.evaluate(() => window.stagesPage.viewLines('tree'))).length;
  assert.equal(await page.locator('#picture-host g.node').count(), treeRows, 'a node a symbol');
  // A click on node n3 selects it in the tree view.
  await page.locator('#picture-host g.node', { has: page.locator('title', { hasText: /^n3$/ }) }).click();
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('tree')), [3]);
  assert.equal(await page.locator('#picture-host g.node.framed title').textContent(), 'n3');
  await page.screenshot({ path: path.join(shots, 'tarvek-picture-tree.png') });

  await page.selectOption('#picture-kind', '2');
  await page.waitForSelector('#picture-host svg .node title:text-is("n5")', { state: 'attached' });
  assert.equal(await page.locator('#picture-host g.node').count(), 6, 'six blocks after folding');
  await page.locator('#picture-host g.node', { has: page.locator('title', { hasText: /^n2$/ }) }).click();
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('fold')), [4]);
  await page.screenshot({ path: path.join(shots, 'tarvek-picture-flow.png') });
  // Its words follow the page's language.
  await page.selectOption('#language', 'en');
  await page.waitForFunction(() => [...document.querySelectorAll('#picture-host text')].some((t) => t.textContent === 'yes'));
  assert.equal(await page.locator('#picture-kind option:checked').textContent(), 'Control flow: after folding');
  await page.selectOption('#language', 'ru');
  await page.selectOption('#picture-kind', '4');
  await page.waitForFunction(() => document.querySelectorAll('#picture-host g.node').length > 40);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: path.join(shots, 'tarvek-picture-automaton.png') });

  // 3,000 levels of parentheses: folded, and drawn at once.
  await page.selectOption('#picture-kind', '0');
  await page.click('text=Исходный файл');
  await page.fill('#source', `prog\n  CompileTest := ${'('.repeat(3000)}1${')'.repeat(3000)}\nend.\n`);
  await page.click('text=Рисунки');
  await page.waitForFunction(() => document.querySelector('#picture-notice').textContent.startsWith('Дерево велико'));
  await page.waitForSelector('#picture-host svg');
  assert.ok(await page.locator('#picture-host g.node').count() <= 802);
  await page.screenshot({ path: path.join(shots, 'tarvek-picture-folded.png') });
  await page.close();
});
