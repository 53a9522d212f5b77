/*
 * Parses the text of a toolkit's keyword table line by line. Each line is cut into pieces of at
 * most MaxLinePiece characters, and each trimmed piece is either a #CommentChars: or
 * #CaseSensitive: directive or a keyword, with its first '#' and what follows dropped. IsKeyword
 * scans the whole list in order and compares case only when caseSensitive is set.
 */
#include "ide/settings/KeywordTable.h"

#include "ide/settings/TextHelpers.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace ide {

namespace {

// "1", "true", "yes" turn the flag on, "0", "false", "no" off, in any case; anything else
// leaves it alone.
std::optional<unsigned char> parseFlag(std::string_view s)
{
    for (std::string_view on : {"1", "true", "yes"})
        if (platform::equalsNoCase(s, on))
            return 1;
    for (std::string_view off : {"0", "false", "no"})
        if (platform::equalsNoCase(s, off))
            return 0;
    return std::nullopt;
}

void parsePiece(KeywordTable& table, std::string_view rawPiece)
{
    static constexpr std::string_view commentDirective = "#CommentChars:";
    static constexpr std::string_view caseDirective = "#CaseSensitive:";

    // Trimmed first, so an indented directive is still recognised.
    const std::string piece(platform::trimmed(rawPiece));
    if (piece.starts_with(commentDirective)) {
        table.commentChars = platform::trimmed(std::string_view(piece).substr(commentDirective.size()));
        return;
    }
    if (piece.starts_with(caseDirective)) {
        if (auto flag = parseFlag(platform::trimmed(std::string_view(piece).substr(caseDirective.size()))))
            table.caseSensitive = *flag;
        return;
    }
    // The text before the first '#' is the keyword, so a piece starting with '#' that is no
    // directive comes out empty and is skipped. Inner blanks stay, so "MOV A" is a single keyword.
    std::string keyword = TrimRight(std::string_view(piece).substr(0, piece.find('#')));
    if (!keyword.empty())
        table.keywords.push_back(std::move(keyword));
}

} // namespace

KeywordTable KeywordTable::Parse(std::string_view text)
{
    KeywordTable table;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Drops the line together with its newline; a last line without a newline consumes the
        // rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A line longer than one piece is taken as several lines, the way the table files
        // have always been read.
        do {
            parsePiece(table, line.substr(0, MaxLinePiece));
            // Example: a 1200-character line is handled as pieces of 511, 511 and 178 characters,
            // each parsed as if it were a line of its own.
            line.remove_prefix(std::min(line.size(), MaxLinePiece));
        } while (!line.empty());
    }
    return table;
}

std::unique_ptr<KeywordTable> KeywordTable::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    // The whole file is read as bytes, with no newline translation, before Parse sees any of it.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_unique<KeywordTable>(Parse(text));
}

bool KeywordTable::IsKeyword(std::string_view word) const
{
    return std::any_of(keywords.begin(), keywords.end(), [&](const std::string& k) {
        return caseSensitive ? k == word : platform::equalsNoCase(k, word);
    });
}

bool KeywordTable::IsCommentChar(char c) const
{
    // Any character in the list counts; an empty list means no character starts a comment.
    return commentChars.find(c) != std::string::npos;
}

} // namespace ide
