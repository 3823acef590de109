#include "Messages.h"

#include "common/Message.h"
#include "front/Lexem.h"
#include "SysUtils.h"

namespace msg {

TARVEK_MESSAGE(FileReadError, "Ошибка чтения файла!")
TARVEK_MESSAGE(BadLexeme, "Неверная лексема \"%s\" в строке %d!")
TARVEK_MESSAGE(SyntaxError, "Синтаксическая ошибка в строке %d!")
TARVEK_MESSAGE(SemanticError, "Семантическая ошибка в строке %d!")
TARVEK_MESSAGE(EndMarker, "Конец строки")
TARVEK_MESSAGE(Success, "Компиляция успешно выполнена")

}  // namespace msg

std::string SyntaxErrorText(const TLexem& at) { return rtl::Format(msg::SyntaxError(), {at.Line() + 1}); }
std::string SemanticErrorText(const TLexem& at) { return rtl::Format(msg::SemanticError(), {at.Line() + 1}); }
