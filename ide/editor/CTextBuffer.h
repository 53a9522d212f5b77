// The text of one source document: its lines with a flag word each, the undo history of
// every edit, loading with line-end detection, saving that replaces the file whole, and the
// notifications that keep the attached views on the text.
#pragma once

#include "ide/editor/CGapVector.h"
#include "ide/editor/CUpdateContext.h"
#include "ide/editor/ITextBufferView.h"
#include "ide/editor/LineEnds.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/TextPoint.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Editing actions, recorded with each undo record and described in the Undo and Redo menus.
enum : int {
    ACTION_UNKNOWN = 0,
    ACTION_PASTE = 1,
    ACTION_DELETE_SELECTION = 2,
    ACTION_CUT = 3,
    ACTION_TYPING = 4,
    ACTION_BACKSPACE = 5,
    ACTION_INDENT = 6,
    ACTION_DRAG_DROP = 7,
    ACTION_REPLACE = 8,
    ACTION_DELETE = 9,
    ACTION_AUTO_INDENT = 10,
};

class CTextBuffer {
public:
    static constexpr uint32_t UNDO_INSERT = 0x1;
    static constexpr uint32_t UNDO_GROUP_START = 0x100;
    // Records kept; a group still being filled stays whole even when it grows past the limit.
    static constexpr int UNDO_LIMIT = 1024;

    struct SLineInfo {
        const char* text = nullptr; // not NUL-terminated: length says where the line ends
        int32_t length = 0;
        // Size of the line's own block, a multiple of 16; 0 while the line's characters still
        // lie in the bytes of the loaded file, which the buffer keeps until it is refilled.
        int32_t capacity = 0;
        uint32_t flags = 0;
        std::unique_ptr<char[]> block;
    };

    struct SUndoRecord {
        uint32_t flags = 0;
        TextPoint start;
        TextPoint end;
        int action = ACTION_UNKNOWN;
        // The inserted or deleted text kept as its lines (characters one after another, and
        // where each line but the last ends), so that whatever a line holds, a CR or a NUL
        // included, comes back exactly. A one-line text of up to 15 characters needs no heap.
        std::string chars;
        std::vector<int32_t> lineEnds;

        std::vector<std::string_view> GetLines() const;
        std::string GetText() const; // CR LF between lines
    };

    class CInsertContext : public CUpdateContext {
    public:
        CInsertContext(TextPoint start, TextPoint end) : ptStart_(start), ptEnd_(end) {}
        void AdjustPoint(TextPoint& pt) const override;

    private:
        TextPoint ptStart_;
        TextPoint ptEnd_;
    };

    class CDeleteContext : public CUpdateContext {
    public:
        CDeleteContext(TextPoint start, TextPoint end) : ptStart_(start), ptEnd_(end) {}
        void AdjustPoint(TextPoint& pt) const override;

    private:
        TextPoint ptStart_;
        TextPoint ptEnd_;
    };

    CTextBuffer();
    virtual ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // Lines and flags. Callers pass valid 0-based line indexes; a line's characters stay
    // where GetLineText says only until the next edit.
    int GetLineCount() const { return static_cast<int>(aLines_.size()); }
    int GetLineLength(int line) const { return aLines_[line].length; }
    const char* GetLineText(int line) const { return aLines_[line].text; }
    uint32_t GetLineFlags(int line) const { return aLines_[line].flags; }
    // Sets or clears one flag bit; line -1 is the line that carries it. With exclusive and
    // set, the line that had the flag loses it.
    void SetLineFlag(int line, uint32_t flag, bool set, bool exclusive);
    int FindLineWithFlag(uint32_t flag) const;
    int FindLineWithMask(uint32_t mask) const;
    int GetNextBookmarkLine(int line) const;
    int GetPrevBookmarkLine(int line) const;

    // Text. Points outside the text, or an end before the start, make an edit fail and give
    // an empty text.
    void GetText(int startLine, int startChar, int endLine, int endChar, std::string& text,
                 std::string_view lineEnd = "\r\n") const;
    bool InsertText(ITextBufferView* source, int line, int pos, std::string_view text, int& endLine, int& endChar,
                    int action = ACTION_UNKNOWN);
    bool DeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                    int action = ACTION_UNKNOWN);
    // The same edits without an undo record.
    bool DoInsertText(ITextBufferView* source, int line, int pos, std::string_view text, int& endLine, int& endChar);
    bool DoDeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar);
    // A new line with no flags (at index, or appended with -1); views are not notified.
    void InsertLine(std::string_view text, int index = -1);
    // Appends characters to a line; views are not notified.
    void AppendToLine(int line, std::string_view text);

    // Undo. While the buffer is read-only nothing can be undone or redone.
    bool CanUndo() const;
    bool CanRedo() const;
    // Revert or replay one group; caret: where the caret goes.
    bool Undo(TextPoint& caret);
    bool Redo(TextPoint& caret);
    // False, with an empty text, when there is nothing to undo or redo or its action is unknown.
    bool GetUndoDescription(std::string& text) const;
    bool GetRedoDescription(std::string& text) const;
    void StartUndoGroup(bool merge = false);
    void CloseUndoGroup(ITextBufferView* view = nullptr);
    virtual bool GetActionDescription(int action, std::string& text) const;

    // State and files.
    virtual void SetModified(bool modified);
    bool IsModified() const { return bModified_; }
    void SetReadOnly(bool readOnly) { bReadOnly_ = readOnly; }
    bool IsReadOnly() const { return bReadOnly_; }
    int GetLineEndStyle() const { return nCRLFMode_; }
    bool IsInitialized() const { return bInit_; }
    bool ResetNew(int style = LINE_END_DOS);
    // On failure the buffer keeps what it held.
    bool LoadFromFile(const std::string& path, int style = -1);
    // Replaces the file whole; on failure the file and the buffer are as they were, and
    // *cause (when given) holds the system's text of what went wrong.
    bool SaveToFile(const std::string& path, int style = -1, bool clearModified = true, std::string* cause = nullptr);
    void FreeContents();

    // Views.
    void AttachView(ITextBufferView* view);
    void DetachView(ITextBufferView* view);
    void NotifyViews(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line);

private:
    bool IsValidPoint(TextPoint pt) const;
    bool IsValidRange(TextPoint start, TextPoint end) const;
    bool InsertLines(ITextBufferView* source, TextPoint at, const std::vector<std::string_view>& lines,
                     TextPoint& end);
    bool DeleteRange(ITextBufferView* source, TextPoint start, TextPoint end);
    std::vector<std::string_view> GetLines(TextPoint start, TextPoint end) const;
    bool UndoRecord(const SUndoRecord& rec, TextPoint& caret);
    bool RedoRecord(const SUndoRecord& rec, TextPoint& caret);
    void AddUndoRecord(bool insert, TextPoint start, TextPoint end, const std::vector<std::string_view>& lines,
                       int action);
    void DropOldestGroups();
    void FollowHistoryWithModifiedFlag();
    void ClearHistory();
    void Refill(CGapVector<SLineInfo>&& lines, std::unique_ptr<char[]> fileBytes, int style, bool readOnly);

    bool bInit_ = false;
    bool bReadOnly_ = false;
    bool bModified_ = false;
    int nCRLFMode_ = LINE_END_DOS;

    // The bytes of the loaded file, which unedited lines point into.
    std::unique_ptr<char[]> pFileBytes_;
    CGapVector<SLineInfo> aLines_;

    // Oldest first. Records leave at the front (the oldest groups) and at the back (the redo
    // history), so adding one costs the same whatever the history holds.
    std::deque<SUndoRecord> aUndoBuf_;
    // Where each group starts, counted from the first record ever added (the records dropped
    // at the front included), so that dropping records moves no entry: the record at index i
    // of aUndoBuf_ starts a group when nDroppedRecords_ + i is listed.
    std::deque<int64_t> aGroupStarts_;
    int64_t nDroppedRecords_ = 0;
    int nUndoPosition_ = 0;
    // Undo position of the text that is on disk; -1 once no undo or redo can lead back to it.
    int nSyncPosition_ = 0;
    bool bUndoGroup_ = false;
    bool bUndoBeginGroup_ = false;

    std::vector<ITextBufferView*> lpViews_;
};

} // namespace ide
