/*
 * Parses the text as a 64-bit number first, so that one just outside 32 bits, such as 2147483648,
 * is read whole and then turned down by the range test.
 */
#include "common/EnteredValue.h"

#include <climits>
#include <stdexcept>

#include "Cp1251.h"
#include "Texts.h"

std::optional<int32_t> EnteredValue(const std::string& text) {
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    while (used < text.size() && text[used] == ' ') ++used;
    if (used == 0 || used != text.size() || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string EnteredValueError(const std::string& name) {
    return name + ": " + UiText(TText::ExplorerEnteredValue);
}
