// The texts Zindel reports, as Windows-1251 format strings. They name the
// line only.
#pragma once

#include <string>

namespace msg {

const std::string& FileReadError();  // "Ошибка чтения файла!"
const std::string& BadLexeme();      // "Неверная лексема \"%s\" в строке %d!"
const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d!"
const std::string& EndMarker();      // "Конец строки"

}  // namespace msg
