#include "Messages.h"

#include "common/Message.h"
#include "front/Lexem.h"
#include "SysUtils.h"

namespace msg {

TARVEK_MESSAGE(FileReadError, "Ошибка чтения файла!")
TARVEK_MESSAGE(BadLexeme, "Неверная лексема \"%s\" в строке %d!")
TARVEK_MESSAGE(SyntaxError, "Синтаксическая ошибка в строке %d поз. %d!")
TARVEK_MESSAGE(SemanticError, "Семантическая ошибка в строке %d поз. %d!")
TARVEK_MESSAGE(EndMarker, "Конец строки")
TARVEK_MESSAGE(LogWriteError, "Ошибка записи в файл \"%s\"!\r\nОшибка компиляции: %s!")
TARVEK_MESSAGE(SaveError, "Ошибка записи в файл \"%s\"!")
TARVEK_MESSAGE(BadParameter, "Неверный параметр %d: \"%s\"!")
TARVEK_MESSAGE(Success, "Компиляция успешно выполнена!")
TARVEK_MESSAGE(SameAsSource, "Файл \"%s\" совпадает с исходным файлом!")
TARVEK_MESSAGE(OutputIsLog, "Выходной файл \"%s\" совпадает с протоколом ошибок!")
TARVEK_MESSAGE(OutOfMemory, "Недостаточно памяти для компиляции!")
TARVEK_MESSAGE(InternalError, "Внутренняя ошибка компилятора: %s!")

}  // namespace msg

std::string SyntaxErrorText(const TLexem& at) { return rtl::Format(msg::SyntaxError(), {at.Line() + 1, at.Pos()}); }
std::string SemanticErrorText(const TLexem& at) { return rtl::Format(msg::SemanticError(), {at.Line() + 1, at.Pos()}); }
