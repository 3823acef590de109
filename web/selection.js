// A click in any view or in the source, and what it selects: the module
// answers (core.js select, show/StageSelection.h), and this only draws the
// answer: the rows of every view, the mark in the source, and the note in
// the status line. Each answer replaces the whole last one.
import { operandTarget, select } from './core.js';
import { framePicture } from './pictures.js';
import { byteOf, charOf, markSource, revealSource } from './source.js';
import { kLists, treeView } from './stageviews.js';
import { $, setText, state } from './state.js';
import { followClick } from './tracepages.js';

export function showSelection(selection) {
  state.selection = selection;
  for (const [view, list] of Object.entries(kLists)) {
    const rows = selection.rows[view] ?? [];
    if (view === 'tree') treeView.select(rows);
    else list.select(rows, true, selection.current[view]);
  }
  if (selection.span) {
    const start = charOf(selection.span[0]);
    const end = charOf(selection.span[0] + selection.span[1]);
    markSource(start, end);
    revealSource(start);
  } else if (!state.stages?.error) {
    markSource(-1, -1);
  }
  // A note stands in the status line until a click says nothing more.
  setText($('status'), selection.note || state.stages?.status || '');
  framePicture();
}

// A new compilation: nothing selected, the status line its own.
export function clearSelection() {
  state.selection = null;
}

// A click on row of view ('lexemes', 'tree', 'triads', 'fold', 'same',
// 'asm'): what the test hooks call too.
export function clickRow(view, row) {
  if (!state.core || !state.stages) return null;
  const selection = select(state.core, view, row);
  showSelection(selection);
  followClick(view, row);
  return selection;
}

// A click at a character of the source.
export function clickSource(offset) {
  if (!state.core || !state.stages) return;
  showSelection(select(state.core, 'source', byteOf(offset)));
  followClick('source', offset);
}

// F12 or Ctrl+click on a triad: the triad its operand ^n names.
export function followOperand(view, row) {
  if (!state.core || !state.stages) return;
  const target = operandTarget(state.core, view, row);
  if (target >= 0) clickRow(view, target);
}
