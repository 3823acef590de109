// The texts Zindel reports, as Windows-1251 format strings. They name the
// line only.
#pragma once

#include <string>

#include "Language.h"  // and the messages the core reports

namespace msg {

const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d!"

}  // namespace msg
