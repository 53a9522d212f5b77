/*
 * Holds a text file as lines and keeps an undo history of its edits. Loading reads the whole file
 * into one block and points each line into it with capacity 0. A line gets its own growable block
 * on its first edit, and saving writes runs of still-untouched lines at once. InsertText and
 * DeleteText change lines through InsertLines and DeleteRange and record each change in aUndoBuf_,
 * grouped through aGroupStarts_, which Undo and Redo replay. Every change is reported to the
 * attached views, with a context that moves their points past the edit.
 */
#include "ide/editor/CTextBuffer.h"

#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

namespace {

struct StringResource {
    int id;
    const char* text;
};

// The buffer's own string resources: the descriptions of the editing actions.
constexpr StringResource kStrings[] = {
    {8619, "Unknown"}, {8620, "Paste"},  {8621, "Delete Selection"}, {8622, "Cut"},
    {8623, "Delete"},  {8624, "Typing"}, {8625, "Backspace"},        {8626, "Indent"},
    {8627, "Drag And Drop"}, {8628, "Replace"}, {8629, "Auto Indent"},
};

// The string resource of each action code, indexed by the code: Delete (9) came last and
// took 8623, the number between Cut and Typing.
constexpr int kActionStringIds[] = {8619, 8620, 8621, 8622, 8624, 8625, 8626, 8627, 8628, 8623, 8629};

// A linear search over the eleven entries; an unknown number gives null.
const char* LoadString(int id)
{
    for (const StringResource& s : kStrings) {
        if (s.id == id)
            return s.text;
    }
    return nullptr;
}

// Bytes asked of read() at a time; ReadAll asks for less when its buffer has less room left.
constexpr size_t kReadBlock = 32768;
constexpr size_t kWriteBlock = 32768;
// Extra line slots: the gap a new line array starts with, and the headroom reserved when loading.
constexpr size_t kLineArrayStep = 4096;

using SLineInfo = CTextBuffer::SLineInfo;

// Line blocks grow in steps of 16 so that typing does not reallocate on every character.
int32_t BlockSizeFor(int32_t length) { return (length / 16 + 1) * 16; }

// Gives the line its own block of at least `length` characters, keeping its first
// `line.length` characters.
char* ReserveLine(SLineInfo& line, int32_t length)
{
    // A line still pointing into the loaded bytes has capacity 0 and always gets its own block,
    // even when it would fit. This keeps the loaded bytes unwritten, which SaveToFile relies on
    // for lines with capacity 0.
    if (line.capacity == 0 || length > line.capacity) {
        // Rounded up past the length in steps of 16: 15 gives 16, while 16 and 20 give 32.
        int32_t capacity = BlockSizeFor(length);
        auto block = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
        if (line.length > 0)
            std::memcpy(block.get(), line.text, static_cast<size_t>(line.length));
        line.block = std::move(block);
        line.text = line.block.get();
        line.capacity = capacity;
    }
    return line.block.get();
}

void AppendChars(SLineInfo& line, std::string_view chars)
{
    if (chars.empty())
        return;
    char* text = ReserveLine(line, line.length + static_cast<int32_t>(chars.size()));
    std::memcpy(text + line.length, chars.data(), chars.size());
    line.length += static_cast<int32_t>(chars.size());
}

SLineInfo MakeLine(std::string_view head, std::string_view tail = {})
{
    SLineInfo line;
    // Reserved once for both parts, so a new line always owns a block, 16 characters even when
    // empty.
    ReserveLine(line, static_cast<int32_t>(head.size() + tail.size()));
    AppendChars(line, head);
    AppendChars(line, tail);
    return line;
}

// A non-zero value with one bit set: flag & (flag - 1) clears the lowest set bit, e.g. 8 & 7 = 0
// but 12 & 11 = 8.
bool IsSingleBit(uint32_t flag) { return flag != 0 && (flag & (flag - 1)) == 0; }

class FileDescriptor {
public:
    // Owns fd and closes it on every way out of LoadFromFile; a negative fd is not closed.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads a whole file in blocks. False on any read failure.
bool ReadAll(int fd, size_t expected, std::unique_ptr<char[]>& bytes, size_t& size)
{
    // One byte more than expected lets the end of the file be seen without growing.
    size_t capacity = expected + 1;
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    size = 0;
    for (;;) {
        if (size == capacity) { // the file grew while it was read
            // Doubling keeps a file that goes on growing to few copies, e.g. 101 bytes become 202.
            size_t bigger = capacity * 2;
            auto grown = std::make_unique_for_overwrite<char[]>(bigger);
            std::memcpy(grown.get(), bytes.get(), size);
            bytes = std::move(grown);
            capacity = bigger;
        }
        // At most one block per call, and never past the buffer's room.
        ssize_t n = ::read(fd, bytes.get() + size, std::min(kReadBlock, capacity - size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        size += static_cast<size_t>(n);
    }
}

// Hands bytes to the file in blocks that its own buffer takes as they come: one large
// write would be copied aside whole before it goes out.
bool WriteInBlocks(platform::AtomicFile& file, std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size(); at += kWriteBlock) {
        // substr clips the last piece, e.g. 70000 bytes go out as 32768, 32768 and 4464.
        if (!file.write(bytes.substr(at, kWriteBlock)))
            return false;
    }
    return true;
}

} // namespace

// --- Undo records --------------------------------------------------------------------------

std::vector<std::string_view> CTextBuffer::SUndoRecord::GetLines() const
{
    std::vector<std::string_view> lines;
    lines.reserve(lineEnds.size() + 1);
    std::string_view all(chars);
    size_t start = 0;
    for (int32_t end : lineEnds) {
        // Each entry is where a line ends in chars: "abc" with ends {2, 2} gives the lines "ab",
        // "" and "c".
        lines.push_back(all.substr(start, static_cast<size_t>(end) - start));
        start = static_cast<size_t>(end);
    }
    lines.push_back(all.substr(start));
    return lines;
}

std::string CTextBuffer::SUndoRecord::GetText() const
{
    std::string text;
    std::vector<std::string_view> lines = GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// --- Update contexts -----------------------------------------------------------------------

void CTextBuffer::CInsertContext::AdjustPoint(TextPoint& pt) const
{
    if (pt.y < ptStart_.y)
        return;
    // Lines below the insertion line move down by the lines it added: inserting from (3,2) to
    // (4,4) moves (0,5) to (0,7).
    if (pt.y > ptStart_.y) {
        pt.y += ptEnd_.y - ptStart_.y;
        return;
    }
    if (pt.x <= ptStart_.x)
        return;
    pt.y = ptEnd_.y;
    // It keeps its distance from the insertion's end: (7,2) becomes (8,4) for the insertion above,
    // while (3,2) stays before it.
    pt.x = ptEnd_.x + (pt.x - ptStart_.x);
}

void CTextBuffer::CDeleteContext::AdjustPoint(TextPoint& pt) const
{
    if (pt.y < ptStart_.y)
        return;
    // Lines below the deleted range move up by the lines removed: deleting (2,1) to (5,3) moves
    // (0,4) to (0,2).
    if (pt.y > ptEnd_.y) {
        pt.y -= ptEnd_.y - ptStart_.y;
        return;
    }
    // Behind the range's end on its last line, a point rejoins the start line at the same
    // distance: (9,3) becomes (6,1).
    if (pt.y == ptEnd_.y && pt.x >= ptEnd_.x) {
        pt.y = ptStart_.y;
        pt.x = ptStart_.x + (pt.x - ptEnd_.x);
        return;
    }
    if (pt.y == ptStart_.y) {
        pt.x = std::min(pt.x, ptStart_.x);
        return;
    }
    pt = ptStart_;
}

// --- Construction and contents -------------------------------------------------------------

CTextBuffer::CTextBuffer() = default;
CTextBuffer::~CTextBuffer() = default;

void CTextBuffer::ClearHistory()
{
    aUndoBuf_.clear();
    aGroupStarts_.clear();
    nDroppedRecords_ = 0;
    nUndoPosition_ = 0;
    nSyncPosition_ = 0;
    bUndoGroup_ = false;
    bUndoBeginGroup_ = false;
}

void CTextBuffer::FreeContents()
{
    aLines_.Clear();
    pFileBytes_.reset();
    ClearHistory();
    bInit_ = false;
}

void CTextBuffer::Refill(CGapVector<SLineInfo>&& lines, std::unique_ptr<char[]> fileBytes, int style, bool readOnly)
{
    aLines_ = std::move(lines);
    // Loaded lines point into these bytes, so they are kept as long as the lines.
    pFileBytes_ = std::move(fileBytes);
    ClearHistory();
    nCRLFMode_ = style;
    bInit_ = true;
    bReadOnly_ = readOnly;
    bModified_ = false;
    // UPD_RESET with line -1 tells each view the whole text was replaced.
    NotifyViews(nullptr, nullptr, UPD_RESET, -1);
}

bool CTextBuffer::ResetNew(int style)
{
    if (!IsLineEndStyle(style))
        return false;
    std::vector<SLineInfo> lines(1);
    lines[0] = MakeLine({});
    Refill(CGapVector<SLineInfo>(std::move(lines), kLineArrayStep), nullptr, style, false);
    return true;
}

bool CTextBuffer::LoadFromFile(const std::string& path, int style)
{
    if (style != -1 && !IsLineEndStyle(style))
        return false;
    FileDescriptor fd(platform::openFileForReading(path));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return false;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    // The size at stat time only sizes the first buffer, a negative one taken as 0; ReadAll copes
    // with a file that has since grown or shrunk.
    if (!ReadAll(fd.get(), static_cast<size_t>(std::max<off_t>(st.st_size, 0)), bytes, size))
        return false;
    std::string_view text(bytes.get(), size);
    if (style == -1)
        style = DetectLineEndStyle(text);

    // Lines keep every byte but their own line end, so a stray CR or LF comes back on save.
    std::vector<SLineInfo> lines;
    // Generous: what is reserved but never filled costs address space, not memory.
    lines.reserve(size / 24 + kLineArrayStep);
    size_t lineEndLength = LineEndText(style).size();
    size_t start = 0;
    for (;;) {
        // Each line runs from start to the next line end, or to the end of the text when none
        // follows; with a 2-byte line end found at 2, the next line starts at 4.
        size_t end = FindLineEnd(text, start, style);
        size_t length = (end == std::string_view::npos ? size : end) - start;
        // A line longer than INT32_MAX bytes fails the load, as line lengths are int32_t.
        if (length > static_cast<size_t>(INT32_MAX))
            return false;
        SLineInfo& line = lines.emplace_back();
        // No copy: the line points into the file bytes with capacity 0 until its first edit.
        line.text = bytes.get() + start;
        line.length = static_cast<int32_t>(length);
        if (end == std::string_view::npos)
            break;
        start = end + lineEndLength;
    }

    // Read-only when the file has no write bit for anyone or this process may not write it.
    bool readOnly = (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
    Refill(CGapVector<SLineInfo>(std::move(lines), kLineArrayStep), std::move(bytes), style, readOnly);
    return true;
}

bool CTextBuffer::SaveToFile(const std::string& path, int style, bool clearModified, std::string* cause)
{
    if (style == -1)
        style = nCRLFMode_;
    if (!IsLineEndStyle(style))
        return false;
    std::string_view lineEnd = LineEndText(style);
    platform::AtomicFile file(path, platform::AtomicFile::Keep::SameFile);
    auto failed = [&] {
        if (cause)
            *cause = file.cause();
        return false;
    };
    if (!file.open())
        return failed();
    // Unedited lines still stand in the loaded file's bytes with their line ends between
    // them; a run of them goes out in one write when those line ends are the ones asked for.
    bool sameLineEnds = style == nCRLFMode_;
    size_t count = aLines_.size();
    for (size_t i = 0; i < count;) {
        const SLineInfo& first = aLines_[i];
        const char* end = first.text + first.length;
        size_t next = i + 1;
        // Joins lines that are unedited and start right behind the previous line's end plus one
        // line end: loaded lines of 10, 0 and 5 characters with CRLF go out as one write of 19
        // bytes.
        while (sameLineEnds && first.capacity == 0 && next < count && aLines_[next].capacity == 0 &&
               aLines_[next].text == end + lineEnd.size()) {
            end = aLines_[next].text + aLines_[next].length;
            ++next;
        }
        if (!WriteInBlocks(file, std::string_view(first.text, static_cast<size_t>(end - first.text))))
            return failed();
        // A line end goes between lines and none after the last, so a file that ended with one
        // gets it back through its last, empty line.
        if (next < count && !file.write(lineEnd))
            return failed();
        i = next;
    }
    if (!file.commit())
        return failed();
    // The saved state is the current undo position: undoing or redoing back to it clears the
    // modified flag again.
    if (clearModified) {
        SetModified(false);
        nSyncPosition_ = nUndoPosition_;
    }
    return true;
}

void CTextBuffer::SetModified(bool modified) { bModified_ = modified; }

// --- Lines and flags -----------------------------------------------------------------------

void CTextBuffer::InsertLine(std::string_view text, int index)
{
    size_t at = index < 0 ? aLines_.size() : static_cast<size_t>(index);
    aLines_.Insert(at, MakeLine(text));
}

void CTextBuffer::AppendToLine(int line, std::string_view text) { AppendChars(aLines_[line], text); }

void CTextBuffer::SetLineFlag(int line, uint32_t flag, bool set, bool exclusive)
{
    // Only single-bit flags: a mask of several bits, or 0, changes nothing.
    if (!IsSingleBit(flag))
        return;
    // Line -1 acts on the first line holding the flag; nothing happens if none does.
    if (line == -1) {
        line = FindLineWithFlag(flag);
        if (line == -1)
            return;
        exclusive = false;
    }
    uint32_t old = aLines_[line].flags;
    uint32_t flags = set ? (old | flag) : (old & ~flag);
    if (flags == old)
        return;
    // Exclusive setting first takes the flag from the first other line holding it, and reports
    // that line too.
    if (exclusive && set) {
        int other = FindLineWithFlag(flag);
        if (other != -1) {
            aLines_[other].flags &= ~flag;
            NotifyViews(nullptr, nullptr, UPD_ONE_LINE | UPD_FLAGS_ONLY, other);
        }
    }
    aLines_[line].flags = flags;
    NotifyViews(nullptr, nullptr, UPD_ONE_LINE | UPD_FLAGS_ONLY, line);
}

int CTextBuffer::FindLineWithFlag(uint32_t flag) const
{
    return IsSingleBit(flag) ? FindLineWithMask(flag) : -1;
}

int CTextBuffer::FindLineWithMask(uint32_t mask) const
{
    int count = GetLineCount();
    for (int i = 0; i < count; ++i) {
        if (aLines_[i].flags & mask)
            return i;
    }
    return -1;
}

int CTextBuffer::GetNextBookmarkLine(int line) const
{
    int count = GetLineCount();
    // From a bookmarked line the search starts below it, so repeated calls move on.
    int start = (GetLineFlags(line) & LINEFLAG_BOOKMARK) ? line + 1 : line;
    for (int i = start; i < count; ++i) {
        if (aLines_[i].flags & LINEFLAG_BOOKMARK)
            return i;
    }
    // No bookmark further down wraps to the first one, which may be this line itself, or -1 when
    // there is none.
    return FindLineWithFlag(LINEFLAG_BOOKMARK);
}

int CTextBuffer::GetPrevBookmarkLine(int line) const
{
    int start = (GetLineFlags(line) & LINEFLAG_BOOKMARK) ? line - 1 : line;
    for (int i = start; i >= 0; --i) {
        if (aLines_[i].flags & LINEFLAG_BOOKMARK)
            return i;
    }
    for (int i = GetLineCount() - 1; i >= 0; --i) {
        if (aLines_[i].flags & LINEFLAG_BOOKMARK)
            return i;
    }
    return -1;
}

// --- Text ----------------------------------------------------------------------------------

bool CTextBuffer::IsValidPoint(TextPoint pt) const
{
    // x may equal the line length: the point just behind the last character.
    return pt.y >= 0 && pt.y < GetLineCount() && pt.x >= 0 && pt.x <= GetLineLength(pt.y);
}

bool CTextBuffer::IsValidRange(TextPoint start, TextPoint end) const
{
    return IsValidPoint(start) && IsValidPoint(end) && (start.y < end.y || (start.y == end.y && start.x <= end.x));
}

std::vector<std::string_view> CTextBuffer::GetLines(TextPoint start, TextPoint end) const
{
    // The views point into the lines' storage, so they hold only until the text next changes.
    std::vector<std::string_view> lines;
    for (int y = start.y; y <= end.y; ++y) {
        const SLineInfo& line = aLines_[y];
        size_t from = y == start.y ? static_cast<size_t>(start.x) : 0;
        size_t to = y == end.y ? static_cast<size_t>(end.x) : static_cast<size_t>(line.length);
        lines.emplace_back(line.text + from, to - from);
    }
    return lines;
}

void CTextBuffer::GetText(int startLine, int startChar, int endLine, int endChar, std::string& text,
                          std::string_view lineEnd) const
{
    text.clear();
    // TextPoints are {column, line}; an invalid range leaves text empty.
    if (!IsValidRange({startChar, startLine}, {endChar, endLine}))
        return;
    std::vector<std::string_view> lines = GetLines({startChar, startLine}, {endChar, endLine});
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += lineEnd;
        text += lines[i];
    }
}

bool CTextBuffer::InsertLines(ITextBufferView* source, TextPoint at, const std::vector<std::string_view>& lines,
                              TextPoint& end)
{
    if (bReadOnly_ || !IsValidPoint(at))
        return false;
    SLineInfo& first = aLines_[at.y];
    if (lines.size() == 1) {
        std::string_view piece = lines[0];
        int32_t added = static_cast<int32_t>(piece.size());
        // ReserveLine copies a loaded line into its own block before its tail is moved to open
        // room.
        char* text = ReserveLine(first, first.length + added);
        std::memmove(text + at.x + added, text + at.x, static_cast<size_t>(first.length - at.x));
        std::memcpy(text + at.x, piece.data(), piece.size());
        first.length += added;
        end = {at.x + added, at.y};
        CInsertContext context(at, end);
        NotifyViews(source, &context, UPD_ONE_LINE | UPD_WIDTH, at.y);
    } else {
        // The rest of the insertion line goes behind the last inserted line.
        SLineInfo last = MakeLine(lines.back(), std::string_view(first.text + at.x, static_cast<size_t>(first.length - at.x)));
        // The tail was copied into the last line above, so the first line can now be cut at at.x.
        first.length = at.x;
        AppendChars(first, lines.front());
        size_t added = lines.size() - 1;
        // InsertEmpty may move the line array, so first is not used after this.
        SLineInfo* slots = aLines_.InsertEmpty(static_cast<size_t>(at.y) + 1, added);
        for (size_t i = 1; i < added; ++i)
            slots[i - 1] = MakeLine(lines[i]);
        slots[added - 1] = std::move(last);
        end = {static_cast<int>(lines.back().size()), at.y + static_cast<int>(added)};
        CInsertContext context(at, end);
        NotifyViews(source, &context, UPD_WIDTH | UPD_LINES, at.y);
    }
    if (!bModified_)
        SetModified(true);
    return true;
}

bool CTextBuffer::DeleteRange(ITextBufferView* source, TextPoint start, TextPoint end)
{
    if (bReadOnly_ || !IsValidRange(start, end))
        return false;
    SLineInfo& first = aLines_[start.y];
    if (start.y == end.y) {
        // Gives a loaded line its own block before its characters shift.
        char* text = ReserveLine(first, first.length);
        std::memmove(text + start.x, text + end.x, static_cast<size_t>(first.length - end.x));
        first.length -= end.x - start.x;
        CDeleteContext context(start, end);
        NotifyViews(source, &context, UPD_ONE_LINE | UPD_WIDTH, start.y);
    } else {
        const SLineInfo& last = aLines_[end.y];
        // Cutting the first line at start.x and appending the last line's tail joins them; the
        // lines after the first, up to the old last line, are erased.
        first.length = start.x;
        AppendChars(first, std::string_view(last.text + end.x, static_cast<size_t>(last.length - end.x)));
        aLines_.Erase(static_cast<size_t>(start.y) + 1, static_cast<size_t>(end.y - start.y));
        CDeleteContext context(start, end);
        NotifyViews(source, &context, UPD_WIDTH | UPD_LINES, start.y);
    }
    if (!bModified_)
        SetModified(true);
    return true;
}

bool CTextBuffer::DoInsertText(ITextBufferView* source, int line, int pos, std::string_view text, int& endLine,
                               int& endChar)
{
    // A copy, as the text may be characters of this buffer that the insertion moves.
    std::string copy(text);
    TextPoint end;
    if (!InsertLines(source, {pos, line}, SplitInsertText(copy), end))
        return false;
    endLine = end.y;
    endChar = end.x;
    return true;
}

bool CTextBuffer::DoDeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar)
{
    return DeleteRange(source, {startChar, startLine}, {endChar, endLine});
}

bool CTextBuffer::InsertText(ITextBufferView* source, int line, int pos, std::string_view text, int& endLine,
                             int& endChar, int action)
{
    if (bReadOnly_ || !IsValidPoint({pos, line}))
        return false;
    // A call outside any open group makes its own group, so it is one undo step; inside a group it
    // joins that group.
    bool ownGroup = !bUndoGroup_;
    if (ownGroup)
        StartUndoGroup(false);
    DoInsertText(source, line, pos, text, endLine, endChar);
    TextPoint start{pos, line}, end{endChar, endLine};
    // Recorded after the insertion: the record copies the inserted text from the buffer.
    AddUndoRecord(true, start, end, GetLines(start, end), action);
    if (ownGroup)
        CloseUndoGroup(source);
    return true;
}

bool CTextBuffer::DeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                             int action)
{
    TextPoint start{startChar, startLine}, end{endChar, endLine};
    if (bReadOnly_ || !IsValidRange(start, end))
        return false;
    bool ownGroup = !bUndoGroup_;
    if (ownGroup)
        StartUndoGroup(false);
    // Recorded first: the record keeps its own copy of the text about to go.
    AddUndoRecord(false, start, end, GetLines(start, end), action);
    DeleteRange(source, start, end);
    if (ownGroup)
        CloseUndoGroup(source);
    return true;
}

// --- Undo ----------------------------------------------------------------------------------

void CTextBuffer::StartUndoGroup(bool merge)
{
    bUndoGroup_ = true;
    // merge joins the previous group only when there is one; otherwise the next record starts a
    // new group.
    bUndoBeginGroup_ = !(merge && nUndoPosition_ > 0);
}

void CTextBuffer::CloseUndoGroup(ITextBufferView* view)
{
    // With a view given, the view hears of the last record's action and text, and the next record
    // starts a new group.
    if (view && nUndoPosition_ > 0) {
        bUndoBeginGroup_ = true;
        const SUndoRecord& last = aUndoBuf_[static_cast<size_t>(nUndoPosition_) - 1];
        view->OnEditAction(last.action, last.GetText());
    }
    bUndoGroup_ = false;
}

void CTextBuffer::DropOldestGroups()
{
    // The group the next record joins is never dropped, however long it has grown: without
    // its first record Undo would run past the start of the history.
    while (aUndoBuf_.size() >= static_cast<size_t>(UNDO_LIMIT)) {
        size_t next = aUndoBuf_.size();
        // aGroupStarts_ holds absolute record numbers, counting dropped ones: starts {100, 130}
        // with 100 dropped make the oldest group 30 records long.
        if (aGroupStarts_.size() > 1)
            next = static_cast<size_t>(aGroupStarts_[1] - nDroppedRecords_);
        else if (!bUndoBeginGroup_)
            return;
        // A lone group is dropped whole only when the next record starts a new one; otherwise the
        // loop returned above and the history grows past UNDO_LIMIT.
        aUndoBuf_.erase(aUndoBuf_.begin(), aUndoBuf_.begin() + static_cast<std::ptrdiff_t>(next));
        aGroupStarts_.pop_front();
        nDroppedRecords_ += static_cast<int64_t>(next);
        nUndoPosition_ -= static_cast<int>(next);
        // A saved state inside the dropped records can no longer be reached: -1 matches no undo
        // position.
        if (nSyncPosition_ >= 0)
            nSyncPosition_ = nSyncPosition_ >= static_cast<int>(next) ? nSyncPosition_ - static_cast<int>(next) : -1;
    }
}

void CTextBuffer::AddUndoRecord(bool insert, TextPoint start, TextPoint end,
                                const std::vector<std::string_view>& lines, int action)
{
    // A new edit ends the redo history; the saved text may have been up there.
    if (nUndoPosition_ < static_cast<int>(aUndoBuf_.size())) {
        aUndoBuf_.erase(aUndoBuf_.begin() + nUndoPosition_, aUndoBuf_.end());
        while (!aGroupStarts_.empty() && aGroupStarts_.back() >= nDroppedRecords_ + nUndoPosition_)
            aGroupStarts_.pop_back();
        if (nSyncPosition_ > nUndoPosition_)
            nSyncPosition_ = -1;
    }
    DropOldestGroups();

    SUndoRecord rec;
    rec.flags = insert ? UNDO_INSERT : 0;
    // The first record of an empty history always starts a group, so Undo stops at the start.
    if (bUndoBeginGroup_ || aUndoBuf_.empty()) {
        rec.flags |= UNDO_GROUP_START;
        aGroupStarts_.push_back(nDroppedRecords_ + static_cast<int64_t>(aUndoBuf_.size()));
    }
    bUndoBeginGroup_ = false;
    rec.start = start;
    rec.end = end;
    rec.action = action;
    // Lines go into one string with the offsets where they end: {"ab", "", "c"} gives "abc" and
    // {2, 2}.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rec.lineEnds.push_back(static_cast<int32_t>(rec.chars.size()));
        rec.chars += lines[i];
    }
    aUndoBuf_.push_back(std::move(rec));
    nUndoPosition_ = static_cast<int>(aUndoBuf_.size());
}

bool CTextBuffer::CanUndo() const { return !bReadOnly_ && nUndoPosition_ > 0; }

bool CTextBuffer::CanRedo() const { return !bReadOnly_ && nUndoPosition_ < static_cast<int>(aUndoBuf_.size()); }

bool CTextBuffer::UndoRecord(const SUndoRecord& rec, TextPoint& caret)
{
    // An insertion is undone by deleting its range, a deletion by inserting its text again at its
    // start.
    if (rec.flags & UNDO_INSERT) {
        caret = rec.start;
        return DeleteRange(nullptr, rec.start, rec.end);
    }
    caret = rec.end;
    TextPoint end;
    return InsertLines(nullptr, rec.start, rec.GetLines(), end);
}

bool CTextBuffer::RedoRecord(const SUndoRecord& rec, TextPoint& caret)
{
    if (rec.flags & UNDO_INSERT) {
        caret = rec.end;
        TextPoint end;
        return InsertLines(nullptr, rec.start, rec.GetLines(), end);
    }
    caret = rec.start;
    return DeleteRange(nullptr, rec.start, rec.end);
}

void CTextBuffer::FollowHistoryWithModifiedFlag()
{
    // Modified exactly when the undo position differs from where the text was last saved; a sync
    // position of -1 never matches.
    if (bModified_ && nUndoPosition_ == nSyncPosition_)
        SetModified(false);
    else if (!bModified_ && nUndoPosition_ != nSyncPosition_)
        SetModified(true);
}

bool CTextBuffer::Undo(TextPoint& caret)
{
    if (!CanUndo())
        return false;
    bool done = true;
    // Undoes records from the top down, through the first one that starts a group; a failed record
    // stops it with the position left on that record.
    while (nUndoPosition_ > 0) {
        const SUndoRecord& rec = aUndoBuf_[static_cast<size_t>(nUndoPosition_) - 1];
        if (!UndoRecord(rec, caret)) {
            done = false;
            break;
        }
        --nUndoPosition_;
        if (rec.flags & UNDO_GROUP_START)
            break;
    }
    FollowHistoryWithModifiedFlag();
    return done;
}

bool CTextBuffer::Redo(TextPoint& caret)
{
    if (!CanRedo())
        return false;
    bool done = true;
    int count = static_cast<int>(aUndoBuf_.size());
    // Redoes at least the record at the position, then each following one up to the next group
    // start.
    do {
        if (!RedoRecord(aUndoBuf_[static_cast<size_t>(nUndoPosition_)], caret)) {
            done = false;
            break;
        }
        ++nUndoPosition_;
    } while (nUndoPosition_ < count && !(aUndoBuf_[static_cast<size_t>(nUndoPosition_)].flags & UNDO_GROUP_START));
    FollowHistoryWithModifiedFlag();
    return done;
}

bool CTextBuffer::GetActionDescription(int action, std::string& text) const
{
    text.clear();
    // Action codes run from 0 to 10; anything else gives false and empty text.
    if (action < 0 || action >= static_cast<int>(std::size(kActionStringIds)))
        return false;
    // E.g. action 9 maps to 8623, "Delete", and action 4 to 8624, "Typing".
    text = LoadString(kActionStringIds[action]);
    return true;
}

bool CTextBuffer::GetUndoDescription(std::string& text) const
{
    text.clear();
    if (nUndoPosition_ == 0)
        return false;
    // The last group that starts below the undo position: found by halves, as the menu asks
    // on every update and a group may hold a million records.
    const int64_t position = nDroppedRecords_ + nUndoPosition_;
    // lower_bound finds the first start at or above the position, and the one before it begins the
    // group of the record just below: starts {0, 5, 9} with position 9 name record 5's action.
    auto after = std::lower_bound(aGroupStarts_.begin(), aGroupStarts_.end(), position);
    const size_t i = after == aGroupStarts_.begin() ? 0 : static_cast<size_t>(*(after - 1) - nDroppedRecords_);
    return GetActionDescription(aUndoBuf_[i].action, text);
}

bool CTextBuffer::GetRedoDescription(std::string& text) const
{
    text.clear();
    if (nUndoPosition_ >= static_cast<int>(aUndoBuf_.size()))
        return false;
    return GetActionDescription(aUndoBuf_[static_cast<size_t>(nUndoPosition_)].action, text);
}

// --- Views ---------------------------------------------------------------------------------

void CTextBuffer::AttachView(ITextBufferView* view) { lpViews_.push_back(view); }

void CTextBuffer::DetachView(ITextBufferView* view)
{
    // Removes every copy of the view, in case it was attached more than once.
    lpViews_.erase(std::remove(lpViews_.begin(), lpViews_.end(), view), lpViews_.end());
}

void CTextBuffer::NotifyViews(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line)
{
    // By index: a view may detach itself while it is told.
    for (size_t i = 0; i < lpViews_.size(); ++i)
        lpViews_[i]->OnBufferUpdate(source, context, flags, line);
}

} // namespace ide
