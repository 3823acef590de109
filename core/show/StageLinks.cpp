/*
 * Finds how the lists of one compilation correspond, by addresses and by the moves that the passes
 * recorded. Lexemes and tree nodes are known by their address, which TLexemeIndex and TNodeNumbers
 * turn into positions; FlatTree uses the first to give each node its range of lexemes. Triads are
 * known by their index in the list as built: TTriadLinks keeps maps both ways between that index
 * and each stage, and PassMarks compares neighbouring stages through them. Trees are walked with
 * explicit stacks, so their depth does not use up the call stack. The indices hold addresses and
 * references, so the lists, the source and the tree must outlive them and stay in place.
 */
#include "show/StageLinks.h"

#include <algorithm>

#include "Language.h"

TLexemeIndex::TLexemeIndex(const TLexList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const auto at = reinterpret_cast<uintptr_t>(&list.GetLexem(i));
        // A lexeme that starts just where the last run ends belongs to the same block of memory;
        // any other address starts a new run, which notes the list index of its first lexeme.
        if (!Runs.empty() && at == Runs.back().Start + sizeof(TLexem) * static_cast<size_t>(Runs.back().Count)) {
            ++Runs.back().Count;
        } else {
            Runs.push_back({at, i, 1});
        }
    }
    // Blocks need not lie in memory in the order of the list. Each run carries its First, so
    // sorting by address loses no index.
    std::sort(Runs.begin(), Runs.end(), [](const TRun& a, const TRun& b) { return a.Start < b.Start; });
}

int TLexemeIndex::Of(const TLexem* lexem) const {
    const auto at = reinterpret_cast<uintptr_t>(lexem);
    // This finds the first run that starts after the address; the one before it is the only run
    // that can hold the lexeme.
    auto run = std::upper_bound(Runs.begin(), Runs.end(), at, [](uintptr_t a, const TRun& r) { return a < r.Start; });
    if (run == Runs.begin()) return -1;
    --run;
    const uintptr_t offset = at - run->Start;
    // The remainder rejects an address inside a lexeme, the quotient one in the gap after the run.
    // In a run with First 100 and Count 50, an offset of three lexemes gives 103 and an offset of
    // fifty gives -1.
    if (offset % sizeof(TLexem) != 0 || offset / sizeof(TLexem) >= static_cast<size_t>(run->Count)) return -1;
    return run->First + static_cast<int>(offset / sizeof(TLexem));
}

TSourceSpans::TSourceSpans(const rtl::TStringList& source) : Source(source) {
    long long start = 0;
    LineStarts.reserve(static_cast<size_t>(source.Count()));
    for (int i = 0; i < source.Count(); ++i) {
        LineStarts.push_back(start);
        // Lines of 5 and 3 bytes start at 0 and 7, and a third one at 12.
        start += static_cast<long long>(source[i].size()) + 2;
    }
}

long long TSourceSpans::OffsetOf(int line, int column) const {
    // A line outside the source gives offset 0, not an error.
    if (line < 0 || static_cast<size_t>(line) >= LineStarts.size()) return 0;
    return LineStarts[static_cast<size_t>(line)] + column - 1;
}

TSourceSpan TSourceSpans::Of(const TLexem& lexem) const {
    if (lexem.Kind() == lkMarker || lexem.Line() < 0 || lexem.Line() >= Source.Count()) return {};
    const std::string_view line = Source[lexem.Line()];
    // Pos counts from 1; a position of 0 is taken as the start of the line, so that the index does
    // not go below zero.
    const size_t from = static_cast<size_t>(std::max(lexem.Pos() - 1, 0));
    size_t length = LexemText(lexem).size();
    if (lexem.Kind() == lkNumber) {
        // The digits as written: a constant's text is its value.
        length = 0;
        while (from + length < line.size() && line[from + length] >= '0' && line[from + length] <= '9') ++length;
    }
    // The span is cut at the end of its line: in a line of 10 bytes, a length of 5 from index 8
    // becomes 2. The inner min keeps the unsigned subtraction from wrapping when the position is
    // past the end.
    length = std::min(length, line.size() - std::min(from, line.size()));
    return {OffsetOf(lexem.Line(), lexem.Pos()), static_cast<int>(length)};
}

TSourceSpan TSourceSpans::OfError(const TLexem& lexem) const {
    return lexem.Kind() == lkMarker ? TSourceSpan{lexem.Offset(), lexem.Pos()} : Of(lexem);
}

const TLexem* NodeLexem(const TSymbol& node) {
    if (node.SymbKind() == skTerminal) return node.Lexem();
    for (int i = 0; i < node.ChildCount(); ++i) {
        const TSymbol& child = *node.Child(i);
        // Only direct children are looked at; an operator deeper in the tree belongs to the
        // nonterminal that holds it.
        if (child.SymbKind() != skTerminal) continue;
        const TLexKind kind = child.Lexem()->Kind();
        if (kind != lkIdent && kind != lkNumber) return child.Lexem();
    }
    return nullptr;
}

std::vector<const TSymbol*> ReductionOrder(const TSymbol& root) {
    std::vector<const TSymbol*> order;
    std::vector<std::pair<const TSymbol*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        // These are references into the stack, and a push may move its storage. The child counter
        // is therefore advanced before the push, and the loop starts over right after it.
        auto& [symbol, child] = stack.back();
        if (child < symbol->ChildCount()) {
            const TSymbol* next = symbol->Child(child++);
            if (next->SymbKind() == skNonterminal) stack.push_back({next, 0});
            continue;
        }
        // A symbol is written once all its children are done: a root with nonterminals A and B
        // gives A, B, root. Terminals are left out, since no reduction makes them.
        order.push_back(symbol);
        stack.pop_back();
    }
    return order;
}

std::vector<TFlatNode> FlatTree(const TSymbol& root, const TLexemeIndex& lexemes) {
    // Counted first, so that the nodes take one block of their own size.
    size_t count = 0;
    std::vector<const TSymbol*> walk{&root};
    while (!walk.empty()) {
        const TSymbol* symbol = walk.back();
        walk.pop_back();
        ++count;
        if (symbol->SymbKind() == skNonterminal)
            for (int i = 0; i < symbol->ChildCount(); ++i) walk.push_back(symbol->Child(i));
    }
    std::vector<TFlatNode> nodes;
    nodes.reserve(count);
    // Until the walk back, a nonterminal's Last is the position of its last
    // child.
    std::vector<std::pair<const TSymbol*, int>> stack{{&root, -1}};
    while (!stack.empty()) {
        const auto [symbol, parent] = stack.back();
        stack.pop_back();
        const int at = static_cast<int>(nodes.size());
        nodes.push_back({symbol, parent, -1, -1});
        // Children are taken off the stack from left to right, so the last write is the last
        // child's position.
        if (parent >= 0) nodes[static_cast<size_t>(parent)].Last = at;
        if (symbol->SymbKind() == skNonterminal)
            for (int i = symbol->ChildCount() - 1; i >= 0; --i) stack.push_back({symbol->Child(i), at});
    }
    // Children follow their parent, the first one at once: from the end
    // back, every child is done before its parent.
    for (size_t i = nodes.size(); i-- > 0;) {
        TFlatNode& n = nodes[i];
        if (n.Symbol->SymbKind() == skTerminal) {
            n.First = n.Last = lexemes.Of(n.Symbol->Lexem());
        } else if (n.Last >= 0) {
            // A parent at 0 has leaves at 1 and 2 with lexemes 4 and 5. Its Last is 2 until now;
            // First becomes 4, from the node after it, and Last becomes 5, from node 2. A
            // nonterminal without children keeps -1 in both.
            n.First = nodes[i + 1].First;
            n.Last = nodes[static_cast<size_t>(n.Last)].Last;
        }
    }
    return nodes;
}

TNodeNumbers::TNodeNumbers(const std::vector<TFlatNode>& nodes) {
    const auto hashOf = [&](uint32_t k) { return Hash(nodes[k].Symbol); };
    for (uint32_t k = 0; k < nodes.size(); ++k) Index.Add(hashOf(k), k, hashOf);
}

int TNodeNumbers::Of(const std::vector<TFlatNode>& nodes, const void* symbol) const {
    return static_cast<int>(Index.Find(Hash(symbol), [&](uint32_t k) { return nodes[k].Symbol == symbol; }));
}

namespace {

std::vector<int32_t> Identity(size_t count) {
    std::vector<int32_t> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = static_cast<int32_t>(i);
    return v;
}

}  // namespace

// Place is filled first, and Built is its inverse. With four triads, fold moves {0, -1, 1, 2} and
// same moves {0, -1, 1}, Place[2] is {0, -1, -1, 1} and Built[2] is {0, 3}.
TTriadLinks::TTriadLinks(const TCompilation& c) : Nodes(c.TriadNodes) {
    const size_t built = c.TriadNodes.size();
    Built[0] = Identity(built);
    Place[0] = Built[0];
    // A pass that has not run moves nothing.
    const std::vector<int32_t> fold = c.FoldMoves.empty() ? Identity(built) : c.FoldMoves;
    Place[1] = fold;
    Place[2].resize(built, -1);
    const std::vector<int32_t> same = c.SameMoves.empty() ? Identity(c.Folded.Count()) : c.SameMoves;
    for (size_t b = 0; b < built; ++b) {
        const int32_t f = fold[b];
        if (f >= 0 && static_cast<size_t>(f) < same.size()) Place[2][b] = same[static_cast<size_t>(f)];
    }
    for (int stage = 1; stage < 3; ++stage) {
        int32_t count = 0;
        // A stage's length is taken from the highest place that any triad went to. A place below
        // it that no triad reached stays -1 in Built.
        for (const int32_t at : Place[stage]) count = std::max(count, at + 1);
        Built[stage].assign(static_cast<size_t>(count), -1);
        for (size_t b = 0; b < built; ++b)
            if (Place[stage][b] >= 0) Built[stage][static_cast<size_t>(Place[stage][b])] = static_cast<int32_t>(b);
    }
}

int TTriadLinks::Previous(int stage, int i) const {
    // The way back goes through the index as built, as the lists keep no direct link between
    // neighbours.
    const int b = BuiltOf(stage, i);
    return b < 0 ? -1 : Place[stage - 1][static_cast<size_t>(b)];
}

const TLexem* TTriadLinks::Origin(int stage, int i) const {
    if (i >= Count(stage)) return nullptr;
    const TSymbol* node = Node(BuiltOf(stage, i));
    return node ? NodeLexem(*node) : nullptr;
}

namespace {

// Whether a pass left the triad's operation and operands as they were: a
// value from a triad is the same when it comes from the same triad under
// its new number; a jump goes where the passes moved its target.
bool SameOperands(const TTriad& now, int stage, const TTriad& was, const TTriadLinks& links) {
    if (now.Kind != was.Kind) return false;
    for (int j = 1; j <= 2; ++j) {
        const TTriadArg &a = now.Arg(j), &w = was.Arg(j);
        if (a.Kind == akTriad && w.Kind == akTriad) {
            // At such a position the triad number is not a value, so a difference there does not
            // count as a change.
            if (!IsValuePosition(now.Kind, j)) continue;
            // Operand 5 now and 8 before are the same value when both stand for one triad as
            // built; comparing the numbers themselves would mark each renumbered operand as
            // changed.
            if (links.BuiltOf(stage, a.Value) != links.BuiltOf(stage - 1, w.Value)) return false;
        } else if (!ArgsEqual(a, w)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> PassMarks(const TCompilation& c, const TTriadLinks& links, int stage) {
    const TTriadList* lists[] = {&c.Built, &c.Folded, &c.Triads};
    for (int s = 0; s < 3; ++s)
        if (lists[s]->Count() != links.Count(s)) return {};  // no stages kept: nothing to mark
    const TTriadList& list = *lists[stage];
    std::vector<uint8_t> marks(static_cast<size_t>(list.Count()), pmKept);
    for (int i = 0; i < list.Count(); ++i) {
        uint8_t& mark = marks[static_cast<size_t>(i)];
        const TTriad& t = list.Triad(i);
        if (stage == 0) {
            // What becomes of the triad later.
            const int folded = links.InStage(1, i), final = links.InStage(2, i);
            if (folded < 0 || c.Folded.Triad(folded).Kind == tdConst) mark = pmFolded;
            else if (final < 0 || c.Triads.Triad(final).Kind == tdSame) mark = pmRemoved;
        } else {
            const int before = links.Previous(stage, i);
            const TTriad& was = lists[stage - 1]->Triad(before);
            // The first test that holds gives the mark, so a triad that became a constant and also
            // moved is marked as folded. A new number is the weakest mark, given when nothing else
            // about the triad changed.
            if (t.Kind == tdConst && was.Kind != tdConst) mark = pmFolded;
            else if (t.Kind == tdSame && was.Kind != tdSame) mark = pmRemoved;
            else if (!SameOperands(t, stage, was, links)) mark = pmChanged;
            else if (before != i) mark = pmRenumbered;
        }
    }
    return marks;
}
