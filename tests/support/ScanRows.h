// Renders lexemes as "member text line pos offset" rows for table tests.
#pragma once

#include <string>
#include <vector>

#include "Cp1251.h"
#include "front/LexList.h"

std::string LexKindMember(TLexKind kind);

inline std::vector<std::string> LexemeRows(const TLexList& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TLexem& l = list.GetLexem(i);
        rows.push_back(LexKindMember(l.Kind()) + " " + rtl::Cp1251ToUtf8(LexemText(l)) + " " +
                       std::to_string(l.Line()) + " " + std::to_string(l.Pos()) + " " +
                       std::to_string(l.Offset()));
    }
    return rows;
}
