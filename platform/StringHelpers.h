// Small text helpers every layer shares: a compare that ignores the case of ASCII letters, a
// lower-casing, a trim, a line splitter and the menu text of a recent-file entry. They work on bytes and never look at the locale, so a name or a
// line reads the same whatever language the user runs in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The C locale's white space: blank, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Whether the two texts are equal when ASCII letters are compared without regard to case
// (other bytes compare as they are).
bool equalsNoCase(std::string_view a, std::string_view b);
// Whether the text equals one of the candidates so.
bool equalsNoCaseOneOf(std::string_view text, std::initializer_list<std::string_view> candidates);

// The text with its ASCII letters lower-cased (other bytes as they are).
std::string lowerCase(std::string_view text);

// The text without the characters of blanks at either end.
std::string_view trimmed(std::string_view text, std::string_view blanks = kWhiteSpace);

// The lines of a text, each without its LF or CR LF; a final LF ends the last line without
// starting another, and an empty text has no line. The views point into the text.
std::vector<std::string_view> splitLines(std::string_view text);

// Appends the code point's UTF-8 bytes.
void appendUtf8(char32_t c, std::string& out);

// The menu text of entry index (from 0) of a recent-file list: the entry's number, a blank and
// the name. Alt picks the first nine by their digit and the tenth by its 0 ("1&0"); later
// ones have no letter, which would be the first one's again. A "&" of the name stays a
// character ("&&"), not a letter.
std::string recentListMenuText(std::size_t index, std::string_view name);

} // namespace platform
