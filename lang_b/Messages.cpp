#include "Messages.h"

#include "Compile.h"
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

std::string CompileErrorText(const TCompilation& c, TLanguage language) {
    const TCompileError& e = c.Error;
    if (language == TLanguage::Russian) return e.Message;
    switch (c.Status) {
    case TCompileStatus::LexicalError:
        return rtl::Format(Tx(TText::BBadLexeme, language), {TranslatedText(LexemText(*e.Lexem), language), e.Line});
    case TCompileStatus::SyntaxError: return SyntaxErrorText(*e.Lexem, language);
    case TCompileStatus::SemanticError: return SemanticErrorText(*e.Lexem, language);
    default: return TranslatedText(e.Message, language);  // a constant too large is in English already
    }
}
