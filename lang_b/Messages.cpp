#include "Messages.h"

#include "Cp1251.h"
#include "SysUtils.h"

namespace msg {

#define ZINDEL_MESSAGE(name, utf8)                                \
    const std::string& name() {                                   \
        static const std::string text = rtl::Utf8ToCp1251(utf8);  \
        return text;                                              \
    }

ZINDEL_MESSAGE(FileReadError, "Ошибка чтения файла!")
ZINDEL_MESSAGE(BadLexeme, "Неверная лексема \"%s\" в строке %d!")
ZINDEL_MESSAGE(SyntaxError, "Синтаксическая ошибка в строке %d!")
ZINDEL_MESSAGE(SemanticError, "Семантическая ошибка в строке %d!")
ZINDEL_MESSAGE(EndMarker, "Конец строки")

#undef ZINDEL_MESSAGE

}  // namespace msg

std::string SyntaxErrorText(const TLexem& at) { return rtl::Format(msg::SyntaxError(), {at.Line() + 1}); }
std::string SemanticErrorText(const TLexem& at) { return rtl::Format(msg::SemanticError(), {at.Line() + 1}); }
