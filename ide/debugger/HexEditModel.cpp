/*
 * Keeps a hex editor's state apart from any window: the bytes, the offset of the first shown row,
 * the current byte with its column mode, and a selection held as a possibly reversed pair of
 * offsets, -1 for none. Keys, typed characters and clicks come in through HandleKey, HandleChar
 * and PointToAddress. These move the caret through Move and FollowCurrent and return the edit
 * command the control is to run. ScrollTo drags the current byte along with the view unless a
 * FlagScope holds noAddressChange. IdeHexEditModel sends each typed byte to its owner, ignores
 * insertion and removal, and marks bytes changed since a stop.
 */
#include "ide/debugger/HexEditModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ide {

namespace {

// Printable ASCII, 0x20 to 0x7E; every other byte is shown and copied as '.'.
bool isPrintable(uint8_t byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

int hexDigitValue(char32_t ch)
{
    // Only lower-case letters count as digits: upper case is left for nothing.
    if (ch >= '0' && ch <= '9')
        return static_cast<int>(ch - '0');
    if (ch >= 'a' && ch <= 'f')
        return static_cast<int>(ch - 'a' + 10);
    return -1;
}

// Holds the no-address-change flag for a while.
class FlagScope {
public:
    // Saves the flag's value and restores it on destruction, so nested holds such as
    // FollowCurrent's inside HandleKey's leave the outer value in force.
    FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

// --- data ------------------------------------------------------------------------------------

void HexEditModel::SetData(const uint8_t* bytes, uint32_t length)
{
    // ReplaceData keeps the current byte where it can; a fresh SetData moves it and the view back
    // to the first byte.
    ReplaceData(bytes, length);
    current = 0;
    top = 0;
}

void HexEditModel::ReplaceData(const uint8_t* bytes, uint32_t length)
{
    if (bytes)
        data.assign(bytes, bytes + length);
    else
        data.assign(length, 0);
    hasData = true;
    selStart = selEnd = -1;
    mode = kHighNibble;
    top = 0;
    ClampCurrent();
    // The page is recomputed because linesPerPage depends on the data's length.
    SetVisibleLines(visibleLines);
}

uint32_t HexEditModel::GetData(uint8_t* out, uint32_t capacity) const
{
    // At most capacity bytes are copied, yet the whole length is returned, so a result above
    // capacity shows the copy was cut; a null buffer only asks for the length.
    if (out)
        std::memcpy(out, data.data(), std::min<std::size_t>(capacity, data.size()));
    return GetLength();
}

bool HexEditModel::SetByte(uint32_t offset, uint8_t value)
{
    if (offset >= GetLength())
        return false;
    data[offset] = value;
    return true;
}

void HexEditModel::InsertData(uint32_t offset, uint32_t count)
{
    // An offset past the end appends; the current byte is not moved.
    offset = std::min(offset, GetLength());
    data.insert(data.begin() + offset, count, 0);
    selStart = selEnd = -1;
    SetVisibleLines(visibleLines);
}

void HexEditModel::RemoveData(uint32_t from, uint32_t to)
{
    from = std::min(from, GetLength());
    // To is held between from and the length, so a reversed pair removes nothing: RemoveData(5, 3)
    // leaves the data as it was.
    to = std::clamp(to, from, GetLength());
    data.erase(data.begin() + from, data.begin() + to);
    selStart = selEnd = -1;
    ClampCurrent();
    top = std::min(top, MaxTop());
    SetVisibleLines(visibleLines);
}

void HexEditModel::ClampCurrent()
{
    const uint32_t length = GetLength();
    // Empty data leaves current at 0, which names no byte; callers check the length before reading
    // data[current].
    current = length == 0 ? 0 : std::min(current, length - 1);
}

// --- selection -------------------------------------------------------------------------------

void HexEditModel::SetSel(int64_t start, int64_t end)
{
    if (start < 0 || end < 0) {
        selStart = selEnd = -1;
        return;
    }
    const int64_t length = GetLength();
    selStart = std::min(start, length);
    selEnd = std::min(end, length);
}

void HexEditModel::NormalizeSel()
{
    if (selEnd < selStart)
        std::swap(selStart, selEnd);
}

bool HexEditModel::OrderedSel(uint32_t& first, uint32_t& last) const
{
    if (!IsSelected())
        return false;
    const int64_t length = GetLength();
    first = static_cast<uint32_t>(std::clamp<int64_t>(std::min(selStart, selEnd), 0, length));
    last = static_cast<uint32_t>(std::clamp<int64_t>(std::max(selStart, selEnd), 0, length));
    return true;
}

// --- layout ----------------------------------------------------------------------------------

void HexEditModel::SetOptions(const Options& o)
{
    options = o;
    hscroll = std::min(hscroll, std::max(0, TotalColumns() - visibleColumns));
}

void HexEditModel::SetBytesPerRow(int count)
{
    bytesPerRow = std::max(1, count);
    top -= top % static_cast<uint32_t>(bytesPerRow);
    SetVisibleLines(visibleLines);
}

void HexEditModel::SetVisibleLines(int lines)
{
    visibleLines = std::max(1, lines);
    linesPerPage = visibleLines;
    partialPage = false;
    const uint32_t length = GetLength();
    const auto perRow = static_cast<uint32_t>(bytesPerRow);
    if (length < perRow * static_cast<uint32_t>(linesPerPage)) {
        // Data shorter than a page shortens the page to its rows: 20 bytes at 16 per row give (20
        // + 8) / 16 = 1, plus one for the partial row, so 2 lines with partialPage set; empty data
        // still gets one line.
        linesPerPage = static_cast<int>((length + perRow / 2) / perRow);
        if (length % perRow) {
            ++linesPerPage;
            partialPage = true;
        }
        linesPerPage = std::max(1, linesPerPage);
    }
}

int HexEditModel::HexColumn() const
{
    // With the defaults (wide address, 8 bytes per row) the hex column starts at 9, the character
    // column at 9 + 24 = 33, and the total width is 41.
    return options.showAddress ? AddressWidth() + 1 : 0;
}

int HexEditModel::CharColumn() const
{
    return HexColumn() + (options.showHex ? 3 * bytesPerRow : 0);
}

int HexEditModel::TotalColumns() const
{
    return CharColumn() + (options.showChars ? bytesPerRow : 0);
}

// --- scrolling -------------------------------------------------------------------------------

uint32_t HexEditModel::MaxTop() const
{
    const auto perRow = static_cast<uint32_t>(bytesPerRow);
    // The result is an offset, the first byte of the last full page: 100 bytes at 8 per row are 13
    // rows, so a 4-line page gives (13 - 4) * 8 = 72.
    const uint32_t rows = (GetLength() + perRow - 1) / perRow;
    const auto page = static_cast<uint32_t>(linesPerPage);
    return rows > page ? (rows - page) * perRow : 0;
}

void HexEditModel::ScrollTo(int64_t newTop)
{
    // A view put beyond the last page (going to an address near the end) may stay there.
    const int64_t highest = std::max<int64_t>(MaxTop(), top);
    newTop = std::clamp<int64_t>(newTop, 0, highest);
    newTop -= newTop % bytesPerRow;
    const int64_t moved = newTop - static_cast<int64_t>(top);
    top = static_cast<uint32_t>(newTop);
    // Current moves by the same distance as top, keeping its place on screen, clamped to the last
    // byte; this is skipped while noAddressChange is held.
    if (!noAddressChange && moved != 0 && GetLength() != 0)
        current = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(current) + moved, 0, GetLength() - 1));
}

void HexEditModel::ScrollLineUp()
{
    if (hasData && top > 0)
        ScrollTo(static_cast<int64_t>(top) - bytesPerRow);
}

void HexEditModel::ScrollLineDown()
{
    if (hasData && top < MaxTop())
        ScrollTo(static_cast<int64_t>(top) + bytesPerRow);
}

void HexEditModel::ScrollPageUp()
{
    if (hasData)
        ScrollTo(static_cast<int64_t>(top) - static_cast<int64_t>(linesPerPage) * bytesPerRow);
}

void HexEditModel::ScrollPageDown()
{
    if (hasData && top < MaxTop())
        ScrollTo(std::min<int64_t>(static_cast<int64_t>(top) + static_cast<int64_t>(linesPerPage) * bytesPerRow, MaxTop()));
}

void HexEditModel::ScrollToRow(int row)
{
    if (hasData)
        ScrollTo(static_cast<int64_t>(std::max(0, row)) * bytesPerRow);
}

void HexEditModel::SetTopIndex(uint32_t offset)
{
    if (offset == top)
        return;
    // Not clamped to MaxTop, so the view may stand past the last page; offset 0x123 at 16 per row
    // gives top and current 0x120. An equal offset returns early and keeps current.
    top = offset - offset % static_cast<uint32_t>(bytesPerRow);
    current = top;
    ClampCurrent();
}

void HexEditModel::SetHorizontalScroll(int columns)
{
    hscroll = std::clamp(columns, 0, std::max(0, TotalColumns() - visibleColumns));
}

void HexEditModel::ScrollLeft()
{
    if (hasData && hscroll > 0)
        --hscroll;
}

void HexEditModel::ScrollRight()
{
    if (hasData && hscroll < TotalColumns() - visibleColumns)
        ++hscroll;
}

// --- caret -----------------------------------------------------------------------------------

void HexEditModel::Move(int dx, int dy)
{
    if (mode == kAddressColumn)
        return;
    int64_t moved = current;
    int newMode = mode;
    if (mode == kCharColumn) {
        moved += dx;
    } else if (mode == kHighNibble) {
        if (dx != 0)
            newMode = kLowNibble;
        if (dx == -1)
            --moved;
    } else {
        if (dx != 0)
            newMode = kHighNibble;
        if (dx == 1)
            ++moved;
    }
    moved += static_cast<int64_t>(dy) * bytesPerRow;
    // A move that would leave the data is taken back whole: the caret keeps its byte and
    // nibble (Up on the first row keeps the column, Right on the last nibble stays there).
    if (moved >= 0 && moved < static_cast<int64_t>(GetLength())) {
        current = static_cast<uint32_t>(moved);
        mode = newMode;
    }
    FollowCurrent();
}

void HexEditModel::FollowCurrent()
{
    // Held so the scroll does not drag current along, which would leave the caret outside the view
    // again.
    FlagScope hold(noAddressChange, true);
    const uint32_t page = static_cast<uint32_t>(linesPerPage) * static_cast<uint32_t>(bytesPerRow);
    if (current < top)
        ScrollLineUp();
    else if (current >= top + page)
        ScrollLineDown();
}

HexEditModel::Caret HexEditModel::GetCaret() const
{
    const int64_t offset = static_cast<int64_t>(current) - static_cast<int64_t>(top);
    // Row is floored so a current byte above top gets a negative row: current 5, top 16 and 8 per
    // row give offset -11, row -2 and column 5.
    int64_t row = offset / bytesPerRow;
    if (offset < 0 && offset % bytesPerRow != 0)
        --row;
    const auto column = static_cast<int>(offset - row * bytesPerRow);
    Caret caret;
    caret.row = static_cast<int>(row);
    switch (mode) {
    case kAddressColumn:
        caret.column = -hscroll;
        caret.address = true;
        break;
    case kCharColumn: caret.column = CharColumn() + column - hscroll; break;
    // Each byte takes three cells: its high digit at 3 * column and its low one a cell later.
    case kHighNibble: caret.column = HexColumn() + 3 * column - hscroll; break;
    default: caret.column = HexColumn() + 3 * column + 1 - hscroll; break;
    }
    return caret;
}

void HexEditModel::ExtendAfterMove(int64_t anchor, bool oneFurther)
{
    selStart = anchor;
    // With oneFurther in either nibble the end goes one past current, so the byte the caret stands
    // on is included; the end never passes the length.
    selEnd = std::min<int64_t>(static_cast<int64_t>(current) + ((oneFurther && mode >= kHighNibble) ? 1 : 0), GetLength());
}

HexEditModel::Command HexEditModel::HandleKey(Key key, bool shift, bool ctrl)
{
    if (!hasData || GetLength() == 0)
        return Command::kNone;
    // Held for the whole key so scrolls made on the way leave current where the key put it.
    FlagScope hold(noAddressChange, true);
    // Extending keeps an existing selection's start fixed; without one it starts at the current
    // byte.
    const int64_t anchor = IsSelected() ? selStart : static_cast<int64_t>(current);
    // Taken before any move: with 8 per row, length 20 and current 17 the row starts at 16, and
    // End goes to min(23, 19) = 19.
    const uint32_t rowStart = current - current % static_cast<uint32_t>(bytesPerRow);
    auto moveAndExtend = [&](int dx, int dy, bool oneFurther) {
        if (!shift)
            SetSel(-1, -1);
        Move(dx, dy);
        if (shift)
            ExtendAfterMove(anchor, oneFurther);
    };
    switch (key) {
    case Key::kTab:
        // Tab goes from the character or address column to the high nibble and from either nibble
        // to the character column; Move(0, 0) then scrolls the caret into view.
        mode = mode <= kCharColumn ? kHighNibble : kCharColumn;
        Move(0, 0);
        break;
    case Key::kLeft: moveAndExtend(-1, 0, false); break;
    case Key::kUp: moveAndExtend(0, -1, false); break;
    case Key::kRight: moveAndExtend(1, 0, true); break;
    case Key::kDown: moveAndExtend(0, 1, true); break;
    case Key::kPageUp:
    case Key::kPageDown:
        if (!shift)
            SetSel(-1, -1);
        key == Key::kPageUp ? ScrollPageUp() : ScrollPageDown();
        Move(0, 0);
        if (shift)
            ExtendAfterMove(anchor, false);
        break;
    case Key::kHome:
    case Key::kEnd:
        if (!shift)
            SetSel(-1, -1);
        if (key == Key::kHome) {
            if (ctrl)
                top = 0;
            current = ctrl ? 0 : rowStart;
        } else {
            if (ctrl)
                top = MaxTop();
            current = ctrl ? GetLength() - 1 : std::min(rowStart + bytesPerRow - 1, GetLength() - 1);
        }
        Move(0, 0);
        if (shift)
            ExtendAfterMove(anchor, false);
        break;
    case Key::kInsert: {
        uint32_t first = 0, last = 0;
        const uint32_t count = OrderedSel(first, last) && last > first ? last - first : 1;
        InsertData(current, count);
        break;
    }
    case Key::kDelete:
        // A selection is left to the control's delete command; without one only the current byte
        // is removed.
        if (IsSelected())
            return Command::kDelete;
        RemoveData(current, current + 1);
        break;
    case Key::kBackspace:
        // Removes the byte before the caret and moves onto it; at the first byte nothing happens.
        if (current > 0) {
            --current;
            RemoveData(current, current + 1);
        }
        break;
    }
    return Command::kNone;
}

HexEditModel::Command HexEditModel::HandleChar(char32_t ch, bool ctrl)
{
    if (!hasData || GetLength() == 0 || ch == '\t')
        return Command::kNone;
    if (ctrl) {
        switch (ch) {
        case 'c': case 'C': return IsSelected() ? Command::kCopy : Command::kNone;
        case 'x': case 'X': return IsSelected() ? Command::kCut : Command::kNone;
        case 'v': case 'V': return Command::kPaste;
        case 'z': case 'Z': return Command::kUndo;
        default: return Command::kNone; // no control character becomes data
        }
    }
    if (ch < 0x20 || ch > 0xFF || ch == 0x7F)
        return Command::kNone;
    SetSel(-1, -1);
    if (mode == kCharColumn) {
        // A refused write leaves the caret where it is.
        if (SetByte(current, static_cast<uint8_t>(ch)))
            Move(1, 0);
    } else if (mode != kAddressColumn) {
        const int digit = hexDigitValue(ch);
        if (digit < 0)
            return Command::kNone;
        const uint8_t old = data[current];
        // Only the nibble under the caret changes: old 0x3A with 'c' typed on the high nibble
        // gives 0xCA, and the caret moves to the low nibble.
        const auto value = static_cast<uint8_t>(mode == kHighNibble ? (digit << 4) | (old & 0x0F) : (old & 0xF0) | digit);
        if (SetByte(current, value))
            Move(1, 0);
    }
    return Command::kNone;
}

// --- mouse -----------------------------------------------------------------------------------

bool HexEditModel::PointToAddress(int x, int y, int charWidth, int lineHeight)
{
    if (!hasData || GetLength() == 0 || charWidth <= 0 || lineHeight <= 0 || x < 0 || y < 0)
        return false;
    // Rows below the data but inside the window count as the last row.
    const int row = y / lineHeight;
    if (row > visibleLines)
        return false;
    // The character cell under the point, counted from the unscrolled left edge.
    const int column = x / charWidth + hscroll;
    const int64_t rowStart = static_cast<int64_t>(top) + static_cast<int64_t>(row) * bytesPerRow;
    int byte = 0;
    int newMode;
    if (options.showAddress && column < AddressWidth()) {
        newMode = kAddressColumn;
    } else if (options.showHex && column < HexColumn() + 3 * bytesPerRow) {
        // Each byte is two digits and a blank; the blank goes with the next byte's high
        // digit, and the blank before the first byte with the first.
        const int inHex = std::max(0, column - HexColumn());
        byte = inHex / 3;
        // With the hex column at 9, cell 9 is byte 0's high digit, 10 its low one and 11 byte 1's
        // high one; the last byte's trailing blank (inHex 23 at 8 per row) counts as its low
        // digit.
        newMode = inHex % 3 == 1 ? kLowNibble : kHighNibble;
        if (inHex % 3 == 2) {
            if (byte + 1 < bytesPerRow)
                ++byte;
            else
                newMode = kLowNibble;
        }
    } else if (options.showChars && column < CharColumn() + bytesPerRow) {
        byte = std::max(0, column - CharColumn());
        newMode = kCharColumn;
    } else {
        return false;
    }
    // A point past the data (below the last row, right of a short last row) takes the last byte.
    const int64_t offset = std::min<int64_t>(rowStart + byte, GetLength() - 1);
    current = static_cast<uint32_t>(offset);
    mode = newMode;
    return true;
}

void HexEditModel::StartMouseSelection()
{
    selStart = selEnd = current;
}

bool HexEditModel::ExtendSelectionToCurrent(bool oneFurther)
{
    // Without a selection it starts at the current byte; the result tells whether the end moved.
    if (!IsSelected())
        selStart = current;
    const int64_t old = selEnd;
    ExtendAfterMove(selStart, oneFurther);
    return selEnd != old;
}

// --- edit commands ---------------------------------------------------------------------------

std::vector<uint8_t> HexEditModel::SelectedBytes() const
{
    uint32_t first = 0, last = 0;
    if (!OrderedSel(first, last))
        return {};
    return {data.begin() + first, data.begin() + last};
}

std::string HexEditModel::SelectedText() const
{
    uint32_t first = 0, last = 0;
    if (!OrderedSel(first, last))
        return {};
    std::string text;
    for (uint32_t offset = first; offset < last; ++offset) {
        // The text form follows the caret's column at the time of copying, not where the selection
        // was made.
        if (mode == kCharColumn) {
            text += isPrintable(data[offset]) ? static_cast<char>(data[offset]) : '.';
        } else {
            text += FormatHexByte(offset);
            text += ' ';
        }
    }
    return text;
}

void HexEditModel::DeleteSelection()
{
    uint32_t first = 0, last = 0;
    if (!OrderedSel(first, last))
        return;
    // Current goes to the start before the removal clamps it: length 10 with selection 6..10
    // leaves current 6, then clamped to the new last byte 5.
    current = first;
    ClampCurrent();
    RemoveData(first, last);
}

bool HexEditModel::Paste(const std::vector<uint8_t>& block)
{
    uint32_t first = 0, last = 0;
    if (!OrderedSel(first, last) || last - first != block.size() || block.empty())
        return false;
    // The sizes are equal, so remove and insert leave the length unchanged; current is restored
    // afterwards because RemoveData may have clamped it.
    const uint32_t kept = current;
    RemoveData(first, last);
    InsertData(first, static_cast<uint32_t>(block.size()));
    std::copy(block.begin(), block.end(), data.begin() + first);
    SetSel(-1, -1);
    current = kept;
    ClampCurrent();
    return true;
}

void HexEditModel::SelectAll()
{
    if (hasData)
        SetSel(0, GetLength());
}

// --- texts -----------------------------------------------------------------------------------

std::string HexEditModel::FormatAddress(uint32_t offset) const
{
    char text[16];
    std::snprintf(text, sizeof text, options.wideAddress ? "%08X" : "%04X", offset);
    return text;
}

std::string HexEditModel::FormatHexByte(uint32_t offset) const
{
    if (!IsByteAvailable(offset))
        return "??";
    static const char digits[] = "0123456789ABCDEF";
    const uint8_t byte = data[offset];
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

char HexEditModel::CharOfByte(uint32_t offset) const
{
    if (!IsByteAvailable(offset))
        return '?';
    return isPrintable(data[offset]) ? static_cast<char>(data[offset]) : '.';
}

// --- the memory window's ---------------------------------------------------------------------

void IdeHexEditModel::SetData(const uint8_t* bytes, uint32_t length)
{
    // Same length: the bytes are copied in place (null bytes keep the old ones) and marked where
    // they differ from stopData, and stopData of another length marks nothing. The early return
    // keeps caret, selection and view.
    if (hasData && length == GetLength()) {
        changed.assign(length, false);
        if (bytes)
            std::copy(bytes, bytes + length, data.begin());
        if (stopData.size() == length)
            for (uint32_t i = 0; i < length; ++i)
                changed[i] = data[i] != stopData[i];
        return;
    }
    changed.clear();
    // Data of another length is new in this stop: later data compares with it.
    stopData.assign(bytes ? bytes : nullptr, bytes ? bytes + length : nullptr);
    // Another length: the view starts at the first row, the current byte stays where it
    // was as long as the new data holds it.
    ReplaceData(bytes, length);
    const uint32_t page = static_cast<uint32_t>(linesPerPage) * static_cast<uint32_t>(bytesPerRow);
    // 16 per row and 4 lines make a 64-byte page: current 100 brings top to min(96, MaxTop).
    if (current >= page)
        top = std::min(current - current % static_cast<uint32_t>(bytesPerRow), MaxTop());
}

bool IdeHexEditModel::SetByte(uint32_t offset, uint8_t value)
{
    if (offset >= GetLength())
        return false;
    // The owner writes first; its refusal leaves the shown byte unchanged.
    if (owner && !owner->WriteByte(offset, value))
        return false;
    data[offset] = value;
    return true;
}

bool IdeHexEditModel::IsByteAvailable(uint32_t offset) const
{
    return HexEditModel::IsByteAvailable(offset) && (!owner || owner->IsByteAvailable(offset));
}

bool IdeHexEditModel::GoTo(uint32_t address)
{
    if (address >= GetLength())
        return false;
    // The address's row goes to the top and current to that row's first byte, not to the address:
    // 0x105 at 16 per row gives 0x100.
    SetTopIndex(address);
    return true;
}

} // namespace ide
