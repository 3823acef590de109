#include "LinkedStages.h"

#include <algorithm>

#include "Cp1251.h"
#include "SysUtils.h"

using rtl::W;

namespace {

// A line's mark carries the pass mark of its triad in its low bits.
static_assert(+pmChanged <= +ui::lmStateMask, "a pass mark fits below the flags of a line");

}  // namespace

TLinkedStages::TLinkedStages(ui::TStagesForm& form, ui::TTextView* commands)
    : Form(form), Commands(commands), Panes{&form.ListTriadAll, &form.ListTriadConst, &form.ListTriadSame} {
    Form.ListIdents.OnCaretClick = [this](int offset) { FromSource(offset); };
    Form.GridLex.OnRowClick = [this](int row) { FromLexeme(row - Form.GridLex.FixedRows); };
    Form.TreeSynt.OnClick = [this](int node) { FromNode(node); };
    for (int pass = 0; pass < 3; ++pass) {
        Panes[pass]->OnLineClick = [this, pass](int line) { FromTriad(pass, line); };
        Panes[pass]->OnFollow = [this, pass](int line) { JumpToOperand(pass, line); };
        Panes[pass]->OnScrolled = [this, pass](int line) { ScrollWith(pass, line); };
    }
    if (Commands) Commands->OnLineClick = [this](int line) { FromCommand(line); };
}

void TLinkedStages::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads,
                         int commandsFrom, bool optimizeAsm) {
    if (triads != Back) {
        Links.reset();
        CommandTriad.clear();
        CommandsKnown = false;
    }
    Front = std::move(front);
    Back = std::move(triads);
    CommandsFrom = commandsFrom;
    OptimizeAsm = optimizeAsm;
    LexemeIndex.reset();
    Spans.reset();
    FlatNodes.clear();
    SubtreeEnd.clear();
    FlatBySymbol.clear();
    ViewNodeByFlat.clear();
    ViewNodeByLexeme.clear();
    TriadsByNode.clear();
    ClearTriadLinks();
    Form.GridLex.SelectRow(-1);
    SetNote("");
    if (Back) MarkPasses();
}

const TLexemeIndex& TLinkedStages::Index() {
    if (!LexemeIndex) LexemeIndex.emplace(Front->Lexemes);
    return *LexemeIndex;
}

const std::vector<TFlatNode>& TLinkedStages::Flat() {
    if (FlatNodes.empty() && Front && Front->Root) {
        FlatNodes = FlatTree(*Front->Root, Index());
        // A node's subtree is the nodes from it up to SubtreeEnd: its
        // children follow it, so from the end back each one is known
        // before its parent.
        SubtreeEnd.assign(FlatNodes.size(), 0);
        for (size_t i = FlatNodes.size(); i-- > 0;) {
            SubtreeEnd[i] = std::max(SubtreeEnd[i], static_cast<int>(i) + 1);
            if (FlatNodes[i].Parent >= 0) {
                int& end = SubtreeEnd[static_cast<size_t>(FlatNodes[i].Parent)];
                end = std::max(end, SubtreeEnd[i]);
            }
        }
        FlatBySymbol.reserve(FlatNodes.size());
        for (size_t i = 0; i < FlatNodes.size(); ++i) FlatBySymbol.emplace(FlatNodes[i].Symbol, static_cast<int>(i));
    }
    return FlatNodes;
}

const std::vector<int32_t>& TLinkedStages::CommandLines() {
    if (!CommandsKnown) {
        CommandTriad = CommandTriads(*Back, OptimizeAsm);
        CommandsKnown = true;
    }
    return CommandTriad;
}

const TTriadLinks& TLinkedStages::Triads() {
    if (!Links) Links.emplace(*Back);
    return *Links;
}

int TLinkedStages::FlatOf(const void* symbol) {
    Flat();
    const auto it = FlatBySymbol.find(symbol);
    return it == FlatBySymbol.end() ? -1 : it->second;
}

int TLinkedStages::ViewNodeOf(int flat) {
    if (ViewNodeByFlat.empty()) {
        ViewNodeByFlat.assign(Flat().size(), -1);
        for (size_t view = 0; view < Form.TreeSymbols.size(); ++view)
            if (const int f = FlatOf(Form.TreeSymbols[view]); f >= 0)
                ViewNodeByFlat[static_cast<size_t>(f)] = static_cast<int>(view);
    }
    return flat >= 0 && static_cast<size_t>(flat) < ViewNodeByFlat.size() ? ViewNodeByFlat[static_cast<size_t>(flat)]
                                                                            : -1;
}

void TLinkedStages::SelectLexemes(int first, int last) {
    if (first < 0 || last < first || last >= Front->Lexemes.Count()) return;
    if (!Spans) Spans.emplace(Form.ListIdents.Lines);
    const TSourceSpan from = Spans->Of(Front->Lexemes.GetLexem(first));
    TSourceSpan to = Spans->Of(Front->Lexemes.GetLexem(last));
    // A span that ends with the end marker ends with the lexeme before it.
    if (to.Length == 0 && last > first) to = Spans->Of(Front->Lexemes.GetLexem(last - 1));
    Form.ListIdents.Select(static_cast<int>(from.Start), static_cast<int>(to.Start + to.Length - from.Start));
}

void TLinkedStages::ClearTriadLinks() {
    for (ui::TTextView* pane : Panes) pane->ShowLinks(-1, {});
    if (Commands) Commands->ShowLinks(-1, {});
}

void TLinkedStages::SetNote(std::string note) {
    if (note.empty() && Note.empty()) return;
    Note = std::move(note);
    Form.SetStatus(Note);
}

bool TLinkedStages::SelectTriadsOf(int flat, int end) {
    if (!SameSource()) return false;
    const TTriadLinks& links = Triads();
    if (TriadsByNode.empty()) {
        for (int b = 0; b < links.Count(0); ++b)
            if (const TSymbol* node = links.Node(b)) TriadsByNode.emplace_back(FlatOf(node), b);
        std::sort(TriadsByNode.begin(), TriadsByNode.end());
    }
    std::vector<int> lines[3];
    auto from = std::lower_bound(TriadsByNode.begin(), TriadsByNode.end(), std::make_pair(flat, -1));
    for (; from != TriadsByNode.end() && from->first < end; ++from)
        for (int pass = 0; pass < 3; ++pass)
            if (const int at = links.InStage(pass, from->second); at >= 0) lines[pass].push_back(at);
    if (lines[0].empty()) return false;
    for (int pass = 0; pass < 3; ++pass) {
        std::sort(lines[pass].begin(), lines[pass].end());
        const int current = lines[pass].empty() ? -1 : lines[pass].front();
        Panes[pass]->ShowLinks(current, std::move(lines[pass]));
    }
    if (Commands) {
        std::vector<int> commands;
        const std::vector<int>& finals = Panes[2]->LinkedLines;
        const std::vector<int32_t>& triadOf = CommandLines();
        for (size_t k = 0; k < triadOf.size(); ++k)
            if (std::binary_search(finals.begin(), finals.end(), triadOf[k]))
                commands.push_back(CommandsFrom + static_cast<int>(k));
        const int current = commands.empty() ? -1 : commands.front();
        Commands->ShowLinks(current, std::move(commands));
    }
    return true;
}

void TLinkedStages::SelectTriad(int built, int pass) {
    const TTriadLinks& links = Triads();
    std::string note;
    for (int q = 0; q < 3; ++q) {
        const int at = links.InStage(q, built);
        Panes[q]->ShowLinks(at, at >= 0 ? std::vector<int>{at} : std::vector<int>{});
        if (at < 0 && note.empty())
            note = rtl::Format(W(q == 1 ? "Триада %d свёрнута в константу и удалена"
                                        : "Триада %d удалена как лишняя операция"),
                               {links.InStage(pass, built) + 1});
    }
    if (Commands) {
        std::vector<int> commands;
        const int final = links.InStage(2, built);
        const std::vector<int32_t>& triadOf = CommandLines();
        for (size_t k = 0; k < triadOf.size() && final >= 0; ++k)
            if (triadOf[k] == final) commands.push_back(CommandsFrom + static_cast<int>(k));
        const int current = commands.empty() ? -1 : commands.front();
        Commands->ShowLinks(current, std::move(commands));
    }
    SetNote(note);
    if (!SameSource()) return;
    const TSymbol* node = links.Node(built);
    const int f = node ? FlatOf(node) : -1;
    if (f < 0) return;
    const TFlatNode& n = Flat()[static_cast<size_t>(f)];
    SelectLexemes(n.First, n.Last);
    if (const int view = ViewNodeOf(f); view >= 0) Form.TreeSynt.Select(view);
    if (const TLexem* lexem = NodeLexem(*node)) Form.GridLex.SelectRow(Index().Of(lexem) + Form.GridLex.FixedRows);
}

void TLinkedStages::FromLexeme(int lexeme) {
    if (!Front || lexeme < 0 || lexeme >= Front->Lexemes.Count()) return;
    Form.GridLex.SelectRow(lexeme + Form.GridLex.FixedRows);
    SelectLexemes(lexeme, lexeme);
    SetNote("");
    if (!Front->Root) return;
    if (ViewNodeByLexeme.empty()) {
        ViewNodeByLexeme.assign(static_cast<size_t>(Front->Lexemes.Count()), -1);
        for (size_t view = 0; view < Form.TreeSymbols.size(); ++view) {
            const auto* symbol = static_cast<const TSymbol*>(Form.TreeSymbols[view]);
            if (symbol && symbol->SymbKind() == skTerminal)
                if (const int at = Index().Of(symbol->Lexem()); at >= 0)
                    ViewNodeByLexeme[static_cast<size_t>(at)] = static_cast<int>(view);
        }
    }
    const int view = ViewNodeByLexeme[static_cast<size_t>(lexeme)];
    if (view < 0) return;
    Form.TreeSynt.Select(view);
    // What came from it: the triads of the nearest node that made some.
    ClearTriadLinks();
    for (int f = FlatOf(Form.TreeSymbols[static_cast<size_t>(view)]); f >= 0; f = Flat()[static_cast<size_t>(f)].Parent)
        if (SelectTriadsOf(f, f + 1)) break;
}

void TLinkedStages::FromNode(int viewNode) {
    if (!Front || !Front->Root || viewNode < 0 || static_cast<size_t>(viewNode) >= Form.TreeSymbols.size()) return;
    const int f = FlatOf(Form.TreeSymbols[static_cast<size_t>(viewNode)]);
    if (f < 0) return;
    const TFlatNode& n = Flat()[static_cast<size_t>(f)];
    Form.TreeSynt.Select(viewNode);
    SelectLexemes(n.First, n.Last);
    Form.GridLex.SelectRow(n.First + Form.GridLex.FixedRows);
    SetNote("");
    ClearTriadLinks();
    SelectTriadsOf(f, SubtreeEnd[static_cast<size_t>(f)]);
}

void TLinkedStages::FromSymbol(const TSymbol& symbol) {
    if (!Front || !Front->Root) return;
    if (const int view = ViewNodeOf(FlatOf(&symbol)); view >= 0) FromNode(view);
}

void TLinkedStages::FromTriad(int pass, int line) {
    if (!Back || line < 0 || line >= Triads().Count(pass)) return;
    SelectTriad(Triads().BuiltOf(pass, line), pass);
}

void TLinkedStages::FromCommand(int line) {
    if (!Back || !Commands) return;
    const std::vector<int32_t>& triadOf = CommandLines();
    const int k = line - CommandsFrom;
    if (k < 0 || static_cast<size_t>(k) >= triadOf.size() || triadOf[static_cast<size_t>(k)] < 0) {
        Commands->ShowLinks(line, {});
        return;
    }
    FromTriad(2, triadOf[static_cast<size_t>(k)]);
    Commands->ShowLinks(line, Commands->LinkedLines);
}

void TLinkedStages::JumpToOperand(int pass, int line) {
    if (!Back || line < 0 || line >= Panes[pass]->Lines.Count()) return;
    const std::string_view text = Panes[pass]->Lines[line];
    const size_t hat = text.find('^');
    if (hat == std::string_view::npos) return;
    int number = 0;
    for (size_t i = hat + 1; i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000000; ++i)
        number = number * 10 + (text[i] - '0');
    FromTriad(pass, number - 1);
}

void TLinkedStages::ScrollWith(int pass, int topLine) {
    if (!Back || topLine < 0 || topLine >= Triads().Count(pass)) return;
    const TTriadLinks& links = Triads();
    for (int q = 0; q < 3; ++q) {
        if (q == pass) continue;
        int line = -1;
        for (int b = links.BuiltOf(pass, topLine); b < links.Count(0) && line < 0; ++b) line = links.InStage(q, b);
        if (line >= 0 && line != Panes[q]->TopLine) Panes[q]->ScrollTo(line);
    }
}

void TLinkedStages::FromSource(int offset) {
    if (!Front || Front->SourceLexemes == 0) return;
    if (!Spans) Spans.emplace(Form.ListIdents.Lines);
    // The last lexeme that starts at or before the offset.
    int low = 0, high = Front->SourceLexemes - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (Spans->Of(Front->Lexemes.GetLexem(mid)).Start <= offset) low = mid;
        else high = mid - 1;
    }
    const TSourceSpan span = Spans->Of(Front->Lexemes.GetLexem(low));
    if (span.Start <= offset && offset <= span.Start + span.Length) FromLexeme(low);
}

void TLinkedStages::MarkPasses() {
    const TTriadLinks& links = Triads();
    const TTriadList* lists[] = {&Back->Built, &Back->Folded, &Back->Triads};
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<uint8_t> marks = PassMarks(*Back, links, pass);
        if (marks.empty()) return;  // no stages kept: nothing to mark
        for (int i = 0; i < lists[pass]->Count(); ++i)
            if (lists[pass]->Triad(i).IsJumpTarget) marks[static_cast<size_t>(i)] |= ui::lmJumpTarget;
        Panes[pass]->SetMarks(std::move(marks));
    }
    Form.LabelTriads.Caption =
        rtl::Format(W("Триад: %d / %d / %d. Фон: синий — свёрнута, красный — лишняя операция, "
                      "зелёный — изменён операнд, серый — новый номер; * — цель перехода."),
                    {links.Count(0), links.Count(1), links.Count(2)});
    Form.LabelTriads.Changed();
}
