// The texts Tarvek reports, as Windows-1251 format strings.
#pragma once

#include <string>

namespace msg {

const std::string& FileReadError();  // "Ошибка чтения файла!"
const std::string& BadLexeme();      // "Неверная лексема \"%s\" в строке %d!"
const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d поз. %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d поз. %d!"
const std::string& EndMarker();      // "Конец строки"

}  // namespace msg
