// The lookups every language's tables get the same way: the language gives
// only the rows (Language.h).
#include "Language.h"

#include "common/KeyedTable.h"

namespace {

const TKindTexts<LexKindCount>& Texts() {
    static const TKindTexts<LexKindCount> texts(LexKindRows);
    return texts;
}

}  // namespace

const std::string& LexKindText(TLexKind kind) { return Texts().Text[kind]; }
const std::string& LexKindName(TLexKind kind) { return Texts().Name[kind]; }

const char* RuleTable(int rule) { return RuleRows[rule - 1].Text; }

// Any number outside the table names an E, as the rules of chains do.
const char* RuleName(int rule) { return rule >= 1 && rule <= RuleCount ? RuleRows[rule - 1].Name : "E"; }

char PrecedenceMatrix(TLexKind top, TLexKind input) { return PrecedenceRows[top][input]; }
