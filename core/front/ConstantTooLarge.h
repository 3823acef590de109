// A constant above 2147483647, as the scanner meets it: the conversion's
// own message, and where the constant stands, which no lexeme names.
#pragma once

#include <string>

#include "SysUtils.h"

class EConstantTooLarge : public rtl::EConvertError {
public:
    EConstantTooLarge(const std::string& message, int offset, int length)
        : rtl::EConvertError(message), Offset(offset), Length(length) {}
    int Offset;  // bytes, every line end counting two
    int Length;
};
