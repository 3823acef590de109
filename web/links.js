// The links between the stages of one compilation, worked out from the
// numbers its rows carry (web/WebTables.h): a click in any view selects
// what it came from and what became of it in every other view, and marks
// the source it was written as.

const kStages = ['triads', 'fold', 'same'];

export function linkStages(stages, views) {
  const lexemes = stages.rows('lexemes');
  const nodes = stages.rows('tree');
  const counts = kStages.map((stage) => stages.rows(stage));
  const commands = stages.rows('asm');
  const lexemeOf = (pass, i) => stages.link(kStages[pass], i, 'origin');
  const parentOf = (n) => stages.link('tree', n, 'parent');

  // Triad i of each list as the index of the triad it was in the first
  // list, and back.
  const builtOf = counts.map((count) => new Int32Array(count));
  const inStage = counts.map(() => new Int32Array(counts[0]).fill(-1));
  counts.forEach((count, pass) => {
    const links = stages.linksOf(kStages[pass]);
    const stride = stages.stride(kStages[pass]), field = stages.field(kStages[pass], 'previous');
    for (let i = 0; i < count; ++i) {
      const previous = links[stride * i + field];
      const b = pass === 0 ? i : previous < 0 ? -1 : builtOf[pass - 1][previous];
      builtOf[pass][i] = b;
      if (b >= 0) inStage[pass][b] = i;
    }
  });
  const complete = counts.every((count) => count > 0);

  // The terminal node of each lexeme.
  const terminal = new Int32Array(lexemes).fill(-1);
  const tree = stages.linksOf('tree');
  const treeStride = stages.stride('tree');
  const firstField = stages.field('tree', 'first'), nonterminalField = stages.field('tree', 'nonterminal');
  for (let n = 0; n < nodes; ++n) {
    const first = tree[treeStride * n + firstField];
    if (!tree[treeStride * n + nonterminalField] && first >= 0 && first < lexemes) terminal[first] = n;
  }

  const legend = complete
    ? `Триад: ${counts[0]} / ${counts[1]} / ${counts[2]}. Фон: синий — свёрнута, ` +
      'красный — лишняя операция, зелёный — изменён операнд, серый — новый номер; * — цель перехода.'
    : '';

  // A lexeme's characters in the page's source: the JSON counts every
  // line end as two bytes, the page's text as one character.
  const sourceSpan = (k) => {
    const start = stages.link('lexemes', k, 'start') - stages.link('lexemes', k, 'line');
    return [start, start + stages.link('lexemes', k, 'bytes')];
  };

  const show = ({ fromLexeme, toLexeme, node, built }) => {
    if (fromLexeme !== undefined && fromLexeme >= 0) {
      const from = sourceSpan(fromLexeme), to = sourceSpan(toLexeme);
      views.showSource(from[0], to[1]);
      const rows = [];
      for (let k = fromLexeme; k <= toLexeme && rows.length < 100000; ++k) rows.push(k);
      views.lexemes.select(rows);
    }
    views.tree.select(node >= 0 ? [node] : []);
    views.triads.forEach((view, pass) => {
      view.select(built.map((b) => inStage[pass][b]).filter((i) => i >= 0));
    });
    const last = new Set(built.map((b) => inStage[2][b]).filter((i) => i >= 0));
    const lines = [];
    for (let i = 0; i < commands; ++i) if (last.has(stages.link('asm', i, 'triad'))) lines.push(i);
    views.asm.select(lines);
  };

  const triadsOfLexemes = (from, to) => {
    const built = [];
    for (let b = 0; b < counts[0]; ++b) {
      const k = lexemeOf(0, b);
      if (k >= from && k <= to) built.push(b);
    }
    return built;
  };

  return {
    legend,
    sourceSpan,
    fromLexeme(k) {
      show({ fromLexeme: k, toLexeme: k, node: terminal[k], built: triadsOfLexemes(k, k) });
    },
    fromNode(n) {
      const first = stages.link('tree', n, 'first'), last = stages.link('tree', n, 'last');
      show({ fromLexeme: first, toLexeme: last, node: n, built: first >= 0 ? triadsOfLexemes(first, last) : [] });
    },
    fromTriad(pass, i) {
      const b = builtOf[pass][i];
      const k = b >= 0 ? lexemeOf(0, b) : -1;
      const node = k >= 0 && terminal[k] >= 0 ? parentOf(terminal[k]) : -1;
      show({ fromLexeme: k, toLexeme: k, node, built: b >= 0 ? [b] : [] });
      if (k < 0) views.triads[pass].select([i], false);
    },
    fromCommand(line) {
      const triad = stages.link('asm', line, 'triad');
      if (triad < 0) {
        views.asm.select([line], false);
        return;
      }
      this.fromTriad(2, triad);
    },
    // The lexeme at a place of the source (characters): the last that
    // starts at or before it, when the place is inside it or at its end.
    fromSource(offset) {
      let low = 0, high = lexemes - 1;
      if (high < 0) return;
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (sourceSpan(mid)[0] <= offset) low = mid;
        else high = mid - 1;
      }
      const [start, end] = sourceSpan(low);
      if (start <= offset && offset <= end && end > start) this.fromLexeme(low);
    },
  };
}
