// The code point the view draws for each character of a line kept as bytes.
#include "ide/editor/ui/Utf8Chars.h"

#include <gtest/gtest.h>

#include <string>

using namespace ide;

TEST(Utf8Chars, EachCharacterHasTheCodePointItShows)
{
    struct Case {
        std::string line;
        int pos;
        char32_t code;
    } cases[] = {
        {"a", 0, U'a'},
        {"\xC3\xB6", 0, U'\u00F6'},               // ö in UTF-8
        {"\xE4\xB8\xAD", 0, U'\u4E2D'},           // 中
        {"\xF0\x9F\x98\x80", 0, U'\U0001F600'},   // an emoji, four bytes
        {"caf\xE9 x", 3, U'\uFFFD'},              // a Latin-1 letter: the replacement sign
        {"\xE4\xB8", 0, U'\uFFFD'},               // a sequence cut short
        {"\xED\xA0\x80", 0, U'\uFFFD'},           // a surrogate is no character
        {"\x80", 0, U'\uFFFD'},                   // a stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(CharCodeAt(c.line, c.pos), c.code);
    }
}
