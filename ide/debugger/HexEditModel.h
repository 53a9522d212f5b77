// What the hex edit control knows without a window: the bytes, the first shown row, the
// current byte and column, the selection, the columns' places in characters, and what
// keys, typed characters, clicks and the edit commands do to them. The control paints and
// measures; everything it decides goes through here, so that the current byte and the
// selection can never pass the end of the data, whatever arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ide {

class HexEditModel {
public:
    // Which column the caret is in.
    enum Mode { kAddressColumn = 0, kCharColumn = 1, kHighNibble = 2, kLowNibble = 3 };
    enum class Key { kTab, kLeft, kUp, kRight, kDown, kPageUp, kPageDown, kHome, kEnd, kInsert, kDelete, kBackspace };
    // The edit commands; a key or a character may ask the control to run one.
    enum class Command { kNone, kCopy, kCut, kPaste, kUndo, kDelete };

    struct Options {
        bool showAddress = true;
        bool showHex = true;
        bool showChars = true;
        bool wideAddress = true;
    };
    // Where the caret stands, in character cells from the window's left edge (negative when
    // scrolled out to the left) and rows from the first shown one.
    struct Caret {
        int column = 0;
        int row = 0;
        bool address = false; // the wide caret over the address
    };

    virtual ~HexEditModel() = default;

    // The data: a copy is kept; the selection is cleared and the caret goes to the first
    // byte's high nibble.
    virtual void SetData(const uint8_t* bytes, uint32_t length);
    bool HasData() const { return hasData; }
    uint32_t GetLength() const { return static_cast<uint32_t>(data.size()); }
    const std::vector<uint8_t>& GetData() const { return data; }
    // Copies at most capacity bytes out; returns the length.
    uint32_t GetData(uint8_t* out, uint32_t capacity) const;

    // Stores one byte; false when it was refused (the byte then stays).
    virtual bool SetByte(uint32_t offset, uint8_t value);
    virtual bool IsByteAvailable(uint32_t offset) const { return offset < GetLength(); }
    // The byte changed with the last data of the same length (drawn marked).
    virtual bool IsChanged(uint32_t) const { return false; }
    // Count zero bytes at offset; the selection is cleared.
    virtual void InsertData(uint32_t offset, uint32_t count);
    // The bytes from..to-1; the selection is cleared and the current byte kept inside.
    virtual void RemoveData(uint32_t from, uint32_t to);

    // The selection covers start up to but not including end; end may lie before start
    // while it is being extended. -1, -1: none.
    void GetSel(int64_t& start, int64_t& end) const { start = selStart; end = selEnd; }
    // Both are kept within 0..length.
    void SetSel(int64_t start, int64_t end);
    bool IsSelected() const { return selStart != -1; }
    void NormalizeSel();
    // The selection in order: [first, last).
    bool OrderedSel(uint32_t& first, uint32_t& last) const;

    void SetOptions(const Options& options);
    const Options& GetOptions() const { return options; }
    void SetBytesPerRow(int count);
    int GetBytesPerRow() const { return bytesPerRow; }
    // The window shows that many whole lines.
    void SetVisibleLines(int lines);
    int GetLinesPerPage() const { return linesPerPage; }
    bool IsPartialPage() const { return partialPage; }

    uint32_t GetTopIndex() const { return top; }
    // Top becomes the offset's row and the current byte its first byte.
    void SetTopIndex(uint32_t offset);
    uint32_t GetCurrent() const { return current; }
    int GetMode() const { return mode; }
    int GetHorizontalScroll() const { return hscroll; }
    void SetHorizontalScroll(int columns);

    // Vertical scrolling as the scroll bar asks for it; unless keys are being handled the
    // current byte moves with the view.
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollToRow(int row);
    // The first shown row the view goes no further than.
    uint32_t MaxTop() const;
    // Horizontal: one character left or right.
    void ScrollLeft();
    void ScrollRight();
    int VisibleColumns() const { return visibleColumns; }
    void SetVisibleColumns(int columns) { visibleColumns = columns > 0 ? columns : 1; }
    // The whole width in characters.
    int TotalColumns() const;

    // Moves the caret by dx nibbles or characters and dy rows, scrolling so that it stays
    // shown; a move that would leave the data is taken back.
    void Move(int dx, int dy);
    // Keys and typed characters as the control receives them. They return the command the
    // control is to run (Copy, Cut, Paste, Undo, Delete go through its handlers).
    Command HandleKey(Key key, bool shift, bool ctrl);
    Command HandleChar(char32_t ch, bool ctrl);

    // A point of the window in pixels, with the character cell's size: false outside the
    // columns; else the current byte and mode follow it (past the data: the last byte).
    bool PointToAddress(int x, int y, int charWidth, int lineHeight);
    // The selection is being made with the mouse: it starts at the current byte...
    void StartMouseSelection();
    // ...and ends at it (one further in the hex column). False when the end stayed.
    bool ExtendSelectionToCurrent(bool oneFurther);

    // The edit commands.
    // The ordered selection's bytes, and their text: in the character column the bytes
    // themselves with "." for what cannot be shown, elsewhere two digits and a blank each.
    std::vector<uint8_t> SelectedBytes() const;
    std::string SelectedText() const;
    // Removes the ordered selection (the caret goes to its start).
    void DeleteSelection();
    // Replaces a selection of exactly the block's size; false when nothing was done.
    virtual bool Paste(const std::vector<uint8_t>& block);
    void SelectAll();

    Caret GetCaret() const;
    // Character columns (before the horizontal scroll) of the hex and character columns.
    int HexColumn() const;
    int CharColumn() const;
    int AddressWidth() const { return options.wideAddress ? 8 : 4; }

    // The texts a row is drawn from.
    std::string FormatAddress(uint32_t offset) const;
    // Two digits, "??" for a byte that is not available.
    std::string FormatHexByte(uint32_t offset) const;
    char CharOfByte(uint32_t offset) const;

protected:
    // The new data's length differs (or there was none): the view starts afresh.
    void ReplaceData(const uint8_t* bytes, uint32_t length);
    void ClampCurrent();
    // Moves top by rows and, unless keys are being handled, current with it.
    void ScrollTo(int64_t newTop);
    // Keeps current in the window after a move.
    void FollowCurrent();
    void ExtendAfterMove(int64_t anchor, bool oneFurther);
    uint32_t RowOf(uint32_t offset) const { return offset / static_cast<uint32_t>(bytesPerRow); }

    std::vector<uint8_t> data;
    bool hasData = false;
    uint32_t top = 0;
    int hscroll = 0;
    uint32_t current = 0;
    int mode = kHighNibble;
    int64_t selStart = -1, selEnd = -1;
    int bytesPerRow = 8;
    int linesPerPage = 1;
    int visibleLines = 1;
    int visibleColumns = 1;
    bool partialPage = false;
    Options options;
    bool noAddressChange = false;
};

// The memory window's hex view: its length is the simulated memory's, every typed byte is
// written to the device through the owner first, and bytes are never inserted or removed.
class IdeHexEditModel : public HexEditModel {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        // False when the byte could not be written (the view keeps the old one).
        virtual bool WriteByte(uint32_t offset, uint8_t value) = 0;
        virtual bool IsByteAvailable(uint32_t offset) = 0;
    };

    void SetOwner(Owner* o) { owner = o; }
    // Data of the same length only replaces the bytes: caret, selection and view stay, and
    // the bytes that differ from the data of the last stop are marked.
    void SetData(const uint8_t* bytes, uint32_t length) override;
    // The data shown now is what later data is compared with.
    void BeginStop() { stopData.assign(data.begin(), data.end()); }
    bool IsChanged(uint32_t offset) const override { return offset < changed.size() && changed[offset]; }
    bool SetByte(uint32_t offset, uint8_t value) override;
    bool IsByteAvailable(uint32_t offset) const override;
    void InsertData(uint32_t, uint32_t) override {}
    void RemoveData(uint32_t, uint32_t) override {}
    // Pasting would change bytes behind the device's back.
    bool Paste(const std::vector<uint8_t>&) override { return false; }
    // Shows the address's row first when the address is inside the data.
    bool GoTo(uint32_t address);

private:
    Owner* owner = nullptr;
    std::vector<bool> changed;
    std::vector<uint8_t> stopData; // as the last stop showed it
};

} // namespace ide
