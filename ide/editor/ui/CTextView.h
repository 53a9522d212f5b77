// The read-only view of a text buffer: paints the lines with the colours of a line parser,
// the 20-pixel selection margin with the mark icons, whole-line colours of execution and
// breakpoint lines, the selection and the caret; scrolls; moves the caret and the selection
// by keyboard and mouse; bookmarks, copy, find next/previous, page setup and printing.
// Editing views derive from it.
#pragma once

#include "ide/editor/ITextBufferView.h"
#include "ide/editor/TextPoint.h"
#include "ide/editor/TextBlock.h"
#include "ide/editor/ui/CellGlyphs.h"
#include "ide/editor/ui/TextRange.h"
#include "ide/settings/LOGFONT.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/CommandTarget.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QPainter;
class QPrinter;

namespace platform {
class Profile;
}

namespace ide {

class CTextBuffer;
class COptions;

class CTextView : public QAbstractScrollArea, public ITextBufferView, public platform::CommandTarget {
    Q_OBJECT
public:
    static constexpr int MARGIN_WIDTH = 20;
    static constexpr int TIMER_AUTOSCROLL = 1001;

    explicit CTextView(QWidget* parent = nullptr);
    ~CTextView() override;

    // Where the view finds the settings store (search options) and the profile (page
    // margins); without them Find Next does nothing and the default margins are used.
    void SetOptions(COptions* options) { pOptions_ = options; }
    void SetProfile(const platform::Profile* profile) { pProfile_ = profile; }

    virtual void ResetView();
    virtual void PrintHeader(QPainter& dc, int page);
    virtual void PrintFooter(QPainter& dc, int page);
    virtual std::string GetPrintHeaderText(int page);
    virtual std::string GetPrintFooterText(int page);
    virtual void SyncSiblingScroll(bool vertical);
    virtual void OnSiblingScroll(CTextView* view, bool vertical);
    virtual int GetLineCount() const;
    virtual int GetLineLength(int line) const;
    virtual int GetLineDisplayLength(int line) const;
    virtual std::string_view GetLineChars(int line) const;
    virtual uint32_t GetLineFlags(int line) const;
    virtual void GetText(TextPoint start, TextPoint end, std::string& text) const;
    virtual bool IsClipboardTextAvailable() const;
    virtual void PutToClipboard(const std::string& text);
    virtual bool GetFromClipboard(std::string& text) const;
    // The selected text becomes the desktop's primary selection, where it has one (X11), as a
    // selection made with the mouse or the keys does: what a middle click pastes anywhere.
    void PutSelectionToPrimary();
    virtual std::unique_ptr<QMimeData> PrepareDragData();
    virtual Qt::DropActions GetDropEffect() const;
    virtual void OnDropSource(Qt::DropAction effect);
    virtual QColor GetColor(int index) const;
    // The line's whole-line colours; false (and no colours) for a line without them.
    virtual bool GetLineColors(int line, QColor& background, QColor& text) const;
    virtual bool GetItalic(int index) const;
    virtual bool GetBold(int index) const;
    virtual void DrawSingleLine(QPainter& dc, const QRect& rect, int line);
    virtual void DrawMargin(QPainter& dc, const QRect& rect, int line);
    // The state at the end of the line, from the state at the end of the line before; with
    // a block list, the line's colour blocks are appended to it. Here: no colouring.
    virtual uint32_t ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks);
    virtual CTextBuffer* LocateTextBuffer();
    void OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line) override;

    void AttachToBuffer(CTextBuffer* buffer = nullptr);
    void DetachFromBuffer();
    CTextBuffer* GetBuffer() const { return pTextBuffer_; }
    int GetTabSize() const { return nTabSize_; }
    void SetTabSize(int size);
    void SetFont(const LOGFONT& font);
    const LOGFONT& GetFontDescription() const { return lfBaseFont_; }
    const QFont& GetFont(bool italic = false, bool bold = false);

    // Selection (ordered), caret and scrolling.
    void GetSelection(TextPoint& start, TextPoint& end) const;
    bool HasSelection() const;
    TextPoint GetCursorPos() const { return ptCursorPos_; }
    void SetCursorPos(TextPoint pt);
    void SetSelection(TextPoint start, TextPoint end);
    void SetAnchor(TextPoint pt) { ptAnchor_ = pt; }
    TextPoint GetAnchor() const { return ptAnchor_; }
    void EnsureVisible(TextPoint pt);
    int GetTopLine() const { return nTopLine_; }
    int GetOffsetChar() const { return nOffsetChar_; }
    void ScrollToLine(int line);
    void ScrollToChar(int column);
    int GetScreenLines();
    int GetScreenChars();
    int GetLineHeight();
    int GetCharWidth();

    // Conversions between text points and client (viewport) points.
    QPoint TextToClient(TextPoint pt);
    TextPoint ClientToText(QPoint pt);
    int CalculateActualOffset(int line, int charIndex) const; // expanded column

    // Shown while the Find or Replace dialog is open: the selection is drawn without focus.
    void SetFindDialogOpen(bool open);
    // Hidden while a drop is dragged over the view.
    void SetCaretHidden(bool hidden);
    bool IsCaretShown() const;
    QRect CaretRect();

    // Search.
    bool FindTextInRange(const std::string& text, TextPoint start, TextPoint rangeStart, TextPoint rangeEnd,
                         unsigned flags, bool wrap, TextPoint& found) const;
    bool FindText(const std::string& text, TextPoint start, unsigned flags, bool wrap, TextPoint& found) const;
    void SelectFoundText(TextPoint pt, int length);
    // Find Next with the settings store's search text and options; reverse: Find Previous.
    void FindNext(bool reverse = false);

    // Printing: lays the lines (or the selection's lines) out into pages and prints them.
    void PrintDocument(QPrinter& printer, bool selectionOnly);
    int GetPrintPageCount() const { return static_cast<int>(aPrintPages_.size()); }
    const std::vector<int>& GetPrintPageStarts() const { return aPrintPages_; }
    void SetPrintHeader(bool on) { bPrintHeader_ = on; }
    void SetPrintFooter(bool on) { bPrintFooter_ = on; }

    // While held, edits, caret moves and scrolling neither repaint nor touch the scroll bars
    // one by one: the release repaints once and sets the scroll bars once, so that an edit of
    // a million lines costs what its lines cost.
    void HoldUpdates(bool hold);

    // Commands by id, with their update handlers.
    const platform::CommandMap* commandMap() const override { return &commands_; }
    bool ExecuteCommand(unsigned id);
    platform::CommandUpdate UpdateCommand(unsigned id) const;
    bool HasUnnamedBookmarks() const { return bBookmarkExist_; }

    // Dragging the selection out of the view, in three steps (StartDrag runs them around
    // the platform's drag): the data offered, with the buffer's next edits one undo group;
    // then, after the drop, the source's part (a move deletes the dragged text).
    std::unique_ptr<QMimeData> BeginDrag();
    void EndDrag(Qt::DropAction effect);
    bool IsDraggingText() const { return bDraggingText_; }
    // The range being dragged, kept on its text while the drop edits the buffer.
    TextRange DraggedRange() const { return draggedRange_; }
    COptions* GetOptions() const { return pOptions_; }
    const platform::Profile* GetProfile() const { return pProfile_; }
    // Find: the Find dialog for this view, from the caret.
    void OnEditFind();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;

    // The command table; derived views add their own commands to it.
    platform::CommandMap& Commands() { return commands_; }
    void UpdateCaret();
    void UpdateScrollBars();
    void InvalidateLines(int first, int last); // last -1: to the bottom
    uint32_t GetParseState(int line);
    // Keeps the state at the end of a line whose previous line's state is known.
    void StoreParseState(int line, uint32_t state);
    int GetMaxLineLength();
    TextRange OrderedSelection() const { return OrderedRange(ptSelStart_, ptSelEnd_); }
    bool IsInsideSelection(TextPoint pt) const;
    // The text point a click at the client point means: the nearest character boundary.
    TextPoint PointFromMouse(QPoint pos);

    // Caret move commands.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveWordLeft(bool extend);
    void MoveWordRight(bool extend);
    void MoveUp(bool extend);
    void MoveDown(bool extend);
    void MovePageUp(bool extend);
    void MovePageDown(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void MoveCtrlHome(bool extend);
    void MoveCtrlEnd(bool extend);
    void ScrollUp();
    void ScrollDown();
    void Copy();
    void SelectAll();
    void PageSetup();
    void PrintWithDialog();
    void PrintPreview();

private:
    void RegisterCommands();
    // The line is one of the buffer's (a buffer never filled has none).
    bool HasBufferLine(int line) const;
    void AfterMove(bool extend, bool keepColumn);
    void ToggleNumberedBookmark(int n);
    void GoNumberedBookmark(int n);
    void ClearNumberedBookmarks();
    void ToggleUnnamedBookmark();
    void GoUnnamedBookmark(bool next);
    void ClearUnnamedBookmarks();
    // One run of a line's characters: its cells' background (first pass) or its text.
    void DrawChars(QPainter& dc, const QRect& rect, int line, int from, int to, int& column, const QColor& text,
                   const QColor& background, int colorIndex, bool textPass);
    // The rest of a line after its text (with the selection's cell past the line end).
    void FillLineEnd(QPainter& dc, const QRect& rect, int column, int length, int selFrom, int selTo,
                     const QColor& fill);
    TextPoint WordStartAt(TextPoint pt) const;
    TextPoint WordEndAt(TextPoint pt) const;
    void SelectLines(int from, int to);
    void ExtendMouseSelection(QPoint pos);
    void EndMouseSelection();
    void StartDrag();
    void UpdateCursorShape(QPoint pos);
    void ResetMetrics();
    // The fonts and the glyphs learnt of them, made again on next use.
    void DropFonts();
    // The glyphs of a font, drawn in the normal font's cells.
    CellGlyphs& GetCellGlyphs(bool italic, bool bold);
    void ApplyScroll(int line, int column);
    void NotifyCaretMoved();

    // Scroll position and metrics (-1 = not measured yet).
    int nTopLine_ = 0;
    int nOffsetChar_ = 0;
    int nLineHeight_ = -1;
    int nCharWidth_ = -1;
    int nTabSize_ = 4;
    int nMaxLineLength_ = -1;
    int nScreenLines_ = -1;
    int nScreenChars_ = -1;
    int nIdealCharPos_ = -1;
    CellMetrics cells_; // measured with the line height and character width

    TextPoint ptAnchor_;
    TextPoint ptCursorPos_;
    TextPoint ptSelStart_;
    TextPoint ptSelEnd_;

    bool bFocused_ = false;
    bool bCursorHidden_ = false;
    bool bShowInactiveSelection_ = false;

    // Mouse selection.
    bool bSelecting_ = false;
    bool bWordSelection_ = false;
    bool bLineSelection_ = false;
    QBasicTimer autoScroll_;
    bool bPreparingToDrag_ = false;
    bool bDraggingText_ = false;
    TextRange draggedRange_;
    TextPoint ptDragClick_;
    QPoint lastMousePos_;

    bool bBookmarkExist_ = false;
    int nWheelAccum_ = 0; // wheel steps below one line, kept for the next event

    LOGFONT lfBaseFont_;
    std::array<std::optional<QFont>, 4> apFonts_;
    std::array<std::optional<CellGlyphs>, 4> apGlyphs_;

    CTextBuffer* pTextBuffer_ = nullptr;
    COptions* pOptions_ = nullptr;
    const platform::Profile* pProfile_ = nullptr;

    // The parser's state at the end of each line; only the first nValidParseCookies_
    // entries are known, so an edit forgets the states below it at no cost.
    std::vector<int32_t> pdwParseCookies_;
    size_t nValidParseCookies_ = 0;
    mutable std::vector<int32_t> pnActualLineLength_;
    int nMaxLine_ = -1; // a line of the longest display length, while that is known

    // Printing.
    // The lines a print run puts on paper, tabs expanded, and the height each takes there.
    struct PrintLines {
        int first = 0;
        std::vector<QString> texts;
        std::vector<int> heights;
    };
    // The part of the page the lines go into: the paper within the margins, less the bands
    // of the header and the footer; never smaller than one line.
    void SetPrintArea(const QPrinter& printer, const QFontMetrics& fm);
    // The lines to print and the pages they fall on (aPrintPages_).
    PrintLines PaginatePrintLines(bool selectionOnly, const QFontMetrics& fm);
    void PrintPage(QPainter& dc, size_t page, const PrintLines& lines);
    std::vector<int> aPrintPages_; // first line of each page
    QFont printFont_;
    int nPrintLineHeight_ = 0;
    bool bPrintHeader_ = false;
    bool bPrintFooter_ = true;
    QRect rcPrintArea_;

    platform::CommandMap commands_;
    bool bSyncingScrollBars_ = false;
    bool bHoldUpdates_ = false;
    bool bScrolledWhileHeld_ = false;
};

} // namespace ide
