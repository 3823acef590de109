/*
 * Turns the status and error data a failed compilation recorded into a sentence of explanation,
 * and finds the bytes of the source to mark for it. The status picks the branch; the syntax and
 * semantic branches also need the lexeme stored with the error and give an empty string without
 * it. MessageWithReason appends the sentence to the compiler's message, and StatusAfterLoad passes
 * that on for a failed load.
 */
#include "show/ErrorReason.h"

#include <algorithm>

#include "Language.h"
#include "show/StageLinks.h"
#include "SysUtils.h"

namespace {

// A terminal as the source writes it; the parser's start marker as the
// start of the text.
std::string TerminalText(const TLexem& lexem, const TCompilation& c, TLanguage language) {
    // The marker is recognised by its address, not its text, so the lexeme must come here by
    // reference; a copy of the marker would be printed as an ordinary lexeme.
    if (c.Stack.StartMarker && &lexem == &*c.Stack.StartMarker) return Tx(TText::ReasonStart, language);
    return LexemText(lexem, language);
}

std::string SyntaxReason(const TCompilation& c, const TLexem& input, TLanguage language) {
    if (!c.Error.Top) return "";
    const std::string top = TerminalText(*c.Error.Top, c, language), next = TerminalText(input, c, language);
    // A blank relation means the matrix has none for this pair. This text takes the incoming
    // lexeme first, the one below takes the stack's top first.
    if (c.Error.Relation == ' ') return rtl::Format(Tx(TText::ReasonCannotFollow, language), {next, top});
    return rtl::Format(Tx(TText::ReasonNoRule, language), {top, next});
}

std::string SemanticReason(const TCompilation& c, const TLexem& at, TLanguage language) {
    if (std::string own = LanguageSemanticReason(c, at, language); !own.empty()) return own;
    // The lexeme before ":=" is an assignment's target.
    const int index = TLexemeIndex(c.Lexemes).Of(&at);
    // The lookahead needs a lexeme found in the list and not the last one there.
    if (index >= 0 && index + 1 < c.Lexemes.Count() && c.Lexemes.GetLexem(index + 1).Kind() == lkAssign)
        return rtl::Format(Tx(TText::ReasonNotAVariable, language), {LexemText(at, language)});
    return rtl::Format(Tx(TText::ReasonNoValue, language), {LexemText(at, language)});
}

}  // namespace

std::string ErrorReason(const TCompilation& c, TLanguage language) {
    const TCompileError& e = c.Error;
    switch (c.Status) {
    case TCompileStatus::LexicalError:
        return Tx(TText::ReasonNoLexeme, language);
    case TCompileStatus::SyntaxError: return e.Lexem ? SyntaxReason(c, *e.Lexem, language) : "";
    case TCompileStatus::SemanticError: return e.Lexem ? SemanticReason(c, *e.Lexem, language) : "";
    case TCompileStatus::ConstantTooLarge: return Tx(TText::ReasonConstantLimit, language);
    default: return "";
    }
}

std::string MessageWithReason(const TCompilation& c, TLanguage language) {
    const std::string reason = ErrorReason(c, language);
    const std::string message = CompileErrorText(c, language);
    return reason.empty() ? message : message + " \x97 " + reason;  // an em dash
}

std::string StatusAfterLoad(const TCompilation* c, TLanguage language) {
    if (!c) return msg::FileReadError(language);
    return c->Succeeded() ? msg::Success(language) : MessageWithReason(*c, language);
}

TSourceSpan ErrorSpan(const TCompilation& c, const rtl::TStringList& source) {
    if (c.Succeeded()) return {-1, 0};
    // Tested before the lexeme, because this error carries its own start and length.
    if (c.Status == TCompileStatus::ConstantTooLarge) return {c.Error.Start, std::max(c.Error.Length, 1)};
    if (!c.Error.Lexem) return {-1, 0};
    const TSourceSpan span = TSourceSpans(source).OfError(*c.Error.Lexem);
    // A zero-length span is widened to one byte so that there is something to mark.
    return {span.Start, std::max(span.Length, 1)};
}
