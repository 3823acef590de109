// The texts Zindel reports, as Windows-1251 format strings. They name the
// line only.
#pragma once

#include <string>

#include "Lexem.h"

namespace msg {

const std::string& FileReadError();  // "Ошибка чтения файла!"
const std::string& BadLexeme();      // "Неверная лексема \"%s\" в строке %d!"
const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d!"
const std::string& EndMarker();      // "Конец строки"

}  // namespace msg

// The messages of the compiler's errors, filled in.
std::string SyntaxErrorText(const TLexem& at);
std::string SemanticErrorText(const TLexem& at);
