// The text side of Find in Files, free of threads and windows: the file masks of a
// file-types text, ASCII lower-casing, the matching lines of a file's text, and the texts
// the search writes to its pane.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The masks of a file-types text such as "C Files ( *.c, *.h )": the part after the first
// "(" (when there is one) and before the last ")" (when there is one), split at commas,
// each piece trimmed, empty pieces dropped.
std::vector<std::string> ParseFileMasks(const std::string& fileTypes);

// ASCII letters lower-cased, every other byte kept (so positions stay the same).
std::string LowerAscii(std::string_view text);
void LowerAsciiInto(std::string_view text, std::string& out);

// What a matching line is reported with: its 1-based number and its text as read (a "\r"
// before the line's "\n" stays part of it).
using MatchingLineSink = std::function<void(int line, std::string_view text)>;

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

// "<path>(<line>) : <text>", the text of a hit.
std::string FindHitText(const std::string& path, int line, std::string_view text);
// "Searching for '<text>'".
std::string FindStartText(const std::string& searchText);
// "<n> occurrence(s) have been found." or, with no hit, "Cannot find the string '<text>'".
std::string FindSummaryText(int hits, const std::string& searched);
