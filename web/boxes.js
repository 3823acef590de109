// The check boxes, by the names the core gives their bits (core.layout).
import { $, state } from './state.js';

const kBoxIds = { deleteConst: 'box-const', deleteSame: 'box-same', optimizeAsm: 'box-asm' };

export function checkedBoxes() {
  return Object.fromEntries(Object.entries(kBoxIds).map(([name, id]) => [name, $(id).checked]));
}

// The boxes as the address's number: the core's bits of those checked.
export function boxesValue() {
  let value = 0;
  for (const [name, bit] of Object.entries(state.core.layout.boxes)) if ($(kBoxIds[name]).checked) value |= bit;
  return value;
}

export function setBoxesValue(value) {
  for (const [name, bit] of Object.entries(state.core.layout.boxes)) $(kBoxIds[name]).checked = Boolean(value & bit);
}

// Every bit a box may have.
export function allBoxes() {
  return Object.values(state.core.layout.boxes).reduce((all, bit) => all | bit, 0);
}

export function boxesValueOf(names) {
  return names.reduce((value, name) => value | state.core.layout.boxes[name], 0);
}

export function onBoxChange(handler) {
  for (const id of Object.values(kBoxIds)) $(id).addEventListener('change', handler);
}
