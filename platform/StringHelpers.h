// Small text helpers every layer shares: a compare that ignores the case of ASCII letters, a
// lower-casing, a trim, a line splitter, and the texts of menu items, tabs and buttons made
// from names (shown as they are, with a letter of their own). They work on bytes and never
// look at the locale, so a name or a line reads the same whatever language the user runs in.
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

// A text for a control that reads "&" as the mark of its letter (a menu item, a tab, a button,
// a group box, a docking window's title), shown as it stands: each "&" doubled, so a name
// such as "a&b.c" keeps its "&" and gives the control no letter.
std::string literalLabel(std::string_view text);

// The letter a label's single "&" marks, in upper case ("Sav&e All" gives 'E'); 0 for none.
char labelLetter(std::string_view label);

// The text shown as it stands (literalLabel), with a letter that Alt picks it by: the first
// ASCII letter or digit that begins a word and is not in taken yet, else the first such
// character anywhere; none when each is taken. The letter marked joins taken (in upper case).
std::string labelWithFreeLetter(std::string_view text, std::string& taken);

// The menu texts of a numbered list of names (the recent files, the open windows): each
// entry's number, a blank and its name shown as it stands. Alt picks the first nine by their
// digit and the tenth by its 0 ("1&0"); a later one by a letter of its name that no entry
// before it took.
std::vector<std::string> numberedMenuTexts(const std::vector<std::string>& names);

} // namespace platform
