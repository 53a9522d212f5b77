#include "ide/build/BuildOutputText.h"

#include "ide/build/ErrorLineParsers.h"
#include "platform/StringHelpers.h"

namespace ide {

std::vector<std::string> SplitOutputText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\t')
            clean.append(8, ' ');
        else
            clean += c;
    }
    std::vector<std::string> lines;
    for (std::string_view line : platform::splitLines(clean))
        lines.emplace_back(line);
    return lines;
}

std::vector<BuildOutputLine> MakeBuildOutputLines(const std::string& text, bool parse, const std::string& toolkitName)
{
    std::vector<BuildOutputLine> rows;
    for (std::string& line : SplitOutputText(text)) {
        BuildOutputLine row{std::move(line), std::nullopt};
        std::string file;
        int lineNo = -1;
        if (parse && ParseErrorLocation(toolkitName, row.text, file, lineNo))
            row.location = OutputLocation{lineNo, 0, file};
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace ide
