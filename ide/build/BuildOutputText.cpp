#include "ide/build/BuildOutputText.h"

#include "ide/build/ErrorLineParsers.h"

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
    size_t pos = 0;
    while (pos < clean.size()) {
        size_t end = clean.find('\n', pos);
        if (end == std::string::npos)
            end = clean.size();
        lines.push_back(clean.substr(pos, end - pos));
        pos = end + 1;
    }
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
