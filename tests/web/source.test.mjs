// The source on the page as a new user, or a hostile link, meets it: links
// too large or damaged, a large source kept across a reload, a link pasted
// into an open page, marks on the right text whatever the characters, the
// exact bytes compiled, saving after an error, the header, the access
// keys, the icon and a phone's tap targets.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { page as served, root, shots } from './fixture.mjs';

// A source packed as the page packs it into an address.
const packed = (bytes) => zlib.deflateRawSync(bytes, { level: 9 }).toString('base64url');
const example = (name) => new TextDecoder('windows-1251').decode(fs.readFileSync(path.join(root, 'examples', name))).replace(/\r\n?/g, '\n');

async function waitFor(page, predicate, arg) {
  await page.waitForFunction(predicate, arg, { timeout: 20000 });
}

test('a link too large or damaged opens the example and says why, once', async () => {
  const sound = packed(Buffer.from('prog CompileTest := 1 end.'));
  const cases = [
    ['64 MB of blanks', `program=tarvek&source=${packed(Buffer.alloc(64 << 20, 32))}`, /слишком велика/],
    ['100 MB of statements', `program=zindel&source=${packed(Buffer.from('x:=1;'.repeat(20 << 20)))}`, /слишком велика/],
    ['not base64', 'program=tarvek&source=@@@', /повреждена/],
    ['an empty source', 'program=zindel&source=', /повреждена/],
    ['a cut stream', `program=tarvek&source=${sound.slice(0, sound.length >> 1)}`, /повреждена/],
    ['boxes that are no number', 'program=tarvek&boxes=abc', /неверные флажки «abc»/],
    ['an unknown program', 'program=evil', /неизвестная программа «evil»/],
  ];
  for (const [name, hash, note] of cases) {
    const page = await served.open(`#${hash}`);
    await page.waitForSelector('#message:not([hidden])');
    assert.match(await page.textContent('#message-text'), note, name);
    const program = await page.evaluate(() => document.title.toLowerCase());
    assert.equal(await page.inputValue('#source'), example(program === 'zindel' ? 'Zindel.txt' : 'Tarvek1.txt'), name);
    // What could not be read left the address: a reload opens without a note.
    assert.ok(!page.url().includes('source=@') && !page.url().includes('boxes=abc') && !page.url().includes('evil'), name);
    await page.click('#source');  // the source's page answers
    await page.reload();
    await waitFor(page, () => window.stagesPage?.compiles > 0);
    assert.ok(await page.isHidden('#message'), `${name}: again after a reload`);
    await page.close();
  }
});

// Waits until the browser keeps the source typed (a pause after the edit).
async function waitKept(page, length) {
  for (let tries = 0; tries < 100; ++tries) {
    if ((await page.evaluate((p) => window.stagesPage.kept(p), 'zindel'))?.text?.length === length) return;
    await page.waitForTimeout(100);
  }
  assert.fail('the source was not kept');
}

test('a source too large for the address survives a reload, and "Ссылка" says it is not in the link', async () => {
  const page = await served.open('#program=zindel');
  const large = 'a := b;\n'.repeat(140000);
  // As a paste would put it (fill types too slowly for a megabyte).
  await page.evaluate((text) => {
    const source = document.getElementById('source');
    source.value = text;
    source.dispatchEvent(new Event('input'));
  }, large);
  await page.focus('#source');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('x');
  await waitKept(page, large.length + 1);
  assert.ok(!page.url().includes('source='), 'no source in the address');
  await page.reload();
  await waitFor(page, () => window.stagesPage?.compiles > 0);
  assert.equal((await page.evaluate(() => window.stagesPage.sourceText)).length, large.length + 1);
  await page.click('#share');
  assert.match(await page.textContent('#status'), /не передаётся ссылкой/);
  await page.close();
});

test('a link pasted into the open page is followed, and the next keystroke keeps it', async () => {
  const page = await served.open('#program=tarvek');
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  const text = 'a := b or c;\n';
  await page.evaluate((hash) => { location.hash = hash; }, `program=zindel&boxes=0&source=${packed(Buffer.from(text))}`);
  await waitFor(page, (n) => window.stagesPage.compiles > n && document.title === 'Zindel', compiles);
  assert.equal(await page.inputValue('#source'), text);
  assert.equal(await page.isChecked('#box-const'), false);
  await page.focus('#source');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('d := a;');
  await waitFor(page, () => window.stagesPage.viewLines('triads').length === 3);
  assert.equal(await page.inputValue('#source'), `${text}d := a;`);
  await page.close();
});

// Where the mark behind the source stands, against the editor's box.
function markPlace(page) {
  return page.evaluate(() => {
    const mark = document.querySelector('#backdrop mark'), editor = document.getElementById('source');
    const m = mark.getBoundingClientRect(), e = editor.getBoundingClientRect();
    return { text: mark.textContent, inside: m.top >= e.top && m.bottom <= e.bottom, kind: mark.className };
  });
}

test('marks land on their text: characters beyond Windows-1251, pairs of UTF-16 units, a scrolled editor', async () => {
  const page = await served.open('#program=tarvek');
  const lead = '{ 😀😀😀 ё€ } prog CompileTest := InpVar + 1 end.';
  await page.fill('#source', lead);
  await waitFor(page, () => window.stagesPage.viewLines('lexemes').length === 8);
  const plus = (await page.evaluate(() => window.stagesPage.viewLines('lexemes'))).findIndex((l) => l.endsWith('\t+'));
  await page.evaluate((row) => window.stagesPage.select('lexemes', row), plus);
  assert.equal((await markPlace(page)).text, '+');
  // A click at a character of the source selects its lexeme.
  await page.evaluate((at) => {
    const source = document.getElementById('source');
    source.setSelectionRange(at, at);
    source.dispatchEvent(new MouseEvent('click'));
  }, lead.indexOf('+'));
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('lexemes')), [plus]);
  await page.fill('#source', lead.replace('+ 1', '+ # 1'));
  await page.waitForSelector('#message:not([hidden])');
  assert.deepEqual(await markPlace(page), { text: '#', inside: true, kind: 'error' });
  // A constant too large names no lexeme: its digits are marked.
  await page.fill('#source', lead.replace('+ 1', '+ 99999999999'));
  await waitFor(page, () => window.stagesPage.status.includes('99999999999'));
  assert.deepEqual(await markPlace(page), { text: '99999999999', inside: true, kind: 'error' });

  // The mark of a click made on another page, after the editor scrolled.
  const lines = ['prog', '  while (InpVar < 10) do InpVar := InpVar + 1;'];
  for (let i = 0; i < 980; ++i) lines.push(`  x${i} := ${i};`);
  await page.fill('#source', `${lines.join('\n')}\n  CompileTest := InpVar\nend.\n`);
  await waitFor(page, () => !window.stagesPage.status.startsWith('Неверная') && window.stagesPage.viewLines('lexemes').length > 3000);
  await page.focus('#source');
  await page.keyboard.press('Control+End');
  await page.click('.tabs button[data-page=lexemes]');
  const loop = (await page.evaluate(() => window.stagesPage.viewLines('lexemes'))).findIndex((l) => l.endsWith('\twhile'));
  await page.evaluate((row) => window.stagesPage.select('lexemes', row), loop);
  await page.click('.tabs button[data-page=source]');
  assert.deepEqual(await markPlace(page), { text: 'while', inside: true, kind: '' });
  await page.screenshot({ path: path.join(shots, 'source-mark-after-scroll.png') });
  await page.close();
});

test('the page compiles the bytes the batch compiler reads, a NUL included; a file that is no text is asked about', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'source-test-'));
  try {
    const text = 'prog CompileTest := 1 end.\n\n\0 tail\n';
    const file = path.join(work, 'nul.txt');
    fs.writeFileSync(file, text);
    let expected;
    try {
      execFileSync(path.join(root, 'build/bin/tarvek-dump'), [file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (failed) {
      expected = failed.stdout.split('\n').find((l, i, all) => all[i - 1] === '== error');
    }
    assert.match(expected, /в строке 3/);
    const page = await served.open('#program=tarvek');
    await page.fill('#source', text);
    await page.waitForSelector('#message:not([hidden])');
    assert.equal(await page.textContent('#message-text'), expected);

    // Declined, the file is not opened; accepted, it is, NUL and all.
    for (const accept of [false, true]) {
      let asked = '';
      page.once('dialog', (dialog) => {
        asked = dialog.message();
        return accept ? dialog.accept() : dialog.dismiss();
      });
      const chooser = page.waitForEvent('filechooser');
      await page.click('.tabs button[data-page=source]');
      await page.fill('#source', 'prog CompileTest := 2 end.');
      await page.click('#open-file');
      await (await chooser).setFiles(file);
      await waitFor(page, () => true);
      await page.waitForTimeout(300);
      assert.match(asked, /не похож на текст/);
      assert.equal(await page.inputValue('#source'), accept ? text : 'prog CompileTest := 2 end.');
    }
    await page.close();
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('the output program is saved after an error as the last success\'s, and cannot be saved before any', async () => {
  const broken = packed(Buffer.from('prog CompileTest := end.'));
  const page = await served.open(`#program=tarvek&source=${broken}`);
  assert.ok(await page.isDisabled('#save-program'), 'nothing to save yet');
  await page.fill('#source', 'prog CompileTest := 7 end.');
  await waitFor(page, () => !window.stagesPage.status.includes('ошибка'));
  assert.ok(await page.isEnabled('#save-program'));
  await page.fill('#source', 'prog CompileTest := end.');
  await page.waitForSelector('#message:not([hidden])');
  await page.click('#message-close');
  await page.click('.tabs button[data-page=asm]');
  const download = page.waitForEvent('download');
  await page.click('#save-program');
  const saved = fs.readFileSync(await (await download).path(), 'latin1');
  assert.match(saved, /mov/);
  assert.match(await page.textContent('#status'), /последней успешной компиляции/);
  await page.close();
});

test('the header names the file only while the text is still the file\'s; access keys differ; the page has an icon', async () => {
  const page = await served.open('#program=tarvek');
  assert.equal(await page.textContent('#file-name'), 'Tarvek1.txt');
  await page.focus('#source');
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' ');
  assert.equal(await page.textContent('#file-name'), 'Tarvek1.txt (изменён)');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('p');
  assert.equal(await page.textContent('#file-name'), '');
  const keys = await page.$$eval('[accesskey]', (all) => all.map((e) => e.accessKey.toLowerCase()));
  assert.equal(new Set(keys).size, keys.length, `access keys ${keys}`);
  assert.ok(await page.evaluate(async () => (await fetch(document.querySelector('link[rel=icon]').href)).ok));
  await page.close();
});

test('on a phone every button, tab and box is a finger\'s size', async () => {
  const context = await served.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(`${served.server.origin}#program=tarvek`);
  await waitFor(page, () => window.stagesPage?.compiles > 0);
  await page.screenshot({ path: path.join(shots, 'phone-source.png') });
  const small = await page.$$eval('button, label, input', (all) => all
    .filter((e) => e.offsetParent && !e.closest('label'))
    .map((e) => [e.id || e.textContent.trim(), e.getBoundingClientRect()])
    .filter(([, r]) => r.height < 40 || r.width < 40)
    .map(([name, r]) => `${name} ${Math.round(r.width)}×${Math.round(r.height)}`));
  assert.deepEqual(small, []);
  await context.close();
});
