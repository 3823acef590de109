// What the tests of language B share: a compilation up to the triads as
// generated, with its lexeme rows, its error and its listing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Compile.h"
#include "IdentTableTest.h"
#include "Language.h"
#include "LexAuto.h"
#include "Messages.h"
#include "ScanRows.h"
#include "SysUtils.h"
#include "TreeRun.h"
#include "TrdMake.h"
#include "show/ErrorReason.h"
#include "show/StageRuns.h"
#include "show/StageText.h"
#include "show/Timeline.h"
#include "triads/TrdOpt.h"
#include "triads/TriadRun.h"

using V = std::vector<std::string>;

class LanguageB : public WithIdentTable {
protected:
    struct TResult {
        int Scan = 0;
        V Rows;             // the lexemes of the source, or the scan's with its error marker
        std::string Error;  // "syntax N" or "semantic N", N the line from 1
        std::string Listing;
        std::unique_ptr<TCompilation> C;
        TTriadList& Triads() { return C->Triads; }
    };

    // Runs the stages of Zindel up to the triads as generated; the listing
    // as "1: and (b, c); 2: ...".
    TResult Compile(std::string_view text) {
        TResult r;
        rtl::TStringList lines;
        lines.SetText(text);
        TCompileOptions options;
        options.StopAfter = TStage::Triads;
        r.C = ::Compile(lines, options);
        const TCompilation& c = *r.C;
        r.Scan = c.Error.Line;
        r.Rows = LexemeRows(c.Lexemes);
        if (c.Status == TCompileStatus::LexicalError) return r;
        r.Rows.pop_back();  // the end marker
        if (const TLexem* at = c.Error.Lexem)
            r.Error = (c.Status == TCompileStatus::SyntaxError ? "syntax " : "semantic ") +
                      std::to_string(at->Line() + 1) + " " + LexemText(*at);
        else
            r.Listing = Listing(c.Triads);
        return r;
    }
    static std::string Listing(const TTriadList& triads) {
        std::string text;
        for (std::string line : MarkedTriadLines(triads)) {
            line.replace(line.find('\t'), 1, " ");
            text += (text.empty() ? "" : "; ") + line;
        }
        return text;
    }
};

inline std::vector<std::string> Kinds(const V& rows) {
    V kinds;
    for (const std::string& row : rows) kinds.push_back(row.substr(0, row.find(' ')));
    return kinds;
}
