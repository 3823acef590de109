// One whole compilation of language A from source bytes to the output
// program, as the batch compiler runs it, for the fuzz targets.
#pragma once

#include <string_view>

#include "FncTree.h"
#include "LexAuto.h"
#include "OutputProgram.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "SysUtils.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"

// Options as bits: 1 -A, 2 -C, 4 -S.
inline void CompileA(std::string_view text, int options) {
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText(text);
    TLexList lexemes;
    TSymbStack stack;
    TTriadList triads;
    try {
        if (ScanSource(lines, lexemes) == 0) {
            lexemes.Add(TLexem::CreateMarker("end", static_cast<int>(lines.TextLength()), lines.Count() - 1, 0));
            TSymbol* root = ParseLexemes(lexemes, stack);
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
