#include "ide/build/BuildOutputText.h"

#include "ide/build/ErrorLineParsers.h"

#include <algorithm>

namespace ide {

namespace {

// The row of one line as the pane shows it: without carriage returns, a tab as eight blanks.
void cleanInto(std::string_view line, std::string& row)
{
    if (line.find_first_of("\r\t") == std::string_view::npos) {
        row.assign(line);
        return;
    }
    row.clear();
    for (char c : line) {
        if (c == '\r')
            continue;
        if (c == '\t')
            row.append(8, ' ');
        else
            row += c;
    }
}

// Calls each(line) for every line of the text that makes a row, in order: the lines between
// line feeds, and what follows the last one when something is left of it once carriage
// returns are gone. The lines are views into the text, not yet cleaned.
template <class Each>
void forEachLine(std::string_view text, Each&& each)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!last || line.find_first_not_of('\r') != std::string_view::npos)
            each(line);
        start = end + 1;
    }
}

size_t countRows(std::string_view text)
{
    size_t rows = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    const size_t lastFeed = text.rfind('\n');
    const std::string_view rest = lastFeed == std::string_view::npos ? text : text.substr(lastFeed + 1);
    if (rest.find_first_not_of('\r') != std::string_view::npos)
        ++rows;
    return rows;
}

// 1234567 as "1,234,567".
std::string groupedDigits(size_t value)
{
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

} // namespace

std::string LeftOutRowsText(std::size_t count)
{
    return "... " + groupedDigits(count) + (count == 1 ? " line" : " lines") + " left out ...";
}

std::vector<std::string> SplitOutputText(std::string_view text)
{
    std::vector<std::string> rows;
    forEachLine(text, [&](std::string_view line) {
        rows.emplace_back();
        cleanInto(line, rows.back());
    });
    return rows;
}

std::vector<BuildOutputLine> MakeBuildOutputLines(std::string_view text, bool parse, const std::string& toolkitName)
{
    const size_t count = countRows(text);
    const bool keepAll = count <= kKeptFirstRows + kKeptLastRows;
    const ErrorLineParser parser(toolkitName);
    std::vector<BuildOutputLine> rows;
    rows.reserve(std::min(count, kKeptFirstRows + kKeptLastRows));
    size_t index = 0;
    size_t leftOut = 0;
    // One buffer for the rows, cleaned as each is looked at, and none for a row that is left
    // out unread: a flood of short plain lines costs no memory and little time per line.
    std::string row;
    std::string file;
    int lineNo = -1;
    forEachLine(text, [&](std::string_view line) {
        const bool kept = keepAll || index < kKeptFirstRows || index >= count - kKeptLastRows;
        ++index;
        if (!kept && !(parse && parser.MayLocate(line))) {
            ++leftOut;
            return;
        }
        cleanInto(line, row);
        std::optional<OutputLocation> location;
        if (parse && parser.Parse(row, file, lineNo))
            location = OutputLocation{lineNo, 0, file};
        if (!kept && !location) {
            ++leftOut;
            return;
        }
        // The last rows are always kept, so no run of rows left out is ever at the end.
        if (leftOut != 0) {
            rows.push_back({LeftOutRowsText(leftOut), std::nullopt});
            leftOut = 0;
        }
        rows.push_back({row, std::move(location)});
    });
    return rows;
}

std::string KeptOutputText(std::string_view text)
{
    if (countRows(text) <= kKeptFirstRows + kKeptLastRows)
        return std::string(text);
    std::string kept;
    for (const BuildOutputLine& row : MakeBuildOutputLines(text, false, std::string()))
        kept += row.text + "\n";
    return kept;
}

} // namespace ide
