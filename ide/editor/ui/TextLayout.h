// How a line of text is laid out in character cells: each character (a UTF-8 sequence, or a
// byte that is none; a CR or LF inside a line too) takes one cell, and tabs advance to the
// next multiple of the tab size, counted from the line start. Conversions between character
// indexes and expanded (display) columns, for painting, the caret, clicks and vertical moves.
#pragma once

#include <string>
#include <string_view>

namespace ide {

// The line's length with tabs expanded.
int ExpandedLength(std::string_view line, int tabSize);
// The display column at which the character at charIndex starts (charIndex may be the
// line's length: the column after the text).
int ExpandedColumn(std::string_view line, int charIndex, int tabSize);
// The character whose cells cover the display column (the line's length when the column
// lies past the text): where a click at that column lands.
int CharIndexAtColumn(std::string_view line, int column, int tabSize);
// The character boundary nearest to the display column, for moving between lines: a tab
// that covers the column puts the caret before or after it, whichever is nearer.
int NearestCharIndexAtColumn(std::string_view line, int column, int tabSize);
// The code point shown for the character that starts at pos: a CR or LF the line keeps, which
// fonts draw as nothing, as an arrow (left for CR, down for LF), so that neither passes for a
// line end; any other as CharCodeAt gives it (a byte that is no character as U+FFFD).
char32_t ShownCharCode(std::string_view line, int pos);
// The characters from charIndex on as they are shown: tabs turned into blanks up to each
// tab stop, a CR or LF inside the line as an arrow in its one cell, a byte that is no UTF-8
// character as a replacement sign; startColumn is the display column of charIndex.
std::string ExpandTabs(std::string_view line, int charIndex, int endIndex, int startColumn, int tabSize);

} // namespace ide
