/*
 * Turns a click on a row of one view, or a place in the source, into the rows that belong to it in
 * all the views. A lexeme leads to its terminal in the tree and on to the triads of the nearest
 * node that has some; a node leads to its lexemes and the triads of its subtree; a triad or a
 * command leads back through the triad as built. The indices this needs are made at first use and
 * kept, so the compilations and the source must outlive the selector and stay unchanged.
 * PrintSelections drives the same selector from a list of clicks and prints what each one selects.
 */
#include "show/StageSelection.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/KeyedTable.h"
#include "Cp1251.h"
#include "Language.h"
#include "show/StageText.h"
#include "SysUtils.h"
#include "Texts.h"

namespace {

struct TViewName {
    TSelectView View;
    const char* Name;
};
constexpr TViewName kViewNames[] = {
    {svLexemes, "lexemes"}, {svTree, "tree"}, {svTriads, "triads"},
    {svFold, "fold"},       {svSame, "same"}, {svAsm, "asm"},
};
// SelectViewName uses the view as an index into the table, so the entries must stand in the order
// of the enumeration.
static_assert(KeyedInOrder(kViewNames, &TViewName::View, svCount));

// This relies on svTriads, svFold and svSame following each other; Click goes the other way by
// subtracting svTriads.
TSelectView PassView(int pass) { return static_cast<TSelectView>(svTriads + pass); }

}  // namespace

const char* SelectViewName(TSelectView view) { return kViewNames[view].Name; }

std::optional<TSelectView> SelectViewNamed(std::string_view name) {
    for (const TViewName& v : kViewNames)
        if (name == v.Name) return v.View;
    return std::nullopt;
}

// Without a source the front compilation is dropped too, as its spans cannot be worked out.
// LexemeRows starts as the whole list, end marker included, until SetLexemeRows gives another
// count.
TStageSelector::TStageSelector(const TCompilation* front, const rtl::TStringList* source, const TCompilation* back,
                               bool optimizeAsm)
    : Front(front && source ? front : nullptr),
      Source(source),
      LexemeRows(Front ? Front->Lexemes.Count() : 0),
      Back(back),
      OptimizeAsm(optimizeAsm) {}

const TLexemeIndex& TStageSelector::Index() {
    if (!LexemeIndex) LexemeIndex.emplace(Front->Lexemes);
    return *LexemeIndex;
}

const TSourceSpans& TStageSelector::Spans() {
    if (!SourceSpans) SourceSpans.emplace(*Source);
    return *SourceSpans;
}

const std::vector<TFlatNode>& TStageSelector::Flat() {
    static const std::vector<TFlatNode> none;
    if (FlatKnown) return Tree ? Tree->Nodes : none;
    // Set before the test for a tree, so that a compilation without one is remembered as well and
    // the later calls return the empty list at once.
    FlatKnown = true;
    if (!Front || !Front->Root) return none;
    Tree = std::make_shared<const TTreeIndex>(*Front->Root, Index());
    const std::vector<TFlatNode>& nodes = Tree->Nodes;
    // A node's subtree is the nodes from it up to SubtreeEnd: its children
    // follow it, so from the end back each one is known before its parent.
    SubtreeEnd.assign(nodes.size(), 0);
    for (size_t i = nodes.size(); i-- > 0;) {
        // A leaf at 5 ends at 6. If it is the last child of node 3, it raises that node's end to
        // 6, so the subtree is positions 3 to 5.
        SubtreeEnd[i] = std::max(SubtreeEnd[i], static_cast<int>(i) + 1);
        if (nodes[i].Parent >= 0) {
            int& end = SubtreeEnd[static_cast<size_t>(nodes[i].Parent)];
            end = std::max(end, SubtreeEnd[i]);
        }
    }
    // The way back from a lexeme to its terminal; a lexeme that no terminal of the tree holds
    // keeps -1.
    TerminalByLexeme.assign(static_cast<size_t>(Front->Lexemes.Count()), -1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TFlatNode& n = nodes[i];
        if (n.Symbol->SymbKind() == skTerminal && n.First >= 0)
            TerminalByLexeme[static_cast<size_t>(n.First)] = static_cast<int>(i);
    }
    return nodes;
}

std::shared_ptr<const TTreeIndex> TStageSelector::TreeIndex() {
    // Called for its effect: it makes Tree, which stays null when there is no tree to index.
    Flat();
    return Tree;
}

const TTriadLinks& TStageSelector::Triads() {
    if (!Links) Links.emplace(*Back);
    return *Links;
}

const std::vector<int32_t>& TStageSelector::CommandLines() {
    // A flag rather than a test for an empty list: an empty result is an answer too and need not
    // be worked out again.
    if (!CommandsKnown) {
        CommandTriad = CommandTriads(*Back, OptimizeAsm);
        CommandsKnown = true;
    }
    return CommandTriad;
}

int TStageSelector::NodeOf(const void* symbol) {
    Flat();
    return Tree ? Tree->Of(symbol) : -1;
}

const TSymbol* TStageSelector::SymbolOf(int node) {
    return node >= 0 && static_cast<size_t>(node) < Flat().size() ? Flat()[static_cast<size_t>(node)].Symbol : nullptr;
}

int TStageSelector::TerminalOf(int lexeme) {
    Flat();
    // A negative lexeme becomes a huge unsigned number here and so fails the same test as one past
    // the end.
    return static_cast<size_t>(lexeme) < TerminalByLexeme.size() ? TerminalByLexeme[static_cast<size_t>(lexeme)] : -1;
}

int TStageSelector::OperandTarget(int pass, int i) const {
    if (!Back) return -1;
    const TTriadList* lists[] = {&Back->Built, &Back->Folded, &Back->Triads};
    const TTriadList& list = *lists[pass];
    if (i < 0 || i >= list.Count()) return -1;
    // The first argument that refers to a triad decides. If its number is outside the list the
    // result is -1, and the second argument is not tried.
    for (int arg = 1; arg <= 2; ++arg)
        if (list.Triad(i).ArgKind(arg) == akTriad) {
            const int target = list.Triad(i).ArgValue(arg);
            return target >= 0 && target < list.Count() ? target : -1;
        }
    return -1;
}

TSelection TStageSelector::Click(TSelectView view, int row) {
    switch (view) {
    case svLexemes: return FromLexeme(row);
    case svTree: return FromNode(row);
    case svTriads:
    case svFold:
    case svSame: return FromTriad(view - svTriads, row);
    case svAsm: return FromCommand(row);
    case svCount: break;
    }
    return {};
}

TSelection TStageSelector::AtSource(long long offset) {
    if (!Front || Front->SourceLexemes == 0) return {};
    // The last lexeme that starts at or before the offset.
    int low = 0, high = std::min(Front->SourceLexemes, Front->Lexemes.Count()) - 1;
    while (low < high) {
        // The middle is rounded up because low can be set to it. With low 4 and high 5, rounding
        // down would give 4 again and the loop would not end. The search relies on the lexemes'
        // starts going up.
        const int mid = (low + high + 1) / 2;
        if (Spans().Of(Front->Lexemes.GetLexem(mid)).Start <= offset) low = mid;
        else high = mid - 1;
    }
    const TSourceSpan span = Spans().Of(Front->Lexemes.GetLexem(low));
    // An offset just past the lexeme still counts as on it. Where two lexemes touch, the later one
    // is taken: with "a" at 0 and ":=" at 1, offset 1 selects ":=". Farther into the space between
    // lexemes nothing is selected.
    if (span.Length > 0 && span.Start <= offset && offset <= span.Start + span.Length) return FromLexeme(low);
    return {};
}

void TStageSelector::SelectLexemes(TSelection& s, int first, int last) {
    // The range is cut to the rows the view shows; when nothing is left of it, neither rows nor
    // span are set.
    last = std::min(last, LexemeRows - 1);
    if (first < 0 || last < first) return;
    for (int k = first; k <= last; ++k) s.Rows[svLexemes].push_back(k);
    s.Current[svLexemes] = first;
    const TSourceSpan from = Spans().Of(Front->Lexemes.GetLexem(first));
    if (from.Length == 0) return;  // the end marker covers nothing
    TSourceSpan to = Spans().Of(Front->Lexemes.GetLexem(last));
    // A span that ends with the end marker ends with the lexeme before it.
    if (to.Length == 0 && last > first) to = Spans().Of(Front->Lexemes.GetLexem(last - 1));
    // The span runs over whatever lies between the two lexemes: from 10 to a lexeme at 20 of
    // length 3 it is 13 bytes long.
    s.Span = {from.Start, static_cast<int>(to.Start + to.Length - from.Start)};
}

// The binary search needs finals in ascending order. SelectTriadsOf sorts its rows before the
// call, and FromTriad gives one row at most. A line that came from no triad has a negative number
// and matches none of them.
void TStageSelector::SelectCommands(TSelection& s, const std::vector<int>& finals) {
    if (!Back) return;
    const std::vector<int32_t>& triadOf = CommandLines();
    std::vector<int>& commands = s.Rows[svAsm];
    for (size_t k = 0; k < triadOf.size(); ++k)
        if (std::binary_search(finals.begin(), finals.end(), triadOf[k])) commands.push_back(static_cast<int>(k));
    if (!commands.empty()) s.Current[svAsm] = commands.front();
}

bool TStageSelector::SelectTriadsOf(TSelection& s, int node, int end, const TLexem* operand) {
    if (!SameSource()) return false;
    const TTriadLinks& links = Triads();
    // Pairs of node and triad as built, sorted by node, so that the triads of a node or of a whole
    // subtree are one range. A triad without a node is left out.
    if (TriadsByNode.empty()) {
        for (int b = 0; b < links.Count(0); ++b)
            if (const TSymbol* symbol = links.Node(b)) TriadsByNode.emplace_back(NodeOf(symbol), b);
        std::sort(TriadsByNode.begin(), TriadsByNode.end());
    }
    // The range is the nodes from node up to but not including end. The -1 sorts before any
    // triad's index, so the search stops at the node's first pair.
    const auto from = std::lower_bound(TriadsByNode.begin(), TriadsByNode.end(), std::make_pair(node, -1));
    auto to = from;
    while (to != TriadsByNode.end() && to->first < end) ++to;
    if (from == to) return false;
    // Of a node's triads, an operand selects those that read it, when any do.
    const auto reads = [&](int b) {
        const TTriad& t = Back->Built.Triad(b);
        for (int arg = 1; arg <= 2; ++arg)
            if (t.ArgKind(arg) == akIdent && t.Arg(arg).VarIndex == operand->VarInfo()->Index) return true;
        return false;
    };
    // The filter works when at least one triad in the range reads the variable. With two readers
    // among three triads those two are selected; with none, all three are.
    const bool filter = operand && operand->Kind() == lkIdent &&
                        std::any_of(from, to, [&](const std::pair<int, int>& t) { return reads(t.second); });
    for (auto t = from; t != to; ++t) {
        if (filter && !reads(t->second)) continue;
        for (int pass = 0; pass < 3; ++pass)
            if (const int at = links.InStage(pass, t->second); at >= 0) s.Rows[PassView(pass)].push_back(at);
    }
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int>& rows = s.Rows[PassView(pass)];
        // The range goes by node and not by triad, so the rows may be out of order. Sorting puts
        // the first one in Current and lets SelectCommands search them.
        std::sort(rows.begin(), rows.end());
        if (!rows.empty()) s.Current[PassView(pass)] = rows.front();
    }
    SelectCommands(s, s.Rows[svSame]);
    return true;
}

void TStageSelector::SelectNearestTriads(TSelection& s, int node) {
    const TSymbol* terminal = Flat()[static_cast<size_t>(node)].Symbol;
    const TLexem* operand = terminal->SymbKind() == skTerminal ? terminal->Lexem() : nullptr;
    // Climbs from the node to the root and stops at the first node with triads of its own. The
    // range n to n + 1 leaves out the subtrees of its other children, whose triads do not come
    // from this operand.
    for (int n = node; n >= 0; n = Flat()[static_cast<size_t>(n)].Parent)
        if (SelectTriadsOf(s, n, n + 1, operand)) return;
}

TSelection TStageSelector::FromLexeme(int lexeme) {
    TSelection s;
    if (!Front || lexeme < 0 || lexeme >= LexemeRows) return s;
    SelectLexemes(s, lexeme, lexeme);
    const int node = TerminalOf(lexeme);
    // A lexeme without a terminal still selects its own row and its place in the source.
    if (node < 0) return s;
    s.Rows[svTree] = {node};
    s.Current[svTree] = node;
    SelectNearestTriads(s, node);
    return s;
}

TSelection TStageSelector::FromNode(int node) {
    TSelection s;
    if (!Front || node < 0 || static_cast<size_t>(node) >= Flat().size()) return s;
    const TFlatNode& n = Flat()[static_cast<size_t>(node)];
    // A terminal selects the same as its lexeme, with the triads of the nearest node above it.
    // When the lexeme has no shown row, the node is handled like the others below.
    if (n.Symbol->SymbKind() == skTerminal && n.First >= 0 && n.First < LexemeRows) return FromLexeme(n.First);
    SelectLexemes(s, n.First, n.Last);
    s.Rows[svTree] = {node};
    s.Current[svTree] = node;
    // A nonterminal takes the triads of its whole subtree and does not look further up, so it may
    // select none.
    SelectTriadsOf(s, node, SubtreeEnd[static_cast<size_t>(node)], nullptr);
    return s;
}

TSelection TStageSelector::FromTriad(int pass, int i) {
    TSelection s;
    if (!Back || i < 0 || i >= Triads().Count(pass)) return s;
    const TTriadLinks& links = Triads();
    const int built = links.BuiltOf(pass, i);
    for (int q = 0; q < 3; ++q) {
        const int at = links.InStage(q, built);
        if (at >= 0) {
            s.Rows[PassView(q)] = {at};
            s.Current[PassView(q)] = at;
        } else if (s.Note.empty()) {
            s.Note = rtl::Format(UiText(q == 1 ? TText::ExplorerNoteFolded : TText::ExplorerNoteRemoved), {i + 1});
        }
    }
    // This needs nothing but the back compilation, so it comes before the check that the tree
    // belongs to the same source.
    SelectCommands(s, s.Rows[svSame]);
    if (!SameSource()) return s;
    const TSymbol* symbol = links.Node(built);
    const int node = symbol ? NodeOf(symbol) : -1;
    if (node < 0) return s;
    const TFlatNode& n = Flat()[static_cast<size_t>(node)];
    s.Rows[svTree] = {node};
    s.Current[svTree] = node;
    // Called for the span, which covers everything under the node; the rows it sets are replaced
    // below by the node's own lexeme or cleared.
    SelectLexemes(s, n.First, n.Last);
    // The lexeme row is the node's own (the operator, ":=", "if").
    if (const TLexem* lexem = NodeLexem(*symbol); lexem && Index().Of(lexem) >= 0 && Index().Of(lexem) < LexemeRows) {
        s.Rows[svLexemes] = {Index().Of(lexem)};
        s.Current[svLexemes] = s.Rows[svLexemes].front();
    } else {
        s.Rows[svLexemes].clear();
        s.Current[svLexemes] = -1;
    }
    return s;
}

TSelection TStageSelector::FromCommand(int line) {
    TSelection s;
    if (!Back) return s;
    const std::vector<int32_t>& triadOf = CommandLines();
    if (line < 0 || static_cast<size_t>(line) >= triadOf.size()) return s;
    const int triad = triadOf[static_cast<size_t>(line)];
    // A line that came from no triad selects itself and a note, and nothing in the other views.
    if (triad < 0) {
        s.Rows[svAsm] = {line};
        s.Current[svAsm] = line;
        s.Note = UiText(TText::ExplorerNoteFrameLine);
        return s;
    }
    s = FromTriad(2, triad);
    // FromTriad makes the triad's first command current; the clicked one may be a later command of
    // the same triad.
    s.Current[svAsm] = line;
    return s;
}

bool ShowsFrontEnd(const TCompilation& c) {
    return c.Status != TCompileStatus::LexicalError && c.Status != TCompileStatus::ConstantTooLarge;
}

// One line for each view, its name and its rows after a tab, such as "fold", tab, "3,5". A view
// with no rows keeps its line, so the lines stand in the same places for any selection; the
// program's line is left out when commands is false.
std::string SelectionLines(const TSelection& s, bool commands) {
    std::string out;
    for (int v = 0; v < svCount; ++v) {
        if (v == svAsm && !commands) continue;
        out += SelectViewName(static_cast<TSelectView>(v));
        out += '\t';
        const std::vector<int>& rows = s.Rows[static_cast<size_t>(v)];
        for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + std::to_string(rows[i]);
        out += '\n';
    }
    out += "source\t" + std::to_string(s.Span.Start) + '\t' + std::to_string(s.HasSpan() ? s.Span.Length : 0) + '\n';
    out += "note\t" + s.Note + '\n';
    return out;
}

// "tree:12" gives row 12 of the tree. "tree:", "tree:-1", "tree:1x", an unknown view and a number
// too big for an int give nothing.
std::optional<TClick> ParseClick(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<TSelectView> view = SelectViewNamed(text.substr(0, colon));
    const std::string_view digits = text.substr(colon + 1);
    int row = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // The parse stops at the first character that is not a digit without calling it an error, so
    // its end is compared with the end of the text.
    if (!view || digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || row < 0)
        return std::nullopt;
    return TClick{*view, row};
}

int PrintSelections(const std::string& fileName, const TCompileOptions& options, bool endMarkerRow, bool commands,
                    const std::vector<TClick>& clicks, bool every) {
    TStageDump dump;
    rtl::TStringList source;
    if (const std::optional<int> failed = ReadDumpSource(fileName, source, dump)) return *failed;
    TCompileOptions kept = options;
    // Whatever the caller asked for, the stages and the links are kept, as the selector works from
    // them.
    kept.KeepFrontEnd = kept.KeepTriadStages = kept.KeepLinks = true;
    const std::unique_ptr<TCompilation> c = Compile(source, kept);
    const bool succeeded = c->Succeeded();
    const bool front = ShowsFrontEnd(*c);
    // After a failed compilation the triads and commands are not given, but the lexemes and the
    // tree still are if the failure left them fit to show.
    TStageSelector selector(front ? c.get() : nullptr, &source, succeeded ? c.get() : nullptr, kept.OptimizeAsm);
    const int lexemeRows = endMarkerRow ? c->Lexemes.Count() : c->SourceLexemes;
    selector.SetLexemeRows(lexemeRows);

    std::vector<TClick> asked = clicks;
    if (every) {
        // The counts stand in the order of the views. A view that the compilation did not get to
        // has 0 rows and so adds no clicks.
        const int rows[svCount] = {front ? lexemeRows : 0,
                                   front && c->Root ? static_cast<int>(FlatTree(*c->Root, TLexemeIndex(c->Lexemes)).size()) : 0,
                                   succeeded ? c->Built.Count() : 0,
                                   succeeded ? c->Folded.Count() : 0,
                                   succeeded ? c->Triads.Count() : 0,
                                   succeeded ? c->Program.Count() : 0};
        for (int v = 0; v < svCount; ++v)
            for (int row = 0; row < rows[v]; ++row) asked.push_back({static_cast<TSelectView>(v), row});
    }
    for (const TClick& click : asked) {
        // The heading tells the answers apart, so a single click asked for by itself gets none.
        if (every || asked.size() > 1) dump.Line(std::string("== ") + SelectViewName(click.View) + ':' + std::to_string(click.Row));
        std::string lines = SelectionLines(selector.Click(click.View, click.Row), commands);
        lines.pop_back();
        dump.Line(lines);
    }
    dump.Flush();
    // The selections are written even for a source with an error; the error then goes to stderr
    // and decides the exit status.
    if (succeeded) return rtl::ExitDone;
    const std::string where = ErrorLine(fileName, *c, source);
    std::fwrite(where.data(), 1, where.size(), stderr);
    return rtl::ExitCompileError;
}
