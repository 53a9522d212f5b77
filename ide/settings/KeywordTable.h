// The keyword list of one toolkit's assembler, read from its ".tbl" file: the words the
// assembler colouring marks, the characters that start a comment, and whether case counts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

class KeywordTable {
public:
    std::vector<std::string> keywords; // file order; an entry may hold blanks ("MOV A")
    std::string commentChars;          // each one starts a comment in an assembler line
    unsigned char caseSensitive = 0;

    // Reads a table file; null when the file cannot be opened. Lines longer than
    // MaxLinePiece characters are read as several lines.
    static std::unique_ptr<KeywordTable> ReadFile(const std::string& path);
    // Parses the text of a table file.
    static KeywordTable Parse(std::string_view text);

    bool IsKeyword(std::string_view word) const;
    bool IsCommentChar(char c) const;

    static constexpr std::size_t MaxLinePiece = 511;
};

} // namespace ide
