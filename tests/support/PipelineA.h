// Runs language A through scanner, parser and triad generation for tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Compile.h"
#include "Cp1251.h"
#include "names/FncTree.h"
#include "show/StageText.h"

// The text n times over: the bulk of a large source.
inline std::string Repeat(std::string_view s, int n) {
    std::string r;
    r.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// A compilation up to the triads as generated, with what the tests read.
struct TCompiledA {
    std::unique_ptr<TCompilation> C;
    TTriadList& Triads;
    const TSymbol* Root;           // the tree, when parsing succeeded
    const TLexem* SyntaxError;     // where the parse stopped, when it failed
    const TLexem* SemanticError;

    explicit TCompiledA(std::unique_ptr<TCompilation> c)
        : C(std::move(c)), Triads(C->Triads), Root(C->Root),
          SyntaxError(C->Status == TCompileStatus::SyntaxError ? C->Error.Lexem : nullptr),
          SemanticError(C->Status == TCompileStatus::SemanticError ? C->Error.Lexem : nullptr) {}

    bool Parsed() const { return Root != nullptr; }
    bool Built() const { return Root && !SemanticError; }

    // "line pos" of the syntax or semantic error lexeme (Line + 1, Pos).
    std::string ErrorAt() const {
        const TLexem* at = SyntaxError ? SyntaxError : SemanticError;
        if (!at) return "none";
        return std::to_string(at->Line() + 1) + " " + std::to_string(at->Pos());
    }
    std::vector<std::string> Tree() const { return Root ? Utf8(TreeLines(*Root)) : std::vector<std::string>{}; }
    std::vector<std::string> TriadLines() const { return Utf8(MarkedTriadLines(Triads)); }

    static std::vector<std::string> Utf8(std::vector<std::string> lines) {
        for (std::string& l : lines) l = rtl::Cp1251ToUtf8(l);
        return lines;
    }
};

// Scans, parses and, if that succeeds, builds triads.
inline std::unique_ptr<TCompiledA> CompileA(std::string_view text) {
    rtl::TStringList source;
    source.SetText(text);
    TCompileOptions options;
    options.StopAfter = TStage::Triads;
    return std::make_unique<TCompiledA>(Compile(source, options));
}

// Triad listing lines joined by "; " with the TAB after the number dropped,
// e.g. "1: < (a, b); 2: if (^1, ^5) *".
inline std::string Listing(const TCompiledA& c) {
    std::string text;
    for (std::string line : c.TriadLines()) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) line.replace(tab, 1, " ");
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

#include "TrdAsm.h"
#include "triads/TrdOpt.h"

// A compilation up to the places of the triads' results, with the passes
// the options ask for.
inline std::unique_ptr<TCompiledA> CompileToPlaces(std::string_view text, TCompileOptions options = {}) {
    rtl::TStringList source;
    source.SetText(text);
    options.StopAfter = TStage::Places;
    return std::make_unique<TCompiledA>(Compile(source, options));
}

// The commands of GenerateAsm for the triads with their places, one entry
// per line (an entry of two commands stays one string with CR LF inside).
inline std::vector<std::string> AsmEntries(const TCompiledA& c, bool optimise) {
    rtl::TStringList lines;
    GenerateAsm(c.Triads, 0, c.Triads.Count(), lines, optimise);
    return lines.ToVector();
}
