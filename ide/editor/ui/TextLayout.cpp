#include "ide/editor/ui/TextLayout.h"

#include <algorithm>

namespace {

int Advance(char c, int column, int tabSize)
{
    return c == '\t' ? column + tabSize - column % tabSize : column + 1;
}

} // namespace

int ExpandedLength(std::string_view line, int tabSize)
{
    return ExpandedColumn(line, static_cast<int>(line.size()), tabSize);
}

int ExpandedColumn(std::string_view line, int charIndex, int tabSize)
{
    int end = std::clamp(charIndex, 0, static_cast<int>(line.size()));
    int column = 0;
    for (int i = 0; i < end; ++i)
        column = Advance(line[i], column, tabSize);
    return column;
}

int CharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        current = Advance(line[i], current, tabSize);
        if (current > column)
            return i;
    }
    return static_cast<int>(line.size());
}

int NearestCharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        int next = Advance(line[i], current, tabSize);
        if (next > column)
            return column - current <= next - column ? i : i + 1;
        current = next;
    }
    return static_cast<int>(line.size());
}

std::string ExpandTabs(std::string_view line, int charIndex, int endIndex, int startColumn, int tabSize)
{
    std::string out;
    int column = startColumn;
    for (int i = charIndex; i < endIndex; ++i) {
        int next = Advance(line[i], column, tabSize);
        if (line[i] == '\t')
            out.append(static_cast<size_t>(next - column), ' ');
        else
            out += line[i];
        column = next;
    }
    return out;
}
