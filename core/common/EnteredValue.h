// A start value as the user types it on a run page: a 32-bit integer, with
// blanks after it. The windows and the web page check it here, and show
// EnteredValueError when it is not one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::optional<int32_t> EnteredValue(const std::string& text);
// "NAME: нужно целое число от -2147483648 до 2147483647" (Windows-1251).
std::string EnteredValueError(const std::string& name);
