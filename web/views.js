// A list that makes rows only for what can be seen, so a view of a million
// lines costs what a screenful costs. Rows are of one height.

// The lists to draw at the next frame: their sizes are all read before any
// is drawn, so the page is laid out once a frame, not once a list.
const pending = new Set();
function drawPending() {
  const lists = [...pending];
  pending.clear();
  const sizes = lists.map((list) => [list.scroller.scrollTop, list.scroller.clientHeight]);
  lists.forEach((list, i) => list.drawAt(...sizes[i]));
}

export class VirtualList {
  // host: an element the list fills; render(index, row): fills a row
  // element; onPick(index, event): a click on a row; onFollow(index): F12
  // or Ctrl+click on a row, to follow what it refers to.
  constructor(host, { render, onPick = () => {}, onFollow = null, rowHeight = 18 }) {
    this.host = host;
    this.render = render;
    this.onPick = onPick;
    this.onFollow = onFollow;
    this.rowHeight = rowHeight;
    this.count = 0;
    this.selected = new Set();
    this.scroller = document.createElement('div');
    this.scroller.className = 'vlist';
    this.scroller.tabIndex = 0;
    this.spacer = document.createElement('div');
    this.spacer.className = 'vlist-spacer';
    this.scroller.append(this.spacer);
    host.append(this.scroller);
    this.rows = [];
    this.scroller.addEventListener('scroll', () => this.drawAt(this.scroller.scrollTop, this.scroller.clientHeight));
    this.scroller.addEventListener('click', (event) => {
      const row = event.target.closest('.vrow');
      if (!row) return;
      if (this.onFollow && (event.ctrlKey || event.metaKey)) this.onFollow(Number(row.dataset.index));
      else this.onPick(Number(row.dataset.index), event);
    });
    this.scroller.addEventListener('keydown', (event) => this.key(event));
    new ResizeObserver(() => this.draw()).observe(this.scroller);
  }

  setCount(count) {
    this.count = count;
    this.spacer.style.height = `${count * this.rowHeight}px`;
    this.draw();
  }

  // Marks the rows as selected; current (or else the first) is scrolled
  // into view.
  select(indices, scroll = true, current = -1) {
    this.selected = new Set(indices);
    if (scroll && current >= 0) this.show(current);
    else if (scroll && indices.length) this.show(indices.reduce((a, b) => Math.min(a, b)));
    this.draw();
  }

  // Scrolls the row into view; a list out of sight does it when it is
  // next drawn in sight.
  show(index) {
    const top = index * this.rowHeight;
    const height = this.scroller.clientHeight;
    this.wanted = height ? undefined : index;
    if (height && top < this.scroller.scrollTop || top + this.rowHeight > this.scroller.scrollTop + height) {
      this.scroller.scrollTop = Math.max(0, top - height / 3);
    }
  }

  key(event) {
    let now = -1;
    for (const i of this.selected) if (now < 0 || i < now) now = i;
    if (event.key === 'F12' && this.onFollow && now >= 0) {
      event.preventDefault();
      this.onFollow(now);
      return;
    }
    if (!this.count || (event.key !== 'ArrowDown' && event.key !== 'ArrowUp')) return;
    event.preventDefault();
    const next = Math.max(0, Math.min(this.count - 1, now + (event.key === 'ArrowDown' ? 1 : -1)));
    this.onPick(next, event);
  }

  // Draws the list at the next frame.
  draw() {
    if (!pending.size) requestAnimationFrame(drawPending);
    pending.add(this);
  }

  // Row index i is drawn by the pool's element i % pool size, so a row
  // that stays in view keeps its element while the list scrolls. A list
  // out of sight draws nothing.
  drawAt(scrollTop, height) {
    if (!height) return;
    if (this.wanted !== undefined) {
      const index = this.wanted;
      this.wanted = undefined;
      this.show(index);
      scrollTop = this.scroller.scrollTop;
    }
    const first = Math.max(0, Math.floor(scrollTop / this.rowHeight) - 5);
    const visible = Math.ceil(height / this.rowHeight) + 10;
    const last = Math.min(this.count, first + visible);
    while (this.rows.length < visible) {
      const row = document.createElement('div');
      row.style.height = `${this.rowHeight}px`;
      this.spacer.append(row);
      this.rows.push(row);
    }
    const shown = new Set();
    for (let index = first; index < last; ++index) {
      const row = this.rows[index % this.rows.length];
      shown.add(row);
      row.hidden = false;
      row.dataset.index = index;
      row.style.top = `${index * this.rowHeight}px`;
      row.className = this.selected.has(index) ? 'vrow selected' : 'vrow';
      this.render(index, row);
    }
    for (const row of this.rows) if (!shown.has(row)) row.hidden = true;
  }
}

// A tree of nodes in pre-order whose branches open and close, drawn as a
// virtual list of the open rows.
const kIndentLevels = 24;
export class TreeList {
  // faint(node): whether the node is drawn faint.
  constructor(host, { onPick, faint = () => false }) {
    this.faint = faint;
    this.count = 0;
    this.textOf = () => '';
    this.parent = new Int32Array(0);
    this.depth = new Int32Array(0);
    this.end = new Int32Array(0);
    this.closed = new Set();
    this.visible = [];
    this.list = new VirtualList(host, {
      render: (i, row) => this.renderRow(i, row),
      onPick: (i, event) => {
        const node = this.visible[i];
        if (event.target.classList?.contains('twisty')) this.toggle(node);
        else onPick(node);
      },
    });
  }

  // count nodes; parents[i * stride]: the parent's index (-1 for the
  // root), which comes before i; textOf(i): a node's text.
  setNodes(count, parents, stride, textOf) {
    this.count = count;
    this.textOf = textOf;
    this.parent = new Int32Array(count);
    this.depth = new Int32Array(count);
    this.end = new Int32Array(count);
    for (let i = 0; i < count; ++i) {
      const parent = parents[i * stride];
      this.parent[i] = parent;
      this.depth[i] = parent < 0 ? 0 : this.depth[parent] + 1;
    }
    // A node's branch ends where the next node not below it starts.
    const open = [];
    for (let i = 0; i < count; ++i) {
      while (open.length && this.depth[open[open.length - 1]] >= this.depth[i]) this.end[open.pop()] = i;
      open.push(i);
    }
    for (const i of open) this.end[i] = count;
    this.closed.clear();
    this.layout();
  }

  layout() {
    const visible = new Int32Array(this.count);
    this.row = new Int32Array(this.count).fill(-1);
    let n = 0;
    for (let i = 0; i < this.count; i = this.closed.has(i) ? this.end[i] : i + 1) {
      this.row[i] = n;
      visible[n++] = i;
    }
    this.visible = visible.subarray(0, n);
    this.list.setCount(n);
  }

  toggle(node) {
    if (this.closed.has(node)) this.closed.delete(node);
    else this.closed.add(node);
    this.layout();
  }

  // Selects the nodes, opening the branches they are in.
  select(nodes) {
    let opened = false;
    for (const node of nodes) {
      for (let p = this.parent[node]; p >= 0; p = this.parent[p]) {
        if (this.closed.delete(p)) opened = true;
      }
    }
    if (opened) this.layout();
    this.list.select(nodes.map((n) => this.row[n]).filter((r) => r >= 0));
  }

  // Indents grow up to kIndentLevels; a deeper node says its level before
  // its text, as the dumps do, so that a deep tree stays on the screen.
  renderRow(i, row) {
    const node = this.visible[i];
    const depth = this.depth[node];
    const branch = this.end[node] > node + 1;
    row.style.paddingLeft = `${Math.min(depth, kIndentLevels) * 16 + 4}px`;
    const twisty = document.createElement('span');
    twisty.className = 'twisty';
    twisty.textContent = branch ? (this.closed.has(node) ? '▸' : '▾') : ' ';
    const level = depth > kIndentLevels ? `[level ${depth}] ` : '';
    row.replaceChildren(twisty, level + this.textOf(node));
    if (this.faint(node)) row.classList.add('not-made');
  }
}
