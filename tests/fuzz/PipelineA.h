// One whole compilation of language A from source bytes to the output
// program, as the batch compiler runs it, for the fuzz targets.
#pragma once

#include <optional>
#include <string_view>

#include "FncTree.h"
#include "LexAuto.h"
#include "OutputProgram.h"
#include "ScanParse.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "SysUtils.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"

// Options as bits: 1 -A, 2 -C, 4 -S; 8 has the parser follow the scanner
// on a second thread, as in Tarvek, instead of parsing after the scan.
inline void CompileA(std::string_view text, int options) {
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText(text);
    TLexList lexemes;
    TSymbStack stack;
    TTriadList triads;
    try {
        const TLexem end = TLexem::CreateMarker("end", static_cast<int>(lines.TextLength()), lines.Count() - 1, 0);
        TScanParse scanned;
        if (options & 8) {
            scanned = ScanAndParse(
                lines, lexemes, stack,
                [](const rtl::TStringList& l, TLexList& list, std::optional<TLexem>& marker) {
                    return ScanSource(l, list, marker);
                },
                end);
        } else if ((scanned.ErrorLine = ScanSource(lines, lexemes)) == 0) {
            lexemes.Add(end);
            scanned.Root = ParseLexemes(lexemes, stack);
        }
        if (scanned.ErrorLine == 0) {
            TSymbol* root = scanned.Root;
            if (root->SymbKind() == skTerminal) {
                delete root;
            } else if (!BuildTriads(root, triads)) {
                if (options & 2) {
                    FoldConstants(triads);
                    triads.DeleteTriadsOfKind(tdConst);
                }
                if (options & 4) {
                    RemoveSameTriads(triads);
                    triads.DeleteTriadsOfKind(tdSame);
                }
                const int temps = AllocateTemps(triads);
                OutputProgram(triads, temps, options & 1);
            }
        }
    } catch (const rtl::EConvertError&) {
        // A constant above 2147483647: the one failure a source may raise.
    }
    FreeIdentTable();
}
