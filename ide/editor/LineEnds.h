// Line ends of text files: the three styles and their texts, detection of a file's style
// from its first bytes, finding line ends in file bytes, and splitting inserted text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

constexpr int LINE_END_DOS = 0;  // CR LF
constexpr int LINE_END_UNIX = 1; // LF
constexpr int LINE_END_MAC = 2;  // CR

// The style is detected from the first line of the first block the loader reads.
constexpr size_t LINE_END_DETECT_BLOCK = 32768;

bool IsLineEndStyle(int style);
// The line-end text of a valid style.
std::string_view LineEndText(int style);

// The style of a file whose bytes begin with `bytes`: the first CR or LF among the first
// LINE_END_DETECT_BLOCK bytes decides; none gives DOS, an LF UNIX, a CR followed by an LF
// DOS and a lone CR MAC. A CR that is the block's last byte is judged by the byte after it,
// so `bytes` should reach one byte past the block when the file does.
int DetectLineEndStyle(std::string_view bytes);

// Position of the first line end of `style` at or after `from`, or npos. In DOS style a CR
// that follows a CR which did not end a line is part of the line, so CR CR LF ends nothing.
size_t FindLineEnd(std::string_view bytes, size_t from, int style);

// Splits text to be inserted into its lines: a CR ends a line, an LF right after a CR goes
// with it, a lone LF is an ordinary character, and the text ends at its first NUL.
std::vector<std::string_view> SplitInsertText(std::string_view text);

// Text from outside the editor (the clipboard, a drop) as the buffer inserts it: each LF
// that no CR precedes becomes CR LF, so text with Linux line ends goes in as lines.
std::string InsertableText(std::string_view text);

} // namespace ide
