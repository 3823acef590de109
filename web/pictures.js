// The pictures page: the module makes the DOT of the tree, a control flow
// or the scanner's automaton and says what a click on a node selects
// (show/Pictures.h); Graphviz built for the web (graphviz.js, from npm)
// lays it out here as SVG. A click on a node selects it on every page, a
// selection elsewhere frames its node; Ctrl and the wheel zoom; the drawing
// saves as SVG or PNG.
import { picture, pictureClick, pictureKinds, pictureNode } from './core.js';
import { download } from './files.js';
import { activePage } from './pages.js';
import { clickRow } from './selection.js';
import { $, setText, state } from './state.js';

let graphviz = null;
let kind = 0, from = 0, file = 'picture', zoom = 1, drawnFor = '';

function layout() {
  graphviz ??= import('./graphviz.js').then((module) => module.instance());
  return graphviz;
}

// What was drawn is drawn again when next shown (a new compilation, a new
// language); the menu speaks the language now.
export function forgetPicture() {
  drawnFor = '';
  if (!state.core) return;
  const choice = $('picture-kind');
  choice.replaceChildren(...pictureKinds(state.core).map((text, i) => new Option(text, String(i))));
  choice.value = String(kind);
}

export async function showPicture() {
  if (!state.core) return;
  const key = `${state.program}:${state.compiles}:${kind}:${from}`;
  if (drawnFor === key) return;
  drawnFor = key;
  if (!$('picture-kind').options.length) forgetPicture();
  drawnFor = key;
  const answer = picture(state.core, kind, from);
  setText($('picture-notice'), answer.notice);
  file = answer.file;
  const host = $('picture-host');
  if (!answer.dot) {
    host.replaceChildren();
    return;
  }
  const viz = await layout();
  if (drawnFor !== key) return;
  const svg = viz.renderSVGElement(answer.dot);
  host.replaceChildren(svg);
  // A large drawing starts smaller, as far as it stays legible.
  const width = svg.width.baseVal.value, height = svg.height.baseVal.value;
  zoom = Math.min(1, Math.max(0.4, Math.min(host.clientWidth / width, host.clientHeight / height)));
  applyZoom();
  framePicture();
}

function applyZoom() {
  const svg = $('picture-host').querySelector('svg');
  if (!svg) return;
  svg.style.width = `${svg.width.baseVal.value * zoom}px`;
  svg.style.height = `${svg.height.baseVal.value * zoom}px`;
}

function frame(name) {
  for (const node of $('picture-host').querySelectorAll('g.node')) {
    const framed = node.querySelector('title')?.textContent === name;
    node.classList.toggle('framed', framed);
    if (framed) node.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
}

// After a selection on another page: its node in the picture.
export function framePicture() {
  if (activePage() === 'pictures' && state.core && drawnFor) frame(pictureNode(state.core));
}

function clicked(event) {
  const name = event.target.closest('g.node')?.querySelector('title')?.textContent;
  if (!name || !state.core) return;
  const answer = pictureClick(state.core, name);
  if (answer.view >= 0) clickRow(state.core.layout.views[answer.view].name, answer.row);
  if (answer.redraw) {
    from = answer.from;
    showPicture().then(() => frame(answer.node));
  } else {
    frame(answer.node);
  }
}

async function savePng() {
  const svg = $('picture-host').querySelector('svg');
  if (!svg) return;
  const image = new Image();
  image.src = URL.createObjectURL(new Blob([new XMLSerializer().serializeToString(svg)], { type: 'image/svg+xml' }));
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = svg.width.baseVal.value * 2;
  canvas.height = svg.height.baseVal.value * 2;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  URL.revokeObjectURL(image.src);
  const blob = await new Promise((done) => canvas.toBlob(done, 'image/png'));
  download(`${file}.png`, new Uint8Array(await blob.arrayBuffer()));
}

export function bindPictures() {
  $('picture-kind').addEventListener('change', () => {
    kind = Number($('picture-kind').value);
    from = 0;
    showPicture();
  });
  const host = $('picture-host');
  host.addEventListener('click', clicked);
  host.addEventListener('wheel', (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoom = Math.min(8, Math.max(0.05, zoom * (event.deltaY < 0 ? 1.25 : 0.8)));
    applyZoom();
  }, { passive: false });
  $('save-svg').addEventListener('click', () => {
    const svg = host.querySelector('svg');
    if (svg) download(`${file}.svg`, new TextEncoder().encode(new XMLSerializer().serializeToString(svg)));
  });
  $('save-png').addEventListener('click', savePng);
}
