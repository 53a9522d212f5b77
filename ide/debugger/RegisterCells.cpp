/*
 * Builds the register window's grid of cells and converts between register values and cell texts.
 * Load turns the simulator's names into value, name and Extended cells in two passes, because a
 * sub-register can be placed only once every register has a row. ShownCellIndex, ShownCell,
 * HasCell and BitNamesOfRow read that grid, where a later cell in the array hides an earlier one
 * at the same place. The free functions format values and bit letters for the cells and parse
 * edited texts back into values.
 */
#include "ide/debugger/RegisterCells.h"

#include <cctype>
#include <cstdio>

namespace ide {

namespace {

// The separator between a register's name and its sub-register's bit letters; the code skips its
// two characters after finding it.
constexpr const char* kSubRegisterMark = "->";

} // namespace

void RegisterCells::Load(const std::vector<std::string>& names)
{
    cells.clear();
    rows = 0;
    // A register is one row: its value cell, then its name cell. A sub-register's cell takes
    // the row the next register will take, until it is moved to its register's row below.
    for (const std::string& name : names) {
        cells.push_back({CCell::kValueColumn, rows, CCell::kHexValue, name});
        if (name.find(kSubRegisterMark) == std::string::npos) {
            cells.push_back({CCell::kNameColumn, rows, CCell::kLabel, name});
            ++rows;
        }
    }
    // A second pass, because a sub-register may come before its register in the simulator's order
    // and the owner is searched among all cells.
    for (CCell& cell : cells) {
        const std::size_t mark = cell.text.find(kSubRegisterMark);
        if (mark == std::string::npos)
            continue;
        // Example: "PSW->CZNV" has the mark at 3, so the owner is "PSW", matched against the text
        // of a value cell.
        const std::string owner = cell.text.substr(0, mark);
        for (const CCell& other : cells) {
            if (&other == &cell || other.kind != CCell::kHexValue || other.text != owner)
                continue;
            // A sub-register whose owner is never found keeps the value column of the row it took.
            cell.column = CCell::kExtendedColumn;
            cell.row = other.row;
            // "PSW->" with no letters after the mark moves but stays a hex value cell.
            if (mark + 2 < cell.text.size())
                cell.kind = CCell::kBitLetters;
            break;
        }
    }
}

int RegisterCells::ShownCellIndex(int column, int row) const
{
    // Searching backwards makes the last cell placed win: an unowned sub-register in the value
    // column loses to the register pushed after it on the same row.
    for (int i = static_cast<int>(cells.size()) - 1; i >= 0; --i)
        if (cells[static_cast<std::size_t>(i)].column == column && cells[static_cast<std::size_t>(i)].row == row)
            return i;
    return -1;
}

const CCell* RegisterCells::ShownCell(int column, int row) const
{
    const int i = ShownCellIndex(column, row);
    return i < 0 ? nullptr : &cells[static_cast<std::size_t>(i)];
}

bool RegisterCells::HasCell(int column, int row) const
{
    // Name cells in column 0 and rows outside 0 to rows-1 never count as editable.
    if (row < 0 || row >= rows || column < CCell::kValueColumn || column >= kColumns)
        return false;
    return ShownCell(column, row) != nullptr;
}

std::string RegisterCells::BitNamesOfRow(int row) const
{
    const CCell* value = ShownCell(CCell::kValueColumn, row);
    if (!value || value->kind != CCell::kHexValue)
        return {};
    // The cell's text must be longer than the prefix, so "PSW->" with no letters is not taken;
    // with several matches the last in array order wins.
    const std::string prefix = value->text + kSubRegisterMark;
    std::string names;
    for (const CCell& cell : cells)
        if (cell.text.size() > prefix.size() && cell.text.compare(0, prefix.size(), prefix) == 0)
            names = cell.text.substr(prefix.size());
    return names;
}

std::string FormatRegisterValue(uint32_t value)
{
    char text[16];
    // The width is a minimum: 0xFF gives "FF", 0x100 gives "0100", 0x12345 gives "12345"; 16 chars
    // hold all eight digits.
    std::snprintf(text, sizeof text, value < 256 ? "%02X" : "%04X", value);
    return text;
}

std::string BitLettersOf(const std::string& name)
{
    const std::size_t mark = name.find(kSubRegisterMark);
    return mark == std::string::npos ? std::string() : name.substr(mark + 2);
}

std::string FormatBits(const std::string& letters, uint32_t value)
{
    std::string shown = letters;
    const std::size_t n = letters.size();
    // The leftmost letter stands for the highest bit: "CZNV" with value 10 (binary 1010) gives
    // "C_N_".
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t bit = n - 1 - i;
        const bool set = bit < 32 && ((value >> bit) & 1u);
        if (!set)
            shown[i] = '_';
    }
    return shown;
}

uint32_t BitsValue(const std::string& shown)
{
    uint32_t value = 0;
    const std::size_t n = shown.size();
    // The reverse of FormatBits: "C_N_" gives 8 | 2 = 10; places for bits 32 and above are
    // ignored.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t bit = n - 1 - i;
        if (shown[i] != '_' && bit < 32)
            value |= uint32_t{1} << bit;
    }
    return value;
}

uint32_t ParseHexValue(const std::string& text)
{
    uint32_t value = 0;
    // Parsing stops at the first non-hex character, so "1Fh" gives 0x1F and an empty text gives 0.
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

bool ToggleBitLetter(std::string& shown, const std::string& letters, char typed)
{
    // Only upper-case letters can match, and "_" is refused because it marks a clear bit; find
    // takes the first place of a repeated letter. Example: "C_N_" with letters "CZNV" and typed
    // 'z' becomes "CZN_".
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    const std::size_t p = letters.find(upper);
    if (upper == '_' || p == std::string::npos || p >= shown.size())
        return false;
    shown[p] = shown[p] == '_' ? letters[p] : '_';
    return true;
}

} // namespace ide
