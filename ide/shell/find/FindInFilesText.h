// The text side of Find in Files, free of threads and windows: the file masks of a
// file-types text, ASCII lower-casing, the matching lines of a file's text, and the texts
// the search writes to its pane.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// The masks of a file-types text such as "C Files ( *.c, *.h )": the part after the first
// "(" (when there is one) and before the last ")" (when there is one), split at commas,
// each piece trimmed, empty pieces dropped.
std::vector<std::string> ParseFileMasks(const std::string& fileTypes);

// ASCII letters lower-cased, every other byte kept (so positions stay the same).
std::string LowerAscii(std::string_view text);
void LowerAsciiInto(std::string_view text, std::string& out);

// What a matching line is reported with: its 1-based number, its text as read (a "\r"
// before the line's "\n" stays part of it) and where in it the occurrence begins.
using MatchingLineSink = std::function<void(int line, std::string_view text, std::size_t column)>;

// Reports each line of `text` whose first occurrence of `searched` matches, in order.
// Lines end at "\n". Without match case `lowered` is the text lower-cased (LowerAscii) and
// `searched` is lower-case; with it, `lowered` is the text itself. With whole word the
// occurrence matches only when the characters around it (within the line) are neither
// letters, digits nor "_". An empty search text, or one holding "\n", matches no line.
// `keepGoing` is asked now and then during long texts; false ends the scan early.
// Returns the number of lines reported.
std::size_t FindMatchingLines(std::string_view text, std::string_view lowered, std::string_view searched,
                              bool wholeWord, const MatchingLineSink& sink,
                              const std::function<bool()>& keepGoing = {});

// The most of a line's text that a hit shows: about what a pane's row can show.
inline constexpr std::size_t kShownLineWidth = 400;
// The part of a line a hit shows: the whole line when it is at most kShownLineWidth bytes
// long; else kShownLineWidth bytes around the occurrence (at `column`, `length` bytes long),
// with "…" where the line was cut, never inside a UTF-8 character. A line of gigabytes
// costs the pane no more than a short one.
std::string ShownLineText(std::string_view line, std::size_t column, std::size_t length);

// "<path>(<line>) : <text>", the text of a hit.
std::string FindHitText(const std::string& path, int line, std::string_view text);
// "Searching for '<text>'".
std::string FindStartText(const std::string& searchText);
// "<n> occurrence(s) have been found." or, with no hit, "Cannot find the string '<text>'".
std::string FindSummaryText(int hits, const std::string& searched);

} // namespace ide
