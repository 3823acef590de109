/*
 * Turns one compilation into flat tables a page can read straight from memory: row texts, plus a
 * fixed number of 32-bit numbers for each row of a view. Lexemes has to run first, because it
 * keeps the compilation and builds the index that Tree and LinkTriads look lexemes up in. Triads
 * and ProgramLine then fill their views, LinkTriads completes the triad numbers, and Answer
 * gathers the pointers. Fail records an error at whatever stage it came and links the triads made
 * so far. Row makers refer to the compilation's lists instead of copying them, so the compilation
 * must outlive the views.
 */
#include "WebTables.h"

#include "show/StepCursor.h"

#include <algorithm>
#include <cstddef>

#include "common/Json.h"
#include "common/KeyedTable.h"

namespace {

// The number after a name is how many links a row has. It must equal the count of field names,
// since Quoted reads that many, and their order must be the one in which the methods below write
// the numbers.
constexpr TWebViewRow kViews[] = {
    {wvLexemes, "lexemes", 3, {"start", "bytes", "line"}},
    {wvTree, "tree", 4, {"parent", "first", "last", "nonterminal"}},
    {wvTriads, "triads", 4, {"jumpTarget", "origin", "previous", "mark"}},
    {wvFold, "fold", 4, {"jumpTarget", "origin", "previous", "mark"}},
    {wvSame, "same", 4, {"jumpTarget", "origin", "previous", "mark"}},
    {wvAsm, "asm", 2, {"triad", "start"}},
};
// WebView takes the table's row by the view's value, so a row out of order would describe another
// view.
static_assert(KeyedInOrder(kViews, &TWebViewRow::View, wvCount));

// The pass marks by value (TPassMark).
constexpr const char* kPassMarks[] = {"kept", "folded", "removed", "renumbered", "changed"};
// Marks reach the page as numbers that index this list. The check catches a missing or extra word,
// but not two words swapped.
static_assert(std::size(kPassMarks) == pmChanged + 1);

std::string Quoted(const char* const* names, int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + JsonQuoted(names[i]);
    return list + "]";
}

// The word of TWebAnswer at which a member stands.
constexpr int Word(size_t offset) { return static_cast<int>(offset / sizeof(int32_t)); }

// A text's words: where its pointer and its length stand.
std::string TextWords(size_t text, size_t length) {
    return "{\"text\":" + std::to_string(Word(text)) + ",\"length\":" + std::to_string(Word(length)) + "}";
}

}  // namespace

// The view must be from 0 to wvCount - 1, as it indexes the table directly.
const TWebViewRow& WebView(int view) { return kViews[view]; }

// With a maker there is no stored text, so the row count comes from Made; otherwise each stored
// row has one entry in Ends. The pointers lead into the view's own vectors and hold until those
// grow or the view goes.
TWebRows TWebView::Laid() const {
    if (Maker) return {nullptr, nullptr, Links.data(), static_cast<int32_t>(Made), Maker.get()};
    return {Text.data(), Ends.data(), Links.data(), static_cast<int32_t>(Ends.size()), nullptr};
}

// A made row is written into room, so the returned text lasts until room is next changed. A stored
// row leaves room untouched.
std::string_view RowText(const TWebRows& rows, size_t i, std::string& room) {
    if (rows.Maker) {
        rows.Maker->Row(room, i);
        return room;
    }
    // A row starts where the one before it ends. With Ends 3, 3, 8, row 0 is bytes 0 to 2, row 1
    // is empty and row 2 is the five bytes from 3.
    const uint32_t from = i ? rows.Ends[i - 1] : 0;
    return std::string_view(rows.Text + from, rows.Ends[i] - from);
}

namespace {

// A lexeme's row: its kind's name, a tab and its text, in the language of
// the compilation.
class TLexemeRows : public TRowMaker {
public:
    // The kind names are translated once here, so making a row costs a copy and not a translation.
    TLexemeRows(const TLexList& lexemes, TLanguage language) : Lexemes(lexemes), Language(language) {
        for (int k = 0; k < LexKindCount; ++k)
            Kinds[k] = TranslatedText(LexKindName(static_cast<TLexKind>(k)), language) + '\t';
    }
    void Row(std::string& out, size_t i) const override {
        const TLexem& lexem = Lexemes.GetLexem(static_cast<int>(i));
        out = Kinds[lexem.Kind()];
        out += LexemText(lexem, Language);
    }

private:
    const TLexList& Lexemes;
    const TLanguage Language;
    std::string Kinds[LexKindCount];
};

// A tree node's row: its symbol's text.
class TTreeRows : public TRowMaker {
public:
    // The maker owns the list of pointers but not the symbols, which stay with the tree.
    explicit TTreeRows(std::vector<const TSymbol*> symbols) : Symbols(std::move(symbols)) {}
    void Row(std::string& out, size_t i) const override { out = SymbolText(*Symbols[i]); }

private:
    const std::vector<const TSymbol*> Symbols;  // in pre-order
};

// A triad's row, from the list the compilation keeps of its stage.
class TTriadRows : public TRowMaker {
public:
    explicit TTriadRows(const TTriadList& triads) : Triads(triads) {}
    void Row(std::string& out, size_t i) const override {
        // AppendTriadText adds to what is there, and the caller may pass the same string for row
        // after row.
        out.clear();
        AppendTriadText(out, Triads.Triad(static_cast<int>(i)), static_cast<int>(i));
    }

private:
    const TTriadList& Triads;
};

}  // namespace

std::string WebLayout() {
#ifdef __EMSCRIPTEN__  // built natively, the core is only timed (bench/bench_web.cpp)
    // A pointer of 8 bytes would take two words, and a reader taking one word for each would get
    // half an address.
    static_assert(sizeof(void*) == sizeof(int32_t), "the page reads the answer as 32-bit words");
#endif
    std::string json = "{\"views\":[";
    for (int v = 0; v < wvCount; ++v)
        json += std::string(v ? "," : "") + "{\"name\":" + JsonQuoted(kViews[v].Name) + ",\"fields\":" +
                Quoted(kViews[v].Fields, kViews[v].Links) + "}";
    // Offsets are taken in view 0 and include where Views begins in the answer. A field of view v
    // is at its offset plus v times viewWords: with 4 words a view and ends at word 1, view 2 has
    // its ends at word 9.
    json += "],\"answer\":{\"viewWords\":" + std::to_string(Word(sizeof(TWebAnswer::Views[0]))) +
            ",\"view\":{\"text\":" + std::to_string(Word(offsetof(TWebAnswer, Views[0].Text))) +
            ",\"ends\":" + std::to_string(Word(offsetof(TWebAnswer, Views[0].Ends))) +
            ",\"links\":" + std::to_string(Word(offsetof(TWebAnswer, Views[0].Links))) +
            ",\"rows\":" + std::to_string(Word(offsetof(TWebAnswer, Views[0].Rows))) +
            "},\"error\":{\"text\":" + std::to_string(Word(offsetof(TWebAnswer, ErrorText))) +
            ",\"length\":" + std::to_string(Word(offsetof(TWebAnswer, ErrorLength))) +
            ",\"start\":" + std::to_string(Word(offsetof(TWebAnswer, ErrorStart))) +
            ",\"bytes\":" + std::to_string(Word(offsetof(TWebAnswer, ErrorBytes))) +
            ",\"lexeme\":" + std::to_string(Word(offsetof(TWebAnswer, ErrorLexeme))) + "}" +
            ",\"status\":" + TextWords(offsetof(TWebAnswer, StatusText), offsetof(TWebAnswer, StatusLength)) +
            ",\"legend\":" + TextWords(offsetof(TWebAnswer, LegendText), offsetof(TWebAnswer, LegendLength)) +
            ",\"notice\":" + TextWords(offsetof(TWebAnswer, NoticeText), offsetof(TWebAnswer, NoticeLength)) +
            ",\"reason\":" + TextWords(offsetof(TWebAnswer, ReasonText), offsetof(TWebAnswer, ReasonLength)) +
            ",\"stale\":" + std::to_string(Word(offsetof(TWebAnswer, Stale))) +
            ",\"commandsFrom\":" + std::to_string(Word(offsetof(TWebAnswer, CommandsFrom))) + "}";
    // The selection is laid out by the same rule, with its own viewWords as the step between
    // views.
    json += ",\"selection\":{\"viewWords\":" + std::to_string(Word(sizeof(TWebSelection::Views[0]))) +
            ",\"view\":{\"rows\":" + std::to_string(Word(offsetof(TWebSelection, Views[0].Rows))) +
            ",\"count\":" + std::to_string(Word(offsetof(TWebSelection, Views[0].Count))) +
            ",\"current\":" + std::to_string(Word(offsetof(TWebSelection, Views[0].Current))) +
            "},\"spanStart\":" + std::to_string(Word(offsetof(TWebSelection, SpanStart))) +
            ",\"spanLength\":" + std::to_string(Word(offsetof(TWebSelection, SpanLength))) +
            ",\"note\":" + TextWords(offsetof(TWebSelection, NoteText), offsetof(TWebSelection, NoteLength)) +
            ",\"matrixRow\":" + std::to_string(Word(offsetof(TWebSelection, MatrixRow))) +
            ",\"matrixColumn\":" + std::to_string(Word(offsetof(TWebSelection, MatrixColumn))) + "}";
    json += ",\"traces\":[\"scan\",\"parse\",\"build\"]";
    // The stepping bar's keys (as "Shift+F8") and what each does: a move
    // (TStepMove) or playing; and the speeds it offers, steps a second.
    json += ",\"stepKeys\":[";
    for (size_t i = 0; i < StepKeys().size(); ++i) {
        const TStepKey& k = StepKeys()[i];
        json += std::string(i ? "," : "") + "{\"keys\":" + JsonQuoted(k.Keys) + ",\"play\":" + (k.Play ? "true" : "false") +
                ",\"move\":" + std::to_string(static_cast<int>(k.Move)) + "}";
    }
    json += "],\"stepSpeeds\":[";
    for (size_t i = 0; i < StepSpeeds().size(); ++i) json += (i ? "," : "") + std::to_string(StepSpeeds()[i]);
    json += "]";
    json += ",\"passMarks\":" + Quoted(kPassMarks, static_cast<int>(std::size(kPassMarks)));
    json += ",\"boxes\":{\"deleteConst\":" + std::to_string(wbDeleteConst) + ",\"deleteSame\":" +
            std::to_string(wbDeleteSame) + ",\"optimizeAsm\":" + std::to_string(wbOptimizeAsm) + "}}";
    return json;
}

void TWebTables::Lexemes(const TCompilation& c) {
    Compiled = &c;
    Index.emplace(c.Lexemes);
    // Spans are found in Source, so it must already hold the text that was compiled.
    const TSourceSpans spans(Source);
    TWebView& view = Views[wvLexemes];
    const int count = EndMarkerRow ? c.Lexemes.Count() : c.SourceLexemes;
    view.Links.reserve(static_cast<size_t>(count) * static_cast<size_t>(WebLinks(wvLexemes)));
    for (int i = 0; i < count; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        const TSourceSpan span = spans.Of(lexem);
        view.Numbers({static_cast<int32_t>(span.Start), span.Length, lexem.Line()});
    }
    // The language is fixed at this moment: a later change of the interface language does not
    // reach these rows.
    view.Maker = std::make_shared<const TLexemeRows>(c.Lexemes, InterfaceLanguage());
    view.Made = static_cast<size_t>(count);
}

// Needs the index Lexemes built and a tree with a root. Symbols and numbers are gathered in one
// pass, so row i of both belongs to the same node.
void TWebTables::Tree(const TCompilation& c) {
    TWebView& view = Views[wvTree];
    const std::vector<TFlatNode> nodes = FlatTree(*c.Root, *Index);
    view.Links.reserve(nodes.size() * static_cast<size_t>(WebLinks(wvTree)));
    std::vector<const TSymbol*> symbols;
    symbols.reserve(nodes.size());
    for (const TFlatNode& node : nodes) {
        symbols.push_back(node.Symbol);
        view.Numbers({node.Parent, node.First, node.Last, node.Symbol->SymbKind() == skNonterminal ? 1 : 0});
    }
    view.Maker = std::make_shared<const TTreeRows>(std::move(symbols));
    view.Made = nodes.size();
}

// Called once for each triad stage, after Lexemes. The view is found by the stage's distance from
// TStage::Triads, so the stages and their views must be declared in the same order.
void TWebTables::Triads(TStage stage, const TTriadList& triads) {
    if (stage == TStage::Triads && Built) Built();
    // The links of the rows come when every pass has run (LinkTriads).
    const int id = wvTriads + static_cast<int>(stage) - static_cast<int>(TStage::Triads);
    TWebView& view = Views[id];
    view.Links.reserve(static_cast<size_t>(triads.Count()) * static_cast<size_t>(WebLinks(id)));
    // The jump target is final here. The two -1 and pmKept hold the places of origin, previous and
    // mark, and stand as they are if LinkTriads has nothing to put there.
    for (int i = 0; i < triads.Count(); ++i) view.Numbers({triads.Triad(i).IsJumpTarget ? 1 : 0, -1, -1, pmKept});
    // The rows are made from the copy of the list the compilation keeps
    // (TCompileOptions::KeepTriadStages), or from the list itself after
    // the last pass, which nothing changes from then on but the places.
    const TTriadList& kept =
        stage == TStage::Triads ? Compiled->Built : stage == TStage::Fold ? Compiled->Folded : Compiled->Triads;
    // Equal counts show that the compilation has the list to make rows from. Otherwise the texts
    // are stored now, while this stage's list is still as the stage left it.
    if (kept.Count() == triads.Count()) {
        view.Maker = std::make_shared<const TTriadRows>(kept);
        view.Made = static_cast<size_t>(triads.Count());
        return;
    }
    std::string text;
    for (int i = 0; i < triads.Count(); ++i) {
        text.clear();
        AppendTriadText(text, triads.Triad(i), i);
        view.Row(text);
    }
}

void TWebTables::ProgramLine(const std::string& line) {
    // The compilation gives the triad of each line before the line.
    TWebView& view = Views[wvAsm];
    const std::vector<int32_t>& triads = Compiled->ProgramTriads;
    // Rows before CommandsFrom are not commands. With CommandsFrom 3 and 5 rows stored, this line
    // is command 2 and takes triads[2]. It must be worked out before view.Row adds the line.
    const size_t at = view.Ends.size() - CommandsFrom;
    if (at == 0) view.Reserve(triads.size(), 20, WebLinks(wvAsm));
    view.Row(line);
    // A line without a triad gets -1. The start flag is 1 for the first command alone.
    view.Numbers({at < triads.size() ? triads[at] : -1, at == 0 ? 1 : 0});
}

// Fills in, in place, what Triads left open, so it belongs after the last pass that will run.
void TWebTables::LinkTriads() {
    if (!Compiled || Views[wvTriads].Count() == 0) return;  // stopped before the triads
    const TTriadLinks links(*Compiled);
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<uint8_t> marks = PassMarks(*Compiled, links, pass);
        const int stride = WebLinks(wvTriads + pass);
        auto& numbers = Views[wvTriads + pass].Links;
        // A compilation that stopped early may have fewer rows on one side. With 8 numbers at
        // stride 4 and 5 linked triads, 2 rows are filled; a pass that never ran has no numbers
        // and gives 0.
        const int rows = std::min(static_cast<int>(numbers.size()) / stride, links.Count(pass));
        for (int i = 0; i < rows; ++i) {
            int32_t* row = &numbers[static_cast<size_t>(i * stride)];
            const TLexem* origin = links.Origin(pass, i);
            row[1] = origin ? Index->Of(origin) : -1;
            // The first list has no earlier one to point back to.
            row[2] = pass > 0 ? links.Previous(pass, i) : -1;
            // With no marks for the pass, the rows keep pmKept.
            if (!marks.empty()) row[3] = marks[static_cast<size_t>(i)];
        }
    }
}

// The compilation may be null when the failure has none. The status is handed back unchanged, so a
// caller can record the error and return in one statement.
int TWebTables::Fail(const std::string& message, const TCompilation* c, rtl::TExitStatus status) {
    LinkTriads();
    Failed = true;
    // The message in the page's language (the compilation's own is Russian).
    Error = c && c->Error.Message == message ? CompileErrorText(*c, InterfaceLanguage())
                                             : TranslatedText(message, InterfaceLanguage());
    if (c && c->Error.Lexem) {
        const TLexem& at = *c->Error.Lexem;
        const TSourceSpan span = TSourceSpans(Source).OfError(at);
        ErrorStart = static_cast<int32_t>(span.Start);
        ErrorBytes = span.Length;
        // The index is absent if the failure came before Lexemes ran; the span still shows the
        // place.
        ErrorLexeme = Index ? Index->Of(&at) : -1;
    } else if (c && c->Error.Start >= 0) {
        // The error has a place in the source but no lexeme to select.
        ErrorStart = static_cast<int32_t>(c->Error.Start);
        ErrorBytes = c->Error.Length;
        ErrorLexeme = -1;
    } else {
        // A start of -1 says that the error has no place in the source.
        ErrorStart = -1;
    }
    return status;
}

// The result points into this object's views and error text, so it must be asked for again after
// they change.
const TWebAnswer& TWebTables::Answer() {
    for (int v = 0; v < wvCount; ++v) {
        const TWebView& view = Views[v];
        Laid.Views[v] = view.Laid();
    }
    Laid.ErrorText = Error.data();
    // Length -1 means no failure, which keeps it apart from a failure whose message is empty, with
    // length 0.
    Laid.ErrorLength = Failed ? static_cast<int32_t>(Error.size()) : -1;
    Laid.ErrorStart = ErrorStart;
    Laid.ErrorBytes = ErrorBytes;
    Laid.ErrorLexeme = ErrorLexeme;
    return Laid;
}
