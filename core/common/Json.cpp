#include "common/Json.h"

#include "SysUtils.h"

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += rtl::Format("\\u%.4x", {static_cast<int>(c)});
        } else {
            out += ch;
        }
    }
    return out + '"';
}
