#include "ide/editor/ui/TextLayout.h"

#include "ide/editor/ui/Utf8Chars.h"

#include <algorithm>

namespace ide {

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
    for (int i = 0; i < end; i = NextCharBoundary(line, i))
        column = Advance(line[static_cast<size_t>(i)], column, tabSize);
    return column;
}

int CharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); i = NextCharBoundary(line, i)) {
        current = Advance(line[static_cast<size_t>(i)], current, tabSize);
        if (current > column)
            return i;
    }
    return static_cast<int>(line.size());
}

int NearestCharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); i = NextCharBoundary(line, i)) {
        int next = Advance(line[static_cast<size_t>(i)], current, tabSize);
        if (next > column)
            return column - current <= next - column ? i : NextCharBoundary(line, i);
        current = next;
    }
    return static_cast<int>(line.size());
}

std::string ExpandTabs(std::string_view line, int charIndex, int endIndex, int startColumn, int tabSize)
{
    std::string out;
    int column = startColumn;
    for (int i = charIndex; i < endIndex;) {
        int next = NextCharBoundary(line, i);
        int nextColumn = Advance(line[static_cast<size_t>(i)], column, tabSize);
        if (line[static_cast<size_t>(i)] == '\t')
            out.append(static_cast<size_t>(nextColumn - column), ' ');
        else if (line[static_cast<size_t>(i)] == '\r')
            out += "\xE2\x86\x90"; // a CR the line keeps, which fonts draw as nothing, shows as a left arrow
        else if (line[static_cast<size_t>(i)] == '\n')
            out += "\xE2\x86\x93"; // and an LF as a down arrow: neither passes for a line end
        else if (next - i == 1 && static_cast<unsigned char>(line[static_cast<size_t>(i)]) >= 0x80)
            out += "\xEF\xBF\xBD"; // a byte that is no character of its own shows as one replacement sign
        else
            out.append(line.substr(static_cast<size_t>(i), static_cast<size_t>(next - i)));
        column = nextColumn;
        i = next;
    }
    return out;
}

} // namespace ide
