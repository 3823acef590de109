/*
 * Builds the compiler's messages by filling format strings chosen by language, and finds the
 * likely reason for a semantic error from the identifier it points at.
 */
#include "Messages.h"

#include "common/Message.h"
#include "front/Lexem.h"
#include "Compile.h"
#include "OutputNames.h"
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

// The lexeme's line counts from zero and is shown from one; the position is passed on unchanged.
std::string SyntaxErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::ASyntaxError, language), {at.Line() + 1, at.Pos()});
}
std::string SemanticErrorText(const TLexem& at, TLanguage language) {
    return rtl::Format(Tx(TText::ASemanticError, language), {at.Line() + 1, at.Pos()});
}

// Unlike the two functions above, this one prints the line as given, so the caller passes the
// number to be shown.
std::string BadLexemeText(const std::string& lexeme, int line, TLanguage language) {
    return rtl::Format(Tx(TText::ABadLexeme, language), {lexeme, line});
}

// An empty string means that no particular reason was found.
std::string LanguageSemanticReason(const TCompilation& c, const TLexem& at, TLanguage language) {
    if (at.Kind() != lkIdent) return "";
    const std::string& name = VarName(at);
    // The exact spelling is tested before IsOutputWord, which ignores case and would claim
    // "Result" too; "result" does get that general reason.
    if (name == "Result") return Tx(TText::ReasonResultName, language);
    if (name == "InpVar") return Tx(TText::ReasonInputAssigned, language);
    if (IsOutputWord(name)) return rtl::Format(Tx(TText::ReasonOutputWord, language), {name});
    // A case twin: the first identifier before it spelt alike but for case.
    const std::string lower = LowerCase(name);
    // The search stops at the lexeme itself, recognised by address, so at should refer into
    // c.Lexemes. With "Total" earlier and "total" here, the message names "Total" and its line.
    for (int i = 0; i < c.Lexemes.Count(); ++i) {
        const TLexem& other = c.Lexemes.GetLexem(i);
        if (&other == &at) break;
        if (other.Kind() == lkIdent && VarName(other) != name && LowerCase(VarName(other)) == lower)
            return rtl::Format(Tx(TText::ReasonCaseTwin, language), {name, VarName(other), other.Line() + 1});
    }
    return "";
}
