// JSON text that any stage or face writes.
#pragma once

#include <string>
#include <string_view>

// The text as a JSON string: quotes around it, and only ASCII escaped, so
// that it can be in Windows-1251 or in UTF-8.
std::string JsonQuoted(std::string_view text);
