/*
 * Writes Graphviz DOT texts for three pictures: a syntax tree, the control flow of a triad list
 * and the scanner's automaton. For the first two, a structure already built is walked and cut into
 * nodes and arrows. The automaton is not read from a table but found by experiment: short lines
 * are scanned under a tracer and the states before and after a chosen character are noted. Texts
 * in Windows-1251 become UTF-8 and are escaped by Quoted or Html just before they enter the DOT
 * text, so what is handed to these two must be neither converted nor escaped yet.
 */
#include "show/Dot.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "Cp1251.h"
#include "front/Trace.h"
#include "show/TraceRows.h"
#include "SysUtils.h"

namespace {

// A text inside a DOT string ("..."), from Windows-1251.
std::string Quoted(const std::string& cp1251) {
    std::string out = "\"";
    for (const char c : rtl::Cp1251ToUtf8(cp1251)) {
        if (c == '\n') {
            out += "\\n";  // a line break of the label
            continue;
        }
        // A quote would end the string and a backslash would start an escape, so both get a
        // backslash in front.
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\t' ? ' ' : c;
    }
    return out + "\"";
}

// A text inside an HTML-like label (<...>), from Windows-1251.
std::string Html(const std::string& cp1251) {
    // The escaping goes character by character over the input, so the ampersands it writes are not
    // escaped again.
    std::string out;
    for (const char c : rtl::Cp1251ToUtf8(cp1251)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += ' '; break;
        default: out += c;
        }
    }
    return out;
}

std::string Node(size_t n) { return "n" + std::to_string(n); }

}  // namespace

std::string TreeDot(const TSymbol& root, TLanguage language) { return TreePicture(root, language).Dot; }

// Draws the subtree at pre-order position from, cut at a whole level so that about maxNodes nodes
// remain. The nodes below the cut are counted into their nearest drawn ancestor. Positions in the
// picture, in Parent and in Folded are those of the whole tree, whatever from is.
TTreePicture TreePicture(const TSymbol& root, TLanguage, int from, int maxNodes) {
    // The whole tree in pre-order, without recursion: each node's symbol,
    // parent and depth.
    struct TNode {
        const TSymbol* Symbol;
        int Parent, Depth;
    };
    std::vector<TNode> nodes;
    std::vector<TNode> pending{{&root, -1, 0}};
    while (!pending.empty()) {
        const TNode n = pending.back();
        pending.pop_back();
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(n);
        // Children are pushed last to first so that the first is popped first. This gives
        // pre-order, where a parent precedes its children and a subtree is one unbroken run; the
        // steps below depend on both.
        for (int i = n.Symbol->ChildCount() - 1; i >= 0; --i) pending.push_back({n.Symbol->Child(i), index, n.Depth + 1});
    }
    TTreePicture picture;
    // The root is in the list, so the upper bound is at least 0 and a from out of range falls on
    // the nearest node.
    from = std::clamp(from, 0, static_cast<int>(nodes.size()) - 1);
    picture.Parent = nodes[static_cast<size_t>(from)].Parent;
    // The subtree is the run of nodes after from deeper than it.
    const int top = nodes[static_cast<size_t>(from)].Depth;
    int end = from + 1;
    while (end < static_cast<int>(nodes.size()) && nodes[static_cast<size_t>(end)].Depth > top) ++end;
    picture.Total = end - from;
    // The deepest level that keeps the drawing within maxNodes.
    std::vector<int> perLevel;
    for (int i = from; i < end; ++i) {
        const size_t level = static_cast<size_t>(nodes[static_cast<size_t>(i)].Depth - top);
        if (perLevel.size() <= level) perLevel.resize(level + 1, 0);
        ++perLevel[level];
    }
    int last = 0, drawn = 0;
    for (size_t level = 0; level < perLevel.size(); ++level) {
        // The top is drawn even when maxNodes is below 1. With levels of 1, 3 and 10 nodes and a
        // limit of 8, two levels are drawn: 1 + 3 = 4 fits, 4 + 10 = 14 does not.
        if (level > 0 && drawn + perLevel[level] > maxNodes) break;
        drawn += perLevel[level];
        last = static_cast<int>(level);
    }
    std::vector<int> held(static_cast<size_t>(end - from), 0);  // nodes folded into each drawn one
    // Going backwards, a node has gathered its own descendants before it is added to its parent. A
    // hidden node with two hidden leaves holds 2 and passes 3 up; a drawn node passes nothing on,
    // so the counts stop there.
    for (int i = end - 1; i > from; --i) {
        const TNode& n = nodes[static_cast<size_t>(i)];
        if (n.Depth - top > last) held[static_cast<size_t>(n.Parent - from)] += 1 + held[static_cast<size_t>(i - from)];
    }
    std::string dot = "digraph tree {\n  ordering=out;\n  node [fontname=\"Helvetica\", fontsize=10];\n";
    if (picture.Parent >= 0) {
        const TSymbol& parent = *nodes[static_cast<size_t>(picture.Parent)].Symbol;
        dot += "  u" + std::to_string(picture.Parent) + " [shape=ellipse, style=dashed, label=" +
               Quoted("^ " + SymbolText(parent) + " " + std::to_string(parent.Rule())) + "];\n";
        dot += "  u" + std::to_string(picture.Parent) + " -> " + Node(static_cast<size_t>(from)) + " [style=dashed];\n";
    }
    for (int i = from; i < end; ++i) {
        const TNode& n = nodes[static_cast<size_t>(i)];
        if (n.Depth - top > last) continue;
        ++picture.Shown;
        const TSymbol& s = *n.Symbol;
        const int folded = held[static_cast<size_t>(i - from)];
        if (s.SymbKind() == skNonterminal) {
            std::string label = SymbolText(s) + "\n" + std::to_string(s.Rule()) + ": " + SpacedRule(RuleTable(s.Rule()));
            if (folded) label += "\n(+" + std::to_string(folded) + ")";
            dot += "  " + Node(static_cast<size_t>(i)) + " [shape=ellipse, " +
                   (folded ? "style=\"filled,bold\", fillcolor=\"#fff2cc\", " : "") + "label=" + Quoted(label) + "];\n";
            if (folded) picture.Folded.push_back(i);
        } else {
            dot += "  " + Node(static_cast<size_t>(i)) + " [shape=box, style=filled, fillcolor=\"#eef3ff\", label=" +
                   Quoted(SymbolText(s)) + "];\n";
        }
        // The top's arrow was written above if it has a parent. For the others the parent is one
        // level higher and therefore drawn as well.
        if (i != from) dot += "  " + Node(static_cast<size_t>(n.Parent)) + " -> " + Node(static_cast<size_t>(i)) + ";\n";
    }
    picture.Dot = dot + "}\n";
    return picture;
}

// Cuts the list into basic blocks: the first pass marks where blocks begin, the second numbers
// them, and the third joins them by Next, which holds block indexes. An empty list gives no
// blocks.
std::vector<TFlowBlock> FlowBlocks(const TTriadList& list) {
    const int count = list.Count();
    // A block begins at the first triad, at a jump's target and after a
    // jump.
    std::vector<char> leader(static_cast<size_t>(count) + 1, 0);
    if (count > 0) leader[0] = 1;
    // Argument 2 of a jump is taken as the target's triad number and kept within 0 to count, where
    // count means the end.
    const auto target = [&](const TTriad& t) { return std::clamp(t.ArgValue(2), 0, count); };
    for (int i = 0; i < count; ++i) {
        const TTriad& t = list.Triad(i);
        if (t.Kind == tdIf || t.Kind == tdJump) {
            leader[static_cast<size_t>(target(t))] = 1;
            leader[static_cast<size_t>(i) + 1] = 1;
        }
        if (t.IsJumpTarget) leader[static_cast<size_t>(i)] = 1;
    }
    std::vector<int> blockOf(static_cast<size_t>(count) + 1, -1);
    std::vector<TFlowBlock> blocks;
    for (int i = 0; i < count; ++i) {
        // Triad 0 is marked whenever there is one, so a block exists before back() is used.
        if (leader[static_cast<size_t>(i)]) blocks.push_back({i, i, {}});
        blocks.back().Last = i;
        blockOf[static_cast<size_t>(i)] = static_cast<int>(blocks.size()) - 1;
    }
    // Past the last triad the program ends: no block.
    for (TFlowBlock& b : blocks) {
        const TTriad& last = list.Triad(b.Last);
        const auto add = [&](int triad) {
            const int to = triad < count ? blockOf[static_cast<size_t>(triad)] : -1;
            // A condition whose target is the very next triad would name the same block twice; it
            // is entered once.
            if (to >= 0 && std::find(b.Next.begin(), b.Next.end(), to) == b.Next.end()) b.Next.push_back(to);
        };
        // The block that follows must be added before the target: FlowDot takes the first
        // successor of a condition for its true side.
        if (last.Kind != tdJump) add(b.Last + 1);
        if (last.Kind == tdIf || last.Kind == tdJump) add(target(last));
    }
    return blocks;
}

std::string FlowDot(const TTriadList& list, TLanguage language) {
    std::string dot = "digraph flow {\n  node [shape=plaintext, fontname=\"Courier\", fontsize=10];\n";
    const std::vector<TFlowBlock> blocks = FlowBlocks(list);
    for (size_t b = 0; b < blocks.size(); ++b) {
        // The label is an HTML-like table with a row for each triad, which keeps the lines
        // left-aligned and lets single ones be coloured.
        dot += "  " + Node(b) + " [label=<<table border=\"1\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"2\" bgcolor=\"white\">";
        for (int i = blocks[b].First; i <= blocks[b].Last; ++i) {
            const TTriad& t = list.Triad(i);
            // What the lists mark as folded or repeated stays grey.
            const bool faint = t.Kind == tdConst || t.Kind == tdSame;
            const std::string text = Html(TriadText(t, i));
            dot += "<tr><td align=\"left\">" + (faint ? "<font color=\"#909090\">" + text + "</font>" : text) + "</td></tr>";
        }
        dot += "</table>>];\n";
        const TTriad& last = list.Triad(blocks[b].Last);
        // A condition goes on when true (the block after it, first), jumps
        // when false.
        const bool goesOn = blocks[b].Last + 1 < list.Count();
        for (size_t k = 0; k < blocks[b].Next.size(); ++k) {
            dot += "  " + Node(b) + " -> " + Node(static_cast<size_t>(blocks[b].Next[k]));
            // When the condition is the last triad there is no block after it, so its first
            // successor is already the jump and is labelled as the false side.
            if (last.Kind == tdIf) dot += " [label=" + Quoted(Tx(k == 0 && goesOn ? TText::DotYes : TText::DotNo, language)) + "]";
            dot += ";\n";
        }
    }
    return dot + "}\n";
}

namespace {

// The states and the lexemes of one step of the scanner, seen in a trace.
class TOneStep : public TScanTracer {
public:
    explicit TOneStep(int pos) : Pos(pos) {}
    void Step(const TScanStep& step, const TLexList& list) override {
        // Steps at other columns are ignored. If several are reported for this column, Before and
        // After are those of the last one, while Emits gathers the kinds of them all.
        if (step.Pos != Pos) return;
        Seen = true;
        Before = step.Before;
        After = step.After;
        for (int i = 0; i < step.Lexemes; ++i) Emits.push_back(list.GetLexem(step.FirstLexeme + i).Kind());
    }
    const int Pos;
    bool Seen = false;
    std::string Before, After;
    std::vector<TLexKind> Emits;
};

// The step at column pos (from 1) of the line: none when the scan stops
// before it.
std::optional<TOneStep> ProbeStep(const std::string& line, int pos) {
    rtl::TStringList lines;
    lines.Add(line);
    TLexList list;
    std::optional<TLexem> marker;
    TOneStep step(pos);
    try {
        // A scan that throws counts as no step, even if the column had been reached before the
        // exception.
        ScanSource(lines, list, marker, &step);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!step.Seen) return std::nullopt;
    return step;
}

}  // namespace

// Explores the scanner from its start state, as a search over a graph does: a new state is stored
// with a line that leads to it, and that line is later extended by one character at a time. The
// result covers the states such probes reach. The identifier table in use is swapped out for the
// duration and must be back in place at the end.
TAutomaton ScannerAutomaton() {
    // The probes' names go into a table of their own, never the one in use.
    TSavedIdentTable probes;
    SwapIdentTable(probes);
    InitIdentTable();
    TAutomaton a;
    std::unordered_map<std::string, int> index;
    std::vector<std::string> reach;  // a line that leaves the automaton in each state, but at its end
    // Gives the number of a state and adds it when it is new. The start state has an empty line at
    // first and gets a real one when some step leads back to it, which the line-end pass below
    // needs.
    const auto state = [&](const std::string& name, const std::string& line) {
        const auto [at, added] = index.emplace(name, static_cast<int>(a.States.size()));
        if (added) {
            a.States.push_back(name);
            reach.push_back(line);
        } else if (reach[static_cast<size_t>(at->second)].empty()) {
            reach[static_cast<size_t>(at->second)] = line;
        }
        return at->second;
    };
    // The start: the state before the first character's step.
    if (const auto first = ProbeStep(" ", 1)) state(first->Before, "");
    // From each state reached, every character but those that end a line.
    std::map<std::tuple<int, int, std::vector<TLexKind>>, std::vector<unsigned char>> steps;
    // States found on the way are appended to the list, and the loop goes on until none is left to
    // explore.
    for (size_t s = 0; s < a.States.size(); ++s) {
        // Copied, because state() may grow the vector or fill in this very entry during the loop.
        const std::string prefix = reach[s];
        if (s > 0 && prefix.empty()) continue;
        for (int c = 1; c < 256; ++c) {
            if (c == '\r' || c == '\n') continue;
            const std::string line = prefix + static_cast<char>(c);
            // The blank after the character keeps the end of the line out of its step; the effect
            // of the end is worked out separately below. Columns count from 1, so the line's
            // length is the column of the new character.
            const auto step = ProbeStep(line + " ", static_cast<int>(line.size()));
            // The probe counts only if the prefix really left the scanner in this state.
            if (!step || step->Before != a.States[s]) continue;
            const int to = state(step->After, line);
            // Characters with the same start, target and lexemes share one edge. They are
            // collected in rising order, which CharsText needs to find ranges.
            steps[{static_cast<int>(s), to, step->Emits}].push_back(static_cast<unsigned char>(c));
        }
    }
    for (auto& [key, chars] : steps) a.Edges.push_back({std::get<0>(key), std::get<1>(key), std::move(chars), std::get<2>(key)});
    // The end of a line, after the step that reached each state.
    for (size_t s = 0; s < a.States.size(); ++s) {
        const std::string& line = reach[s];
        if (line.empty()) continue;
        // The same last character is probed twice, with the line ending after it and with a blank
        // following. Whatever the first has beyond the second is due to the end of the line: with
        // 1 lexeme against 0, that one is told on the line-end edge.
        const auto step = ProbeStep(line, static_cast<int>(line.size()));
        const auto through = ProbeStep(line + " ", static_cast<int>(line.size()));
        if (!step || !through || through->After != a.States[s]) continue;
        // What the end of the line added to the last step.
        std::vector<TLexKind> emits(step->Emits.begin() + static_cast<long>(std::min(through->Emits.size(), step->Emits.size())),
                                    step->Emits.end());
        // States are looked up and not added here, so an end that leads to an unknown state gives
        // no edge. Staying in the same state without a lexeme is not worth an arrow either.
        const auto to = index.find(step->After);
        if (to == index.end() || (to->second == static_cast<int>(s) && emits.empty())) continue;
        // An empty set of characters marks the end of a line, and CharsText names it so.
        a.Edges.push_back({static_cast<int>(s), to->second, {}, std::move(emits)});
    }
    // The probes' table is freed while it is still the current one; after the swap the call would
    // free the caller's.
    FreeIdentTable();
    SwapIdentTable(probes);
    return a;
}

namespace {

// The characters of an edge as ranges: "a-z", "0-9", the blank by name.
std::string CharsText(const std::vector<unsigned char>& chars, TLanguage language) {
    if (chars.empty()) return Tx(TText::DotLineEnd, language);
    const auto one = [&](unsigned char c) -> std::string {
        if (c == ' ') return Tx(TText::DotSpace, language);
        if (c == '\t') return "TAB";
        if (c < ' ' || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            return std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        }
        return std::string(1, static_cast<char>(c));
    };
    std::string text;
    // Takes the longest run of neighbouring codes from i on. Blanks and control characters do not
    // start or extend a run, since they are written by name or code. The characters a, b, c, x, y
    // give "a-c x y": a run of two is written out, as a range would be no shorter.
    for (size_t i = 0; i < chars.size();) {
        size_t j = i;
        while (j + 1 < chars.size() && chars[j + 1] == chars[j] + 1 && chars[j] > ' ') ++j;
        if (!text.empty()) text += ' ';
        text += j > i + 1 ? one(chars[i]) + "-" + one(chars[j]) : j == i + 1 ? one(chars[i]) + " " + one(chars[j]) : one(chars[i]);
        i = j + 1;
    }
    return text;
}

}  // namespace

// Draws the states as circles, the start doubled, and merges the edges between two states into one
// arrow with several label lines.
std::string AutomatonDot(const TAutomaton& a, TLanguage language) {
    std::string dot = "digraph automaton {\n  rankdir=LR;\n  node [shape=circle, fontname=\"Helvetica\", fontsize=10];\n"
                      "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    for (size_t s = 0; s < a.States.size(); ++s)
        dot += "  " + Node(s) + " [label=" + Quoted(a.States[s]) + (s == 0 ? ", shape=doublecircle" : "") + "];\n";
    // Of each state's steps, the one on the most characters says "other"
    // when they are many.
    std::vector<size_t> widest(a.States.size(), SIZE_MAX);
    for (size_t e = 0; e < a.Edges.size(); ++e) {
        size_t& w = widest[static_cast<size_t>(a.Edges[e].From)];
        // On a tie the earlier edge stays, so a state has at most one edge that can be called
        // "other", and that one needs more than 64 characters.
        if (w == SIZE_MAX || a.Edges[e].Chars.size() > a.Edges[w].Chars.size()) w = e;
    }
    // One arrow a pair of states, a line of its label a step.
    std::map<std::pair<int, int>, std::vector<std::string>> arrows;
    for (size_t e = 0; e < a.Edges.size(); ++e) {
        const TAutomatonEdge& edge = a.Edges[e];
        std::string line = widest[static_cast<size_t>(edge.From)] == e && edge.Chars.size() > 64
                               ? Tx(TText::DotOther, language)
                               : CharsText(edge.Chars, language);
        std::string emits;
        for (const TLexKind kind : edge.Emits) {
            const std::string& name = TranslatedText(LexKindName(kind), language);
            // A name already contained in the text is not repeated, so two lexemes of one kind are
            // told once.
            if (emits.find(name) == std::string::npos) emits += (emits.empty() ? " / " : ", ") + name;
        }
        std::vector<std::string>& lines = arrows[{edge.From, edge.To}];
        // Steps that emit the same are told on one line.
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return !emits.empty() && l.size() > emits.size() && l.ends_with(emits);
        });
        if (same != lines.end()) same->insert(same->size() - emits.size(), " " + line);
        else lines.push_back(line + emits);
    }
    for (const auto& [pair, lines] : arrows) {
        std::string label;
        // Joined by real line breaks, which Quoted turns into those of the label.
        for (const std::string& line : lines) label += (label.empty() ? "" : "\n") + line;
        dot += "  " + Node(static_cast<size_t>(pair.first)) + " -> " + Node(static_cast<size_t>(pair.second)) +
               " [label=" + Quoted(label) + "];\n";
    }
    return dot + "}\n";
}
