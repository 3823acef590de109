/*
 * Builds the quoted string byte by byte, passing bytes from 0x80 up unchanged.
 */
#include "common/Json.h"

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, such bytes would be negative and pass for control characters
        // below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + '"';
}
