// Runs language A through scanner, parser and triad generation for tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "FncTree.h"
#include "LexAuto.h"
#include "Messages.h"
#include "StageText.h"
#include "SyntSymb.h"
#include "TrdMake.h"

struct TCompiledA {
    rtl::TStringList Source;
    TLexList Lexemes;
    TSymbStack Stack;
    TSymbol* Root = nullptr;             // the tree, when parsing succeeded
    std::unique_ptr<TSymbol> Error;      // the error symbol, when it failed
    TTriadList Triads;
    TLexem* SemanticError = nullptr;
    bool Parsed() const { return Root != nullptr; }
    bool Built() const { return Root && !SemanticError; }

    // "line pos" of the syntax or semantic error lexeme (Line + 1, Pos).
    std::string ErrorAt() const {
        const TLexem* at = Error ? Error->Lexem() : SemanticError;
        if (!at) return "none";
        return std::to_string(at->Line + 1) + " " + std::to_string(at->Pos);
    }
    std::vector<std::string> Tree() const { return Root ? Utf8(TreeLines(*Root)) : std::vector<std::string>{}; }
    std::vector<std::string> TriadLines() const { return Utf8(MarkedTriadLines(Triads)); }

    static std::vector<std::string> Utf8(std::vector<std::string> lines) {
        for (std::string& l : lines) l = rtl::Cp1251ToUtf8(l);
        return lines;
    }
};

// Scans (which must succeed), parses and, if that succeeds, builds triads.
inline std::unique_ptr<TCompiledA> CompileA(std::string_view text) {
    auto c = std::make_unique<TCompiledA>();
    c->Source.SetText(text);
    if (ScanSource(c->Source, c->Lexemes) != 0) return c;
    c->Lexemes.Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(c->Source.TextLength()),
                                        c->Source.Count() - 1, 0));
    TSymbol* result = ParseLexemes(c->Lexemes, c->Stack);
    if (result->SymbKind() == skTerminal) {
        c->Error.reset(result);
        return c;
    }
    c->Root = result;
    c->SemanticError = BuildTriads(c->Root, c->Triads);
    return c;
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
#include "TrdOpt.h"

struct TStageOptions {
    bool Fold = true, DeleteConst = true, Same = true, DeleteSame = true, Optimise = true;
};

// The optimisation stage and the commands of GenerateAsm, one entry per
// line (an entry of two commands stays one string with CR LF inside).
inline std::vector<std::string> AsmEntries(TCompiledA& c, const TStageOptions& o = {}) {
    if (o.Fold) {
        FoldConstants(c.Triads);
        if (o.DeleteConst) c.Triads.DeleteTriadsOfKind(tdConst);
    }
    if (o.Same) {
        RemoveSameTriads(c.Triads);
        if (o.DeleteSame) c.Triads.DeleteTriadsOfKind(tdSame);
    }
    AllocateTemps(c.Triads);
    rtl::TStringList lines;
    GenerateAsm(c.Triads, lines, o.Optimise);
    return lines.ToVector();
}
