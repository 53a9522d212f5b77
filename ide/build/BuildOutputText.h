// How a text added to the Build pane becomes rows: carriage returns go, tabs become eight
// blanks, the text is cut at every line feed, and with parsing on each row that names a file
// and line number carries that location. A tool that floods its output gives the pane its
// start, its end and every located row, not all of it.
#pragma once

#include "ide/build/OutputLocation.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

struct BuildOutputLine {
    std::string text;
    std::optional<OutputLocation> location;

    bool operator==(const BuildOutputLine&) const = default;
};

// Of one text, the Build pane keeps every row when it has at most kKeptFirstRows +
// kKeptLastRows of them; of a longer text the first kKeptFirstRows, the last kKeptLastRows
// and every located row between. The user reads a tool's start and end and opens each error.
inline constexpr std::size_t kKeptFirstRows = 5000;
inline constexpr std::size_t kKeptLastRows = 5000;

// The row that stands where count rows were left out.
std::string LeftOutRowsText(std::size_t count);

// The rows of a text: a final line feed adds no empty row, an empty text gives none, two
// line feeds in a row give an empty row.
std::vector<std::string> SplitOutputText(std::string_view text);

// The rows the Build pane shows for a text, with their locations (the toolkit name chooses
// the parsers, ParseErrorLocation): those of SplitOutputText, or for a long text the rows
// kept as above, each run of rows left out replaced by one unlocated LeftOutRowsText row.
// Memory and time grow with the text and the rows kept, never with a copy per row.
std::vector<BuildOutputLine> MakeBuildOutputLines(std::string_view text, bool parse, const std::string& toolkitName);

// A tool's text as a pane that takes whole texts keeps it unparsed (the Loader pane, for a
// loader program's output): the text itself when it has at most kKeptFirstRows +
// kKeptLastRows rows, else the rows MakeBuildOutputLines keeps of it, one a line.
std::string KeptOutputText(std::string_view text);

} // namespace ide
