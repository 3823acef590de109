// The texts Tarvek reports, as Windows-1251 format strings.
#pragma once

#include <string>

#include "Language.h"  // and the messages the core reports

namespace msg {

const std::string& SyntaxError();    // "Синтаксическая ошибка в строке %d поз. %d!"
const std::string& SemanticError();  // "Семантическая ошибка в строке %d поз. %d!"
const std::string& LogWriteError();  // "Ошибка записи в файл \"%s\"!\r\nОшибка компиляции: %s!"
const std::string& SaveError();      // "Ошибка записи в файл \"%s\"!"
const std::string& BadParameter();   // "Неверный параметр %d: \"%s\"!"
const std::string& SameAsSource();   // "Файл \"%s\" совпадает с исходным файлом!"
const std::string& OutputIsLog();    // "Выходной файл \"%s\" совпадает с протоколом ошибок!"
const std::string& OutOfMemory();    // "Недостаточно памяти для компиляции!"
const std::string& InternalError();  // "Внутренняя ошибка компилятора: %s!"

}  // namespace msg
