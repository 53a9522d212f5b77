// How a text added to the Build pane becomes rows: carriage returns go, tabs become eight
// blanks, the text is cut at every line feed, and with parsing on each row that names a file
// and line number carries that location.
#pragma once

#include "ide/build/OutputLocation.h"

#include <optional>
#include <string>
#include <vector>

namespace ide {

struct BuildOutputLine {
    std::string text;
    std::optional<OutputLocation> location;

    bool operator==(const BuildOutputLine&) const = default;
};

// The rows of a text: a final line feed adds no empty row, an empty text gives none, two
// line feeds in a row give an empty row.
std::vector<std::string> SplitOutputText(const std::string& text);

// The rows with their locations; the toolkit name chooses the parsers (ParseErrorLocation).
std::vector<BuildOutputLine> MakeBuildOutputLines(const std::string& text, bool parse, const std::string& toolkitName);

} // namespace ide
