#include "WebTables.h"

#include <algorithm>

void TWebTables::Lexemes(const TCompilation& c) {
    Compiled = &c;
    Index.emplace(c.Lexemes);
    const TSourceSpans spans(Source);
    TWebView& view = Views[wvLexemes];
    const int count = EndMarkerRow ? c.Lexemes.Count() : c.SourceLexemes;
    std::string row;
    for (int i = 0; i < count; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        const TSourceSpan span = spans.Of(lexem);
        row = LexKindName(lexem.Kind());
        row += '\t';
        row += LexemText(lexem);
        view.Row(row);
        view.Links.insert(view.Links.end(), {static_cast<int32_t>(span.Start), span.Length, lexem.Line()});
    }
}

void TWebTables::Tree(const TCompilation& c) {
    TWebView& view = Views[wvTree];
    for (const TFlatNode& node : FlatTree(*c.Root, *Index)) {
        view.Row(SymbolText(*node.Symbol));
        view.Links.insert(view.Links.end(),
                          {node.Parent, node.First, node.Last, node.Symbol->SymbKind() == skNonterminal ? 1 : 0});
    }
}

void TWebTables::Triads(TStage stage, const TTriadList& triads) {
    // The links of the rows come when every pass has run (LinkTriads).
    TWebView& view = Views[wvTriads + static_cast<int>(stage) - static_cast<int>(TStage::Triads)];
    std::string text;
    for (int i = 0; i < triads.Count(); ++i) {
        text.clear();
        AppendTriadText(text, triads.Triad(i), i);
        view.Row(text);
        view.Links.insert(view.Links.end(), {triads.Triad(i).IsJumpTarget ? 1 : 0, -1, -1, pmKept});
    }
}

void TWebTables::ProgramLine(const std::string& line) {
    TWebView& view = Views[wvAsm];
    if (view.Ends.empty()) Commands = CommandTriads(*Compiled, OptimizeAsm);
    const size_t at = view.Ends.size();
    view.Row(line);
    view.Links.push_back(at < Commands.size() ? Commands[at] : -1);
}

void TWebTables::LinkTriads() {
    if (!Compiled || Views[wvTriads].Ends.empty()) return;  // stopped before the triads
    const TTriadLinks links(*Compiled);
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<uint8_t> marks = PassMarks(*Compiled, links, pass);
        const int stride = kWebLinks[wvTriads + pass];
        std::vector<int32_t>& numbers = Views[wvTriads + pass].Links;
        const int rows = std::min(static_cast<int>(numbers.size()) / stride, links.Count(pass));
        for (int i = 0; i < rows; ++i) {
            int32_t* row = &numbers[static_cast<size_t>(i * stride)];
            const TLexem* origin = links.Origin(pass, i);
            row[1] = origin ? Index->Of(origin) : -1;
            row[2] = pass > 0 ? links.Previous(pass, i) : -1;
            if (!marks.empty()) row[3] = marks[static_cast<size_t>(i)];
        }
    }
}

int TWebTables::Fail(const std::string& message, const TCompilation* c, rtl::TExitStatus status) {
    LinkTriads();
    Failed = true;
    Error = message;
    if (c && c->Error.Lexem) {
        const TLexem& at = *c->Error.Lexem;
        const TSourceSpan span = TSourceSpans(Source).OfError(at);
        ErrorStart = static_cast<int32_t>(span.Start);
        ErrorBytes = span.Length;
        ErrorLexeme = Index ? Index->Of(&at) : -1;
    } else {
        ErrorStart = -1;
    }
    return status;
}

const TWebAnswer& TWebTables::Answer() {
    for (int v = 0; v < wvCount; ++v) {
        const TWebView& view = Views[v];
        Laid.Views[v] = {view.Text.data(), view.Ends.data(), view.Links.data(), static_cast<int32_t>(view.Ends.size())};
    }
    Laid.ErrorText = Error.data();
    Laid.ErrorLength = Failed ? static_cast<int32_t>(Error.size()) : -1;
    Laid.ErrorStart = ErrorStart;
    Laid.ErrorBytes = ErrorBytes;
    Laid.ErrorLexeme = ErrorLexeme;
    return Laid;
}
