// The texts Tarvek reports, as Windows-1251 format strings.
#pragma once

#include <string>

#include "Lexem.h"

namespace msg {

const std::string& FileReadError();  // "Ошибка чтения файла!"
const std::string& BadLexeme();      // "Неверная лексема \"%s\" в строке %d!"
const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d поз. %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d поз. %d!"
const std::string& EndMarker();      // "Конец строки"
const std::string& LogWriteError();  // "Ошибка записи в файл \"%s\"!\r\nОшибка компиляции: %s!"
const std::string& SaveError();      // "Ошибка записи в файл \"%s\"!"
const std::string& BadParameter();   // "Неверный параметр %d: \"%s\"!"
const std::string& Success();        // "Компиляция успешно выполнена!"
const std::string& SameAsSource();   // "Файл \"%s\" совпадает с исходным файлом!"
const std::string& OutputIsLog();    // "Выходной файл \"%s\" совпадает с протоколом ошибок!"
const std::string& OutOfMemory();    // "Недостаточно памяти для компиляции!"
const std::string& InternalError();  // "Внутренняя ошибка компилятора: %s!"

}  // namespace msg

// The messages of the compiler's errors, filled in.
std::string SyntaxErrorText(const TLexem& at);
std::string SemanticErrorText(const TLexem& at);
