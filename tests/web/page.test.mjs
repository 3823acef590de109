// The web page in the system's headless Chromium: every example and golden
// source of both languages gives, view for view, the text the dump tools
// print; the views follow an edit; the links, the runs, a shared link, a
// file opened and the program saved work; screenshots of every page go to
// build/screenshots/web/.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { page as served, root, shots } from './fixture.mjs';

// The sections of a text dump: {lexemes: [...], tree: [...], ...}.
function dump(program, file, flags = []) {
  let text;
  try {
    text = execFileSync(path.join(root, `build/bin/${program}-dump`), [...flags, file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (failed) {
    text = failed.stdout;
  }
  const sections = {};
  let current = null;
  for (const line of text.split('\n').slice(0, -1)) {
    if (line.startsWith('== ')) sections[current = line.slice(3)] = [];
    else sections[current].push(line);
  }
  return sections;
}

// What the views should show for a dump.
function expectedViews(sections) {
  const views = {
    lexemes: (sections.lexemes ?? []).map((l) => l.split('\t').slice(0, 3).join('\t')),
    tree: (sections.tree ?? []).map((l) => l.replace(/ \[rule \d+\]$/, '')),
    triads: sections.triads ?? [],
    fold: sections.fold ?? [],
    same: sections.same ?? [],
    asm: sections.asm ?? [],
  };
  return views;
}

async function viewsOf(page) {
  return page.evaluate(() => Object.fromEntries(['lexemes', 'tree', 'triads', 'fold', 'same', 'asm']
    .map((view) => [view, window.stagesPage.viewLines(view)])));
}

// Opens the file through the page's file picker and waits for its compilation.
async function openThroughPicker(page, file) {
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  const chooser = page.waitForEvent('filechooser');
  await page.click('#open-file');
  await (await chooser).setFiles(file);
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
}

async function setBoxes(page, flags) {
  for (const [box, flag] of [['#box-const', '--keep-const'], ['#box-same', '--keep-same'], ['#box-asm', '--no-opt-asm']]) {
    if (!(await page.isVisible(box))) continue;
    await page.setChecked(box, !flags.includes(flag));
  }
}

const kExamples = { tarvek: 'examples/Tarvek1.txt', zindel: 'examples/Zindel.txt' };

// The dump's options that a source's .opt file beside it gives.
function optionsOf(file) {
  const options = file.replace(/\.txt$/, '.opt');
  return fs.existsSync(options) ? fs.readFileSync(options, 'utf8').trim().split(/\s+/) : [];
}

const sources = {
  tarvek: [...['Tarvek1.txt', 'fold.txt', 'loop.txt', 'nested_if.txt', 'repeated.txt'].map((f) => `examples/${f}`),
    ...fs.readdirSync(path.join(root, 'tests/golden/a')).filter((f) => f.endsWith('.txt')).map((f) => `tests/golden/a/${f}`)],
  zindel: ['examples/Zindel.txt', ...fs.readdirSync(path.join(root, 'examples/b')).map((f) => `examples/b/${f}`),
    ...fs.readdirSync(path.join(root, 'tests/golden/b')).filter((f) => f.endsWith('.txt')).map((f) => `tests/golden/b/${f}`)],
};

describe('every view shows what the dump prints', () => {
  for (const program of ['tarvek', 'zindel']) {
    test(program, async () => {
      const page = await served.open(`#program=${program}`);
      // After an error the triads and the commands stay the last success's.
      let shown = path.join(root, kExamples[program]), shownFlags = [];
      let lastGood = expectedViews(dump(program, shown));
      for (const relative of sources[program]) {
        const file = path.join(root, relative);
        const flags = optionsOf(file);
        // New check boxes compile the source shown again.
        await setBoxes(page, flags);
        if (flags.join() !== shownFlags.join()) {
          const again = dump(program, shown, flags);
          if (!again.error) lastGood = expectedViews(again);
        }
        await openThroughPicker(page, file);
        [shown, shownFlags] = [file, flags];
        const sections = dump(program, file, flags);
        const expected = expectedViews(sections);
        if (sections.error) for (const view of ['triads', 'fold', 'same', 'asm']) expected[view] = lastGood[view];
        else lastGood = expected;
        assert.deepEqual(await viewsOf(page), expected, relative);
        const status = await page.evaluate(() => window.stagesPage.viewLines('status')[0]);
        const notices = await page.$$eval('.stale-notice', (all) => all.map((n) => !n.hidden));
        if (sections.error) {
          // The status line adds why after a dash; the message is the dump's.
          assert.ok(status === sections.error[0] || status.startsWith(`${sections.error[0]} — `), `${relative}: ${status}`);
          assert.equal(await page.textContent('#message-text'), sections.error[0], relative);
          assert.ok(notices.every(Boolean), `${relative}: the later pages say they are the last success's`);
        } else {
          assert.match(status, /^Компиляция успешно выполнена/, relative);
          assert.ok(!notices.some(Boolean), relative);
        }
      }
      await page.close();
    });
  }
});

// What the page shows selected after stagesPage.select, in the lines of
// the dump tools' --select.
function selectionScript() {
  return ({ clicks, commands }) => clicks.map(([view, row]) => {
    // The commands view lists earlier programs before the newest.
    const answer = window.stagesPage.select(view, view === 'asm' ? row + window.stagesPage.commandsFrom : row);
    const lines = ['lexemes', 'tree', 'triads', 'fold', 'same', ...(commands ? ['asm'] : [])]
      .map((v) => `${v}\t${window.stagesPage.selectedRows(v).join(',')}`);
    lines.push(answer.span ? `source\t${answer.span[0]}\t${answer.span[1]}` : 'source\t-1\t0');
    lines.push(`note\t${answer.note}`);
    if (answer.note) lines.push(`status\t${window.stagesPage.status}`);
    return lines;
  });
}

// The table of clicks (tests/selection/cases.txt) that the dump tools and
// the windows' models answer: clicked in order, on one page per source.
function selectionCases() {
  const cases = [];
  let current = null, part = null;
  for (const line of fs.readFileSync(path.join(root, 'tests/selection/cases.txt'), 'utf8').split('\n')) {
    if (line.startsWith('== ')) {
      const [program, click] = line.slice(3).split(' ');
      cases.push(current = { program, click, source: [], answer: [] });
      part = 'source';
    } else if (!current || (part === 'source' && line.startsWith('#'))) {
      continue;
    } else if (part === 'source' && line === '--') {
      part = 'answer';
    } else if (part === 'source') {
      current.source.push(line);
    } else if (line) {
      current.answer.push(line);
    }
  }
  return cases;
}

test('a click selects in every view what the table of clicks says', async () => {
  for (const program of ['tarvek', 'zindel']) {
    const page = await served.open(`#program=${program}`);
    let loaded = null;
    for (const c of selectionCases().filter((c) => c.program === program)) {
      const text = c.source.join('\n') + '\n';
      if (text !== loaded) {
        const compiles = await page.evaluate(() => window.stagesPage.compiles);
        await page.fill('#source', text);
        await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
        loaded = text;
      }
      const [view, row] = c.click.split(':');
      const [lines] = await page.evaluate(selectionScript(), { clicks: [[view, Number(row)]], commands: program === 'tarvek' });
      const note = c.answer.find((l) => l.startsWith('note\t')).slice(5);
      assert.deepEqual(lines, [...c.answer, ...(note ? [`status\t${note}`] : [])], `${program} ${c.click}`);
    }
    await page.click('text=Триады');
    await page.screenshot({ path: path.join(shots, `${program}-clicks.png`) });
    await page.close();
  }
});

test('every row of every golden source selects what --select says', async () => {
  for (const program of ['tarvek', 'zindel']) {
    const page = await served.open(`#program=${program}`);
    for (const relative of sources[program]) {
      const file = path.join(root, relative);
      const flags = optionsOf(file);
      await setBoxes(page, flags);
      await openThroughPicker(page, file);
      let text;
      try {
        text = execFileSync(path.join(root, `build/bin/${program}-dump`), [...flags, '--select', 'all', file],
          { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
      } catch (failed) {
        text = failed.stdout;
      }
      const clicks = [], expected = [];
      for (const line of text.split('\n').slice(0, -1)) {
        if (line.startsWith('== ')) {
          const [view, row] = line.slice(3).split(':');
          clicks.push([view, Number(row)]);
          expected.push([]);
        } else {
          expected[expected.length - 1].push(line);
        }
      }
      // The page adds the status line after a note; --select has none.
      const got = (await page.evaluate(selectionScript(), { clicks, commands: program === 'tarvek' }))
        .map((lines) => lines.filter((l) => !l.startsWith('status\t')));
      for (let i = 0; i < clicks.length; ++i) assert.deepEqual(got[i], expected[i], `${relative} ${clicks[i].join(':')}`);
    }
    await page.close();
  }
});

test('the trace and grammar pages show and link what the window does', async () => {
  const page = await served.open('#program=tarvek');
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.click('text=Трассировка');
  const sections = dump('tarvek', path.join(root, 'examples/Tarvek1.txt'), ['--trace']);
  const lines = await page.evaluate(() => ['scan', 'parse'].map((v) => window.stagesPage.viewLines(v)));
  assert.deepEqual(lines, [sections['scan trace'], sections['parse trace']]);
  // Saved, every line as the module makes it, not only those drawn.
  await page.click('#view-parse .vlist', { button: 'right' });
  const download = page.waitForEvent('download');
  await page.click('#view-menu button:text-is("Сохранить как текст (UTF-8)...")');
  const saved = fs.readFileSync(await (await download).path()).toString('utf8');
  assert.equal(saved, sections['parse trace'].map((l) => l + '\r\n').join(''));
  // The first reduction: the node it made, and the matrix cell it read.
  const step = lines[1].findIndex((l) => l.includes('reduce'));
  const answer = await page.evaluate((row) => window.stagesPage.select('parse', row), step);
  assert.equal(answer.rows.tree.length, 1);
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('tree')), answer.rows.tree);
  assert.ok(answer.matrix, 'a cell of the matrix');
  // A tree node marks the step that made it.
  await page.evaluate((node) => window.stagesPage.select('tree', node), answer.rows.tree[0]);
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('parse')), [step]);
  await page.evaluate((row) => window.stagesPage.select('parse', row), step);
  await page.screenshot({ path: path.join(shots, 'tarvek-trace.png') });
  await page.click('text=Грамматика');
  assert.equal(await page.locator('#grammar-matrix td.current').count(), 1);
  await page.screenshot({ path: path.join(shots, 'tarvek-grammar.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(shots, 'tarvek-grammar-phone.png') });
  await page.click('text=Трассировка');
  await page.screenshot({ path: path.join(shots, 'tarvek-trace-phone.png') });
  await page.close();
});

test('the commands view keeps earlier programs, the newest marked and linked', async () => {
  const page = await served.open('#program=tarvek');
  const first = await page.evaluate(() => window.stagesPage.viewLines('asm'));
  await page.fill('#source', 'prog\n  CompileTest := InpVar + 1\nend.\n');
  await page.waitForFunction(() => window.stagesPage.viewLines('same').length === 3);
  const all = await page.evaluate(() => window.stagesPage.viewLines('commands'));
  const newest = await page.evaluate(() => window.stagesPage.viewLines('asm'));
  assert.deepEqual(all, [...first, ...newest], 'the example\'s program, then the new one');
  // A line of the newest program selects its triad; one of the earlier, itself.
  const line = newest.findIndex((l) => l.includes('{ 1:'));
  await page.evaluate((row) => window.stagesPage.select('asm', row), first.length + line);
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('same')), [0]);
  const earlier = await page.evaluate(() => window.stagesPage.select('asm', 10));
  assert.deepEqual(earlier.rows.asm, [10]);
  assert.deepEqual(earlier.rows.same, []);
  await page.click('text=Команды');
  await page.waitForSelector('#view-asm .vrow.program-start:not([hidden])');
  await page.screenshot({ path: path.join(shots, 'tarvek-commands-history.png') });
  await page.close();
});

test('F12 and Ctrl+click follow a triad\'s operand ^n', async () => {
  const page = await served.open('#program=zindel');
  await page.click('text=Триады');
  // "1: if (a, ^7)" names triad 7.
  await page.click('#view-triads .vrow[data-index="0"]');
  await page.keyboard.press('F12');
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('triads')), [6]);
  // "8: and (^7, a)" names it too.
  await page.click('#view-triads .vrow[data-index="7"]', { modifiers: ['Control'] });
  assert.deepEqual(await page.evaluate(() => window.stagesPage.selectedRows('triads')), [6]);
  await page.close();
});

test('rows are copied and views saved as the window\'s menus do', async () => {
  const page = await served.open('#program=tarvek');
  await page.click('text=Таблица лексем');
  await page.click('#view-lexemes .vrow[data-index="13"]');
  await page.keyboard.press('Control+c');
  assert.equal(await page.evaluate(() => window.stagesPage.copied), '14\tПеременная\tInpVar\n');
  const saved = async (list, entry) => {
    await page.click(`${list} .vlist`, { button: 'right' });
    const download = page.waitForEvent('download');
    await page.click(`#view-menu button:text-is("${entry}")`);
    return fs.readFileSync(await (await download).path());
  };
  const csv = (await saved('#view-lexemes', 'Сохранить как CSV...')).toString('utf8');
  assert.ok(csv.startsWith('№ п/п,Лексема,Значение\r\n1,Ключевое слово,prog\r\n'), csv.slice(0, 80));
  await page.click('text=Триады');
  const triads = dump('tarvek', path.join(root, 'examples/Tarvek1.txt')).triads.map((l) => l.replace(/ \*$/, ''));
  const text = await saved('#view-triads', 'Сохранить как текст (Windows-1251, CR LF)...');
  assert.equal(text.toString('latin1'), triads.map((l) => l + '\r\n').join(''));
  await page.close();
});

test('the views follow an edit, and an error is shown where it is', async () => {
  const page = await served.open('#program=tarvek');
  const before = await viewsOf(page);
  const compiles = await page.evaluate(() => window.stagesPage.compiles);
  await page.click('#source');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('\n{ a comment }');
  await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
  assert.deepEqual(await viewsOf(page), before, 'a comment changes no view');

  await page.fill('#source', 'prog\n  CompileTest := InpVar + 2 + 3\nend.\n');
  await page.waitForFunction(() => window.stagesPage.viewLines('same').some((l) => l.includes('+ (InpVar, 2)')));
  await page.fill('#source', 'prog\n  CompileTest := InpVar # 2\nend.\n');
  await page.waitForSelector('#message:not([hidden])');
  assert.equal(await page.textContent('#message-text'), 'Неверная лексема "Недопустимая лексема" в строке 2!');
  assert.match(await page.textContent('#backdrop mark.error'), /^#/);
  // Beside the error's line, the status line's reason.
  const reason = await page.textContent('#backdrop .note');
  assert.ok(reason && (await page.textContent('#status')).endsWith(` — ${reason}`), reason);
  await page.screenshot({ path: path.join(shots, 'tarvek-error.png') });
  // The triads stay the last success's, and the page says so.
  await page.click('#message-close');
  await page.click('text=Триады');
  assert.ok(await page.isVisible('[data-page=triads] .stale-notice'));
  assert.ok((await viewsOf(page)).same.some((l) => l.includes('+ (InpVar, 2)')));
  await page.screenshot({ path: path.join(shots, 'tarvek-stale.png') });
  // Drawn or copied, they name the last success's variables, not those of
  // the text that does not compile.
  await page.click('text=Исходный файл');
  await page.fill('#source', 'prog\n  a := InpVar + 2;\n  CompileTest := a\nend.\n');
  await page.waitForFunction(() => window.stagesPage.viewLines('same').includes('2:\t:= (a, ^1)'));
  await page.fill('#source', 'prog\n  zz := 1 # 2\nend.\n');
  await page.waitForSelector('#message:not([hidden])');
  await page.click('#message-close');
  await page.click('text=Триады');
  assert.ok((await viewsOf(page)).same.includes('2:\t:= (a, ^1)'));
  await page.click('#view-same .vrow[data-index="1"]');
  await page.screenshot({ path: path.join(shots, 'tarvek-stale-selected.png') });
  await page.keyboard.press('Control+c');
  assert.equal(await page.evaluate(() => window.stagesPage.copied), '2:\t:= (a, ^1)\n');
  await page.setViewportSize({ width: 1600, height: 1000 });
  await page.screenshot({ path: path.join(shots, 'tarvek-stale-selected-large.png') });
  await page.click('text=Команды');
  await page.screenshot({ path: path.join(shots, 'tarvek-stale-selected-commands.png') });
  await page.close();
});

test('a click in one view selects what is linked to it in the others', async () => {
  const page = await served.open('#program=tarvek');
  const { lexemes, same, asm } = await viewsOf(page);
  // The first "+" of the source: its lexeme, node and triads.
  const plus = lexemes.findIndex((l) => l.endsWith('\t+'));
  await page.click('text=Таблица лексем');
  await page.click(`#view-lexemes .vrow[data-index="${plus}"]`);
  const selected = await page.evaluate(() => ['tree', 'triads', 'same', 'asm'].map((v) => window.stagesPage.selectedRows(v)));
  assert.equal(selected[0].length, 1, 'the lexeme\'s node');
  assert.ok(selected[1].length >= 1, 'its triads');
  assert.match(await page.textContent('#backdrop mark'), /^\+$/);
  await page.screenshot({ path: path.join(shots, 'tarvek-lexemes.png') });

  // A triad of the last list: its commands.
  await page.click('text=Триады');
  const triad = same.findIndex((l) => / \+ \(/.test(l.replace('\t', ' ')));
  await page.click(`#view-same .vrow[data-index="${triad}"]`);
  const commands = await page.evaluate(() => window.stagesPage.selectedRows('asm'));
  assert.ok(commands.length >= 1, 'the triad\'s commands');
  assert.ok(commands.every((line) => asm[line] !== undefined));
  await page.screenshot({ path: path.join(shots, 'tarvek-triads.png') });
  await page.click('text=Команды');
  await page.screenshot({ path: path.join(shots, 'tarvek-asm.png') });
  await page.click('text=Синтаксис');
  await page.screenshot({ path: path.join(shots, 'tarvek-tree.png') });
  await page.click('text=Исходный файл');
  await page.screenshot({ path: path.join(shots, 'tarvek-source.png') });
  await page.close();
});

test('every stage runs and agrees with the tree', async () => {
  const page = await served.open('#program=tarvek');
  await page.click('text=Выполнение');
  await page.fill('#inp-var', '7');
  await page.click('#run');
  const rows = await page.$$eval('#run-grid tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.deepEqual(rows[0].slice(0, 4), ['Этап', 'CompileTest', 'Шагов', 'Сверка с деревом']);
  assert.deepEqual(rows.slice(1).map((r) => r[0]),
    ['Синтаксическое дерево', 'Триады: общий список', 'Триады после свёртки', 'Триады без лишних операций', 'Команды']);
  assert.deepEqual(rows.slice(1).map((r) => r[3]), ['образец', 'совпадает', 'совпадает', 'совпадает', 'совпадает']);
  assert.equal(new Set(rows.slice(1).map((r) => r[1])).size, 1, 'one value of CompileTest');
  await page.screenshot({ path: path.join(shots, 'tarvek-run.png') });
  await page.fill('#inp-var', 'x');
  await page.click('#run');
  assert.equal(await page.textContent('#message-text'), 'InpVar: нужно целое число от -2147483648 до 2147483647');

  await page.click('text=Исходный файл');
  await page.setChecked('#box-same', false);
  const tarvekSource = await page.inputValue('#source');
  await page.click('[data-program=zindel]');
  // Zindel's message of success has no "!".
  await page.waitForFunction(() => window.stagesPage.viewLines('status')[0] === 'Компиляция успешно выполнена');
  assert.equal(await page.isChecked('#box-same'), true, 'Zindel has its own check boxes');
  await page.click('text=Выполнение');
  assert.equal(await page.textContent('#run-label'), 'Все этапы дают те же значения, что и дерево');
  const input = page.locator('#run-grid input').first();
  await input.fill('1');
  await input.press('Enter');
  await page.waitForFunction(() => document.querySelector('#run-grid input')?.value === '1');
  assert.equal(await page.textContent('#run-label'), 'Все этапы дают те же значения, что и дерево');
  await page.screenshot({ path: path.join(shots, 'zindel-run.png') });
  for (const [tab, name] of [['Исходный файл', 'source'], ['Таблица лексем', 'lexemes'], ['Синтаксис', 'tree'], ['Триады', 'triads']]) {
    await page.click(`text=${tab}`);
    await page.screenshot({ path: path.join(shots, `zindel-${name}.png`) });
  }
  await page.click('[data-program=tarvek]');
  await page.waitForFunction(() => window.stagesPage.viewLines('status')[0] === 'Компиляция успешно выполнена!');
  await page.click('text=Исходный файл');
  assert.equal(await page.inputValue('#source'), tarvekSource, 'Tarvek keeps its source');
  assert.equal(await page.isChecked('#box-same'), false, 'and its check boxes');
  await page.close();
});

test('every page at a large size, with a selection', async () => {
  for (const program of ['tarvek', 'zindel']) {
    const page = await served.open(`#program=${program}`);
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.click('text=Триады');
    await page.click('#view-same .vrow[data-index="2"]');
    const tabs = await page.$$eval('#tabs button', (buttons) => buttons.map((b) => b.textContent));
    for (const [i, tab] of tabs.entries()) {
      await page.click(`#tabs button:nth-child(${i + 1})`);
      await page.screenshot({ path: path.join(shots, `${program}-large-${i}.png`) });
    }
    await page.close();
  }
});

test('a tree ten thousand levels deep stays on the screen', async () => {
  const page = await served.open('#program=zindel');
  await page.fill('#source', `x := ${'('.repeat(10000)}a${')'.repeat(10000)};\n`);
  await page.waitForFunction(() => window.stagesPage.viewLines('tree').length > 20000);
  await page.click('text=Синтаксис');
  await page.evaluate(() => { document.querySelector('#view-tree .vlist').scrollTop = 18 * 15000; });
  await page.waitForFunction(() => [...document.querySelectorAll('#view-tree .vrow:not([hidden])')]
    .some((row) => /^.\[level \d+\] /.test(row.textContent)));
  const indents = await page.$$eval('#view-tree .vrow:not([hidden])', (rows) => rows.map((r) => parseInt(r.style.paddingLeft, 10)));
  assert.ok(Math.max(...indents) <= 24 * 16 + 4);
  await page.screenshot({ path: path.join(shots, 'zindel-deep-tree.png') });
  await page.close();
});

test('the triads are marked with what each pass did, as in the window', async () => {
  // The folded and the repeated triads kept in their lists.
  const page = await served.open('#program=zindel&boxes=0');
  await page.fill('#source', 'x := (5 or 2) and ((a or b) xor (a or b));');
  await page.waitForFunction(() => window.stagesPage.viewMarks('same').length === 7);
  const marks = await page.evaluate(() => ['triads', 'fold', 'same'].map((v) => window.stagesPage.viewMarks(v)));
  assert.deepEqual(marks, ['FKRKKKK', 'FKKKCKK', 'KKRCKKK']);
  await page.close();
});

test('a link shares the program and its check boxes', async () => {
  const page = await served.open('#program=zindel');
  await page.fill('#source', 'a := b or (c and 1);\n');
  await page.setChecked('#box-same', false);
  await page.click('#share');
  await page.waitForFunction(() => location.hash.includes('source='));
  const address = page.url();
  const views = await viewsOf(page);
  const other = await served.open(address.slice(address.indexOf('#')));
  assert.equal(await other.inputValue('#source'), 'a := b or (c and 1);\n');
  assert.equal(await other.isChecked('#box-same'), false);
  assert.deepEqual(await viewsOf(other), views);
  await page.close();
  await other.close();
});

test('the output program saves as the batch compiler writes it', async () => {
  const work = fs.mkdtempSync(path.join(root, 'build/web-test-'));
  try {
    const file = path.join(work, 'loop.txt');
    fs.copyFileSync(path.join(root, 'examples/loop.txt'), file);
    execFileSync(path.join(root, 'build/bin/tarvek'), [file], { stdio: 'ignore' });
    const page = await served.open('#program=tarvek');
    await openThroughPicker(page, file);
    await page.click('text=Команды');
    const download = page.waitForEvent('download');
    await page.click('#save-program');
    const saved = await download;
    assert.equal(saved.suggestedFilename(), 'loop.asm');
    const bytes = fs.readFileSync(await saved.path());
    assert.deepEqual(bytes, fs.readFileSync(path.join(work, 'loop.asm')));
    await page.close();
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('a file dropped on the page opens, in Windows-1251 or in UTF-8', async () => {
  const page = await served.open('#program=zindel');
  for (const [name, bytes] of [['cp1251.txt', [...Buffer.from('x := a; { ', 'latin1'), 0xEA, 0xEE, 0xEC, ...Buffer.from(' }', 'latin1')]],
    ['utf8.txt', [...Buffer.from('x := a; { ком }', 'utf8')]]]) {
    const compiles = await page.evaluate(() => window.stagesPage.compiles);
    await page.evaluate(([file, data]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], file));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [name, bytes]);
    await page.waitForFunction((n) => window.stagesPage.compiles > n, compiles);
    assert.equal(await page.inputValue('#source'), 'x := a; { ком }', name);
    assert.equal(await page.textContent('#file-name'), name);
    assert.deepEqual(await page.evaluate(() => window.stagesPage.viewLines('same')), ['1:\t:= (x, a)', '2:\tnop (0, 0)']);
  }
  await page.close();
});
