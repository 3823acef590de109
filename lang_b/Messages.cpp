/*
 * Fills language B's report texts, picked by output language through Tx, with a line number and,
 * for a bad lexeme, its text.
 */
#include "Messages.h"

#include "common/Message.h"
#include "front/Lexem.h"
#include "SysUtils.h"

namespace msg {

TARVEK_MESSAGE(FileReadError, BFileReadError)
TARVEK_MESSAGE(BadLexeme, BBadLexeme)
TARVEK_MESSAGE(SyntaxError, BSyntaxError)
TARVEK_MESSAGE(SemanticError, BSemanticError)
TARVEK_MESSAGE(EndMarker, BEndMarker)
TARVEK_MESSAGE(Success, BSuccess)

}  // namespace msg

std::string SyntaxErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::BSyntaxError, language), {at.Line() + 1});
}
std::string SemanticErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::BSemanticError, language), {at.Line() + 1});
}

// The line is printed as passed, so callers give the number to be shown.
std::string BadLexemeText(const std::string& lexeme, int line, TLanguage language) {
    return rtl::Format(Tx(TText::BBadLexeme, language), {lexeme, line});
}

// Language B reserves no name: its semantic errors are the core's.
std::string LanguageSemanticReason(const TCompilation&, const TLexem&, TLanguage) { return ""; }
