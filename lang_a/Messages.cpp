#include "Messages.h"

#include "common/Message.h"
#include "front/Lexem.h"
#include "SysUtils.h"

namespace msg {

TARVEK_MESSAGE(FileReadError, AFileReadError)
TARVEK_MESSAGE(BadLexeme, ABadLexeme)
TARVEK_MESSAGE(SyntaxError, ASyntaxError)
TARVEK_MESSAGE(SemanticError, ASemanticError)
TARVEK_MESSAGE(EndMarker, AEndMarker)
TARVEK_MESSAGE(LogWriteError, ALogWriteError)
TARVEK_MESSAGE(SaveError, ASaveError)
TARVEK_MESSAGE(BadParameter, ABadParameter)
TARVEK_MESSAGE(Success, ASuccess)
TARVEK_MESSAGE(SameAsSource, ASameAsSource)
TARVEK_MESSAGE(OutputIsLog, AOutputIsLog)
TARVEK_MESSAGE(OutOfMemory, AOutOfMemory)
TARVEK_MESSAGE(InternalError, AInternalError)

}  // namespace msg

std::string SyntaxErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::ASyntaxError, language), {at.Line() + 1, at.Pos()});
}
std::string SemanticErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::ASemanticError, language), {at.Line() + 1, at.Pos()});
}

std::string BadLexemeText(const std::string& lexeme, int line, TLanguage language) {
    return rtl::Format(Tx(TText::ABadLexeme, language), {lexeme, line});
}
