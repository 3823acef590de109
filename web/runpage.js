// The run page: every stage of the last successful compilation run and
// compared with the tree; in Tarvek for the InpVar entered, in Zindel for
// each variable's start value.
import { run } from './core.js';
import { $, showMessage, state } from './state.js';

const kStageCaptions = {
  tree: 'Синтаксическое дерево',
  triads: 'Триады: общий список',
  fold: 'Триады после свёртки',
  same: 'Триады без лишних операций',
  asm: 'Команды',
};

const kIntegerRange = ': нужно целое число от -2147483648 до 2147483647';

function enteredValue(name, text) {
  const value = Number(text.trim());
  if (!/^\s*[-+]?\d+\s*$/.test(text) || value < -2147483648 || value > 2147483647) {
    showMessage(name + kIntegerRange, 'warning');
    return null;
  }
  return value;
}

function cell(row, text, { header = false, marked = false } = {}) {
  const element = document.createElement(header ? 'th' : 'td');
  element.textContent = text;
  if (marked) element.className = 'marked';
  row.append(element);
  return element;
}

export function runStages(clicked = false) {
  const grid = $('run-grid');
  if (state.program === 'tarvek') {
    if (!clicked) {
      // A new compilation empties the grid until the next run.
      if (grid.dataset.empty === String(state.succeeded)) return;
      grid.dataset.empty = String(state.succeeded);
      grid.replaceChildren();
      const head = grid.insertRow();
      for (const text of ['Этап', 'CompileTest', 'Шагов', 'Сверка с деревом']) cell(head, text, { header: true });
      if (state.succeeded) {
        for (const stage of Object.keys(kStageCaptions)) {
          const row = grid.insertRow();
          cell(row, kStageCaptions[stage]);
          for (let i = 0; i < 3; ++i) cell(row, '');
        }
      }
      $('run').disabled = !state.succeeded;
      return;
    }
    const input = enteredValue('InpVar', $('inp-var').value);
    if (input === null || !state.succeeded) return;
    const answer = run(state.core, { InpVar: input });
    delete grid.dataset.empty;
    const names = [...answer.variables];
    for (const r of answer.runs) for (const [name] of r.vars) if (!names.includes(name)) names.push(name);
    grid.replaceChildren();
    const head = grid.insertRow();
    for (const text of ['Этап', 'CompileTest', 'Шагов', 'Сверка с деревом', ...names]) cell(head, text, { header: true });
    for (const r of answer.runs) {
      const row = grid.insertRow();
      cell(row, kStageCaptions[r.stage]);
      cell(row, r.result);
      cell(row, String(r.steps));
      cell(row, r.verdict, { marked: r.marked });
      const cells = names.map(() => cell(row, ''));
      for (const [name, value, differs] of r.vars) {
        const c = cells[names.indexOf(name)];
        c.textContent = String(value);
        if (differs) c.className = 'marked';
      }
    }
    return;
  }
  // Zindel: every variable's start value can be edited; each edit runs the
  // stages again.
  delete grid.dataset.empty;
  grid.replaceChildren();
  const head = grid.insertRow();
  const headers = ['Переменная', 'Начальное значение', 'Дерево', 'Триады', 'После свёртки', 'Без лишних операций'];
  for (const text of headers) cell(head, text, { header: true });
  if (!state.succeeded) {
    $('run-label').textContent = 'Нет успешно скомпилированной программы';
    return;
  }
  const first = run(state.core, {});
  const start = {};
  for (const name of first.variables) if (name in state.startValues) start[name] = state.startValues[name];
  const answer = Object.keys(start).length ? run(state.core, start) : first;
  const rows = new Map();
  for (const name of answer.variables) {
    const row = grid.insertRow();
    cell(row, name);
    const input = document.createElement('input');
    input.value = String(start[name] ?? 0);
    input.addEventListener('change', () => {
      const value = enteredValue(name, input.value);
      if (value === null) return;
      state.startValues[name] = value;
      runStages();
    });
    cell(row, '').append(input);
    rows.set(name, answer.runs.map(() => cell(row, '')));
  }
  answer.runs.forEach((r, s) => {
    for (const [name, value, marked] of r.vars) {
      const cells = rows.get(name);
      if (!cells) continue;
      cells[s].textContent = String(value);
      if (marked) cells[s].className = 'marked';
    }
  });
  $('run-label').textContent = answer.summary;
}
