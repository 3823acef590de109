// A text quoted for JSON: what JSON itself needs escaped, every other byte
// as it is.
#include <gtest/gtest.h>

#include "common/Json.h"

TEST(Json, QuotesEveryControlCharacterAsAUnicodeEscape) {
    EXPECT_EQ(JsonQuoted("a\"b\\c\td"), "\"a\\\"b\\\\c\\td\"");
    EXPECT_EQ(JsonQuoted(std::string("l1\nl2\r\x01\x1f\x7f", 9)), "\"l1\\u000al2\\u000d\\u0001\\u001f\\u007f\"");
    EXPECT_EQ(JsonQuoted("\xd0\x94\xc0"), "\"\xd0\x94\xc0\"") << "bytes above 0x7F pass";
}
