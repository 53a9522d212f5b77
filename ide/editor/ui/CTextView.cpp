/*
 * Shows the lines of an attached text buffer in a scrollable Qt widget: syntax colours, margin
 * icons, a selection and a caret, together with keyboard and mouse movement, bookmarks, search,
 * clipboard, drag and drop, and printing. Painting and hit-testing rely on lazily filled caches
 * (tab-expanded line lengths, parse states per line, font metrics, fonts and glyph sets), and
 * OnBufferUpdate keeps those caches and every stored point valid whenever the buffer changes. The
 * scroll position lives in nTopLine_ and nOffsetChar_; it is copied into the scroll bars under the
 * bSyncingScrollBars_ guard and passed on to sibling panes of a QSplitter. HoldUpdates suspends
 * repaints and scroll-bar work, and releasing the hold catches up on them. Virtual hooks such as
 * ParseLine, LocateTextBuffer, OnDropSource and the print header and footer texts return neutral
 * defaults here.
 */
#include "ide/editor/ui/CTextView.h"

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/CUpdateContext.h"
#include "ide/editor/LineEnds.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CellGlyphs.h"
#include "ide/editor/ui/CFindTextDlg.h"
#include "ide/editor/ui/LineMarks.h"
#include "ide/editor/ui/MarginIcons.h"
#include "ide/editor/ui/PageSetupMargins.h"
#include "ide/editor/ui/PrintFont.h"
#include "ide/editor/ui/TextLayout.h"
#include "ide/editor/ui/TextSearch.h"
#include "ide/editor/ui/TextViewCommandIds.h"
#include "ide/editor/ui/TextViewKeys.h"
#include "ide/editor/ui/TextViewStrings.h"
#include "ide/editor/ui/Utf8Chars.h"
#include "ide/editor/ui/WordBoundaries.h"
#include "ide/settings/COptions.h"
#include "ide/settings/IdeStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ReadableColours.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ide {

namespace {

// Builds the font description a new view starts with. Only the face name, weight and character set
// are filled in; the height keeps whatever LOGFONT gives it by default.
LOGFONT DefaultFont()
{
    LOGFONT lf;
    lf.faceName = "FixedSys";
    lf.weight = 400;
    lf.charSet = 1;
    return lf;
}

// The syntax colours as they are on white.
QColor SyntaxColor(int index)
{
    // Unknown indices fall through to pure red.
    switch (index) {
    case CLR_KEYWORD:
        return QColor(0, 0, 255);
    case CLR_COMMENT:
        return QColor(51, 153, 51);
    case CLR_NUMBER:
        return QColor(128, 0, 0);
    case CLR_UNUSED:
        return Qt::black;
    case CLR_PREPROCESSOR:
        return QColor(0, 128, 192);
    default:
        return QColor(255, 0, 0);
    }
}

// The result depends on the face, the height and the two flags only; lf.weight is not read here,
// so boldness comes from the bold argument alone. A negative height and a positive height give the
// same pixel size, and a height of 0 leaves the font at its default size.
QFont MakeFont(const LOGFONT& lf, bool italic, bool bold)
{
    QFont font(QString::fromStdString(lf.faceName));
    // A face this machine lacks still gives a fixed-pitch font.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (lf.height != 0)
        font.setPixelSize(std::abs(lf.height));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

// Unpacks a packed colour value: bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue.
QColor ToQColor(Rgb rgb)
{
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// Rounds toward negative infinity, which plain integer division does not. For -10 / 16 it returns
// -1 where `/` would give 0, so a point just above or left of the viewport maps to the line or
// column before the first one shown.
int FloorDiv(int a, int b)
{
    return static_cast<int>(std::floor(static_cast<double>(a) / b));
}

} // namespace

// Every scroll bar policy and command has to be in place before the first resize or key event, so
// the constructor sets them all up.
CTextView::CTextView(QWidget* parent) : QAbstractScrollArea(parent), lfBaseFont_(DefaultFont())
{
    RegisterTextViewStrings();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // A pane of a splitter shares the splitter's scrolling with its siblings.
    const Qt::ScrollBarPolicy policy =
        qobject_cast<QSplitter*>(parent) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    // Stand-alone views keep their bars visible all the time. A splitter pane hides a bar when
    // nothing can be scrolled.
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    RegisterCommands();
}

// Detaching here removes this view from the buffer's view list, so the buffer cannot call back
// into a destroyed widget.
CTextView::~CTextView()
{
    DetachFromBuffer();
}

// --- Virtual operations ----------------------------------------------------------------------

void CTextView::ResetView()
{
    // Returns the view to its state before any text was shown: scroll, caches, fonts, selection
    // and drag state. The tab size goes back to 4, and printing goes back to a footer with no
    // header.
    nTopLine_ = 0;
    nOffsetChar_ = 0;
    ResetMetrics();
    nTabSize_ = 4;
    nMaxLineLength_ = -1;
    // nValidParseCookies_ is reset along with the cache, since any entry counted as valid must
    // exist.
    pdwParseCookies_.clear();
    nValidParseCookies_ = 0;
    pnActualLineLength_.clear();
    nMaxLine_ = -1;
    DropFonts();
    nIdealCharPos_ = -1;
    ptAnchor_ = ptCursorPos_ = ptSelStart_ = ptSelEnd_ = TextPoint{};
    bSelecting_ = bWordSelection_ = bLineSelection_ = false;
    autoScroll_.stop();
    bPreparingToDrag_ = bDraggingText_ = false;
    bShowInactiveSelection_ = false;
    bPrintHeader_ = false;
    bPrintFooter_ = true;
    UpdateCaret();
}

// The header sits in a band 1.5 line heights tall directly above the print area. SetPrintArea
// lowered the area's top by exactly that band when bPrintHeader_ is set. An empty text prints
// nothing.
void CTextView::PrintHeader(QPainter& dc, int page)
{
    QString text = QString::fromStdString(GetPrintHeaderText(page));
    if (text.isEmpty())
        return;
    int band = nPrintLineHeight_ * 3 / 2;
    QRect rect(rcPrintArea_.left(), rcPrintArea_.top() - band, rcPrintArea_.width(), band);
    dc.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CTextView::PrintFooter(QPainter& dc, int page)
{
    QString text = QString::fromStdString(GetPrintFooterText(page));
    if (text.isEmpty())
        return;
    // The footer starts half a line below the print area's bottom edge, inside the band of 1.5
    // line heights that SetPrintArea took off the bottom.
    int top = rcPrintArea_.bottom() + 1 + nPrintLineHeight_ / 2;
    QRect rect(rcPrintArea_.left(), top, rcPrintArea_.width(), nPrintLineHeight_);
    dc.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

std::string CTextView::GetPrintHeaderText(int)
{
    return {};
}

// Gives "Page 2/5" for the second of five pages, where the page number is 1-based as PrintPage
// passes it.
std::string CTextView::GetPrintFooterText(int page)
{
    return "Page " + std::to_string(page) + "/" + std::to_string(GetPrintPageCount());
}

// Nothing happens unless this view is a direct child of a QSplitter. The loop visits every other
// CTextView pane of that splitter.
void CTextView::SyncSiblingScroll(bool vertical)
{
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    // Panes side by side show the same lines; panes one above the other the same columns.
    if (vertical != (splitter->orientation() == Qt::Horizontal))
        return;
    for (int i = 0; i < splitter->count(); ++i) {
        auto* sibling = qobject_cast<CTextView*>(splitter->widget(i));
        if (sibling && sibling != this)
            sibling->OnSiblingScroll(this, vertical);
    }
}

// Uses ApplyScroll, which does not call SyncSiblingScroll, so the sibling does not scroll this
// view back and panes cannot trigger each other in a loop. Only the axis that was scrolled is
// copied; the other one stays as it was.
void CTextView::OnSiblingScroll(CTextView* view, bool vertical)
{
    if (vertical)
        ApplyScroll(view->GetTopLine(), nOffsetChar_);
    else
        ApplyScroll(nTopLine_, view->GetOffsetChar());
}

bool CTextView::HasBufferLine(int line) const
{
    // False with no buffer, for a negative line, and for any line at or past the buffer's count.
    // Every accessor below that reads the buffer checks this first.
    return pTextBuffer_ && line >= 0 && line < pTextBuffer_->GetLineCount();
}

int CTextView::GetLineCount() const
{
    // A buffer never filled (or emptied for a load) has no lines: it shows one empty line.
    return pTextBuffer_ ? std::max(1, pTextBuffer_->GetLineCount()) : 1;
}

int CTextView::GetLineLength(int line) const
{
    // Returns 0 for lines the buffer lacks. That includes the single empty line shown when there
    // is no buffer.
    return HasBufferLine(line) ? pTextBuffer_->GetLineLength(line) : 0;
}

// Gives the line's width in columns once tabs are expanded. The value is cached per line, and -1
// marks an entry still to be computed.
int CTextView::GetLineDisplayLength(int line) const
{
    if (!HasBufferLine(line))
        return 0;
    // When the line count changes, every cached length is thrown away, because the old entries no
    // longer line up with their lines.
    if (pnActualLineLength_.size() != static_cast<size_t>(GetLineCount()))
        pnActualLineLength_.assign(static_cast<size_t>(GetLineCount()), -1);
    int32_t& entry = pnActualLineLength_[static_cast<size_t>(line)];
    if (entry < 0)
        entry = ExpandedLength(GetLineChars(line), nTabSize_);
    return entry;
}

// A line of length 0 gets an empty view, so its text pointer is never read.
std::string_view CTextView::GetLineChars(int line) const
{
    if (!HasBufferLine(line) || pTextBuffer_->GetLineLength(line) == 0)
        return {};
    return {pTextBuffer_->GetLineText(line), static_cast<size_t>(pTextBuffer_->GetLineLength(line))};
}

uint32_t CTextView::GetLineFlags(int line) const
{
    return HasBufferLine(line) ? pTextBuffer_->GetLineFlags(line) : 0;
}

// The output string is cleared first, so it comes back empty when there is no buffer.
void CTextView::GetText(TextPoint start, TextPoint end, std::string& text) const
{
    text.clear();
    if (pTextBuffer_)
        pTextBuffer_->GetText(start.y, start.x, end.y, end.x, text);
}

// Only text is accepted. Clipboard data without a text form counts as not available.
bool CTextView::IsClipboardTextAvailable() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// An empty text leaves the clipboard as it was.
void CTextView::PutToClipboard(const std::string& text)
{
    if (text.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Only runs on platforms with a selection clipboard (the X11 primary selection) and only while
// something is selected. Everywhere else it does nothing.
void CTextView::PutSelectionToPrimary()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !HasSelection())
        return;
    TextRange sel = OrderedSelection();
    std::string text;
    GetText(sel.start, sel.end, text);
    clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
}

bool CTextView::GetFromClipboard(std::string& text) const
{
    text.clear();
    if (!IsClipboardTextAvailable())
        return false;
    text = QGuiApplication::clipboard()->text().toStdString();
    return true;
}

// Stores the dragged range in draggedRange_ so that OnBufferUpdate can keep it in step with edits
// during the drag and OnDropSource overrides can find it. Returns null when nothing is selected,
// and StartDrag then gives up.
std::unique_ptr<QMimeData> CTextView::PrepareDragData()
{
    if (!HasSelection())
        return nullptr;
    draggedRange_ = OrderedSelection();
    std::string text;
    GetText(draggedRange_.start, draggedRange_.end, text);
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(text));
    return data;
}

Qt::DropActions CTextView::GetDropEffect() const
{
    // The base view only offers copying.
    return Qt::CopyAction;
}

void CTextView::OnDropSource(Qt::DropAction) {}

// The selection is always drawn black with white text. Background, text and margin colours follow
// the widget palette.
QColor CTextView::GetColor(int index) const
{
    switch (index) {
    case CLR_BACKGROUND_END:
    case CLR_BACKGROUND:
        return palette().color(QPalette::Base);
    case CLR_TEXT:
        return palette().color(QPalette::Text);
    case CLR_SELECTION_MARGIN:
        return palette().color(QPalette::Button);
    case CLR_SELECTION_BACKGROUND:
        return Qt::black;
    case CLR_SELECTED_TEXT:
        return Qt::white;
    default:
        // The syntax colours were chosen for white paper; on another background (a dark
        // palette's) they keep the contrast they have on white.
        return platform::readableText(SyntaxColor(index), palette().color(QPalette::Base));
    }
}

// Returns false when the line's flags ask for no whole-line colouring. In that case the caller
// keeps the syntax colours and leaves both out parameters untouched.
bool CTextView::GetLineColors(int line, QColor& background, QColor& text) const
{
    std::optional<WholeLineColors> colors = WholeLineColorsForFlags(GetLineFlags(line));
    if (!colors)
        return false;
    background = ToQColor(colors->background);
    text = ToQColor(colors->text);
    return true;
}

bool CTextView::GetItalic(int) const
{
    return false;
}

bool CTextView::GetBold(int) const
{
    return false;
}

// Rows past the end of the text arrive as line -1 and get only the margin fill. A line whose flags
// map to no icon (a negative index) is left blank.
void CTextView::DrawMargin(QPainter& dc, const QRect& rect, int line)
{
    dc.fillRect(rect, GetColor(CLR_SELECTION_MARGIN));
    if (line < 0)
        return;
    int icon = MarginIconForFlags(GetLineFlags(line));
    if (icon < 0)
        return;
    const QPixmap& pm = MarginIcon(icon, GetColor(CLR_SELECTION_MARGIN));
    // The icon sits 2 pixels in from the margin's left edge and is centred vertically in the row.
    dc.drawPixmap(rect.left() + 2, rect.top() + (rect.height() - pm.height()) / 2, pm);
}

// Covers the bytes from `from` to `to` of one line. `column` comes in as the display column of
// `from` and goes out as the column after `to`, so consecutive calls carry on where the last one
// stopped. With textPass set it draws glyphs in `text`; otherwise it fills the covered cells with
// `background`.
void CTextView::DrawChars(QPainter& dc, const QRect& rect, int line, int from, int to, int& column,
                          const QColor& text, const QColor& background, int colorIndex, bool textPass)
{
    if (from >= to)
        return;
    std::string_view chars = GetLineChars(line);
    const int cw = GetCharWidth();
    const int visibleFirst = nOffsetChar_, visibleEnd = nOffsetChar_ + GetScreenChars() + 1;
    // One walk over the characters: the cells that can be seen get their glyphs, each at its
    // own cell, the others are only counted, so a line of any length paints in the time of a
    // screen's width.
    CellGlyphs* glyphs = textPass ? &GetCellGlyphs(GetItalic(colorIndex), GetBold(colorIndex)) : nullptr;
    const int baseline = rect.top() + cells_.ascent;
    const int startColumn = column;
    for (int i = from; i < to;) {
        const int next = NextCharBoundary(chars, i);
        const char c = chars[static_cast<size_t>(i)];
        // A tab moves to the next multiple of the tab size. From column 5 with a tab size of 4 it
        // goes to column 8; any other character takes one column.
        const int nextColumn = c == '\t' ? column + nTabSize_ - column % nTabSize_ : column + 1;
        if (glyphs && c != '\t' && nextColumn > visibleFirst && column < visibleEnd)
            glyphs->Add(ShownCharCode(chars, i), rect.left() + (column - nOffsetChar_) * cw, baseline);
        column = nextColumn;
        i = next;
    }
    if (textPass) {
        dc.setPen(text);
        glyphs->Draw(dc);
        return;
    }
    // Only the part of the run between the visible edges is filled, and it is clipped to the row's
    // rectangle.
    const int first = std::max(startColumn, visibleFirst - 1), last = std::min(column, visibleEnd);
    if (last > first)
        dc.fillRect(QRect(rect.left() + (first - nOffsetChar_) * cw, rect.top(), (last - first) * cw, rect.height())
                        .intersected(rect),
                    background);
}

// Works out where the selection falls on this line in byte offsets, splits the syntax blocks at
// those offsets, and draws each piece in two passes. The first pass fills backgrounds and the
// second draws text.
void CTextView::DrawSingleLine(QPainter& dc, const QRect& rect, int line)
{
    if (line < 0) {
        dc.fillRect(rect, GetColor(CLR_BACKGROUND_END));
        return;
    }
    QColor lineBackground, lineText;
    bool wholeLine = GetLineColors(line, lineBackground, lineText);
    QColor background = wholeLine ? lineBackground : GetColor(CLR_BACKGROUND);

    dc.save();
    dc.setClipRect(rect);
    bool showSelection = bFocused_ || bShowInactiveSelection_;
    TextRange sel = OrderedSelection();
    int length = GetLineLength(line);
    // When the line is outside the selection, both bounds lie past the line's end, so no character
    // and no line end are selected. A selection that runs on into the next line ends at length +
    // 1, and FillLineEnd then marks the line break as selected.
    int selFrom = length + 1, selTo = length + 1; // the line's part of the selection
    if (showSelection && !sel.IsEmpty() && sel.start.y <= line && sel.end.y >= line) {
        selFrom = sel.start.y < line ? 0 : sel.start.x;
        selTo = sel.end.y > line ? length + 1 : sel.end.x;
    }

    int column = 0;
    if (length > 0) {
        std::vector<TEXTBLOCK> blocks;
        // Parsing a painted line also stores its end state, so the next line's parse can start
        // from it without going back through earlier lines.
        StoreParseState(line, ParseLine(GetParseState(line - 1), line, &blocks));
        // Text before the first block, or a line that returned no blocks, is painted in the plain
        // text colour.
        if (blocks.empty() || blocks.front().charPos > 0)
            blocks.insert(blocks.begin(), TEXTBLOCK{0, CLR_TEXT});
        // Every cell's background first, then the text over it: a glyph that reaches past its
        // cell is never cut by the next cell's fill.
        for (bool textPass : {false, true}) {
            column = 0;
            for (size_t i = 0; i < blocks.size(); ++i) {
                int from = std::clamp(blocks[i].charPos, 0, length);
                // The last block reaches the end of the line. Clamping keeps the offsets inside
                // the line and in ascending order, even when a parser returns blocks out of range.
                int to = i + 1 < blocks.size() ? std::clamp(blocks[i + 1].charPos, from, length) : length;
                int index = blocks[i].colorIndex;
                QColor text = wholeLine ? lineText : GetColor(index);
                // Before, inside and after the selection.
                int a = std::clamp(selFrom, from, to), b = std::clamp(selTo, from, to);
                DrawChars(dc, rect, line, from, a, column, text, background, index, textPass);
                DrawChars(dc, rect, line, a, b, column, GetColor(CLR_SELECTED_TEXT),
                          GetColor(CLR_SELECTION_BACKGROUND), index, textPass);
                DrawChars(dc, rect, line, b, to, column, text, background, index, textPass);
            }
            if (!textPass)
                FillLineEnd(dc, rect, column, length, selFrom, selTo, wholeLine ? lineBackground : GetColor(CLR_BACKGROUND_END));
        }
    } else {
        FillLineEnd(dc, rect, column, length, selFrom, selTo, wholeLine ? lineBackground : GetColor(CLR_BACKGROUND_END));
    }
    dc.restore();
}

// Fills the row from the end of the text to the right edge. When the selection covers the line
// break (selTo > length and selFrom <= length), one cell in the selection colour is drawn first.
// Example: a 5-byte line selected from byte 2 into the next line gives selFrom 2 and selTo 6, so
// one selected cell follows the text.
void CTextView::FillLineEnd(QPainter& dc, const QRect& rect, int column, int length, int selFrom, int selTo,
                            const QColor& fill)
{
    int x = rect.left() + (column - nOffsetChar_) * GetCharWidth();
    if (selTo > length && selFrom <= length) {
        dc.fillRect(QRect(x, rect.top(), GetCharWidth(), rect.height()), GetColor(CLR_SELECTION_BACKGROUND));
        x += GetCharWidth();
    }
    // A line end scrolled off to the left makes x fall left of the row, so x is pulled back to the
    // row's edge before the fill.
    x = std::max(x, rect.left());
    dc.fillRect(QRect(x, rect.top(), rect.right() + 1 - x, rect.height()), fill);
}

// Base parser: every line is one plain block, and the state carried to the next line is always 0.
uint32_t CTextView::ParseLine(uint32_t, int, std::vector<TEXTBLOCK>*)
{
    return 0;
}

CTextBuffer* CTextView::LocateTextBuffer()
{
    return nullptr;
}

// Invalidates the caches the change touches, keeps the caret, selection, anchor, drag range and
// top line on the same text, clamps them into the new text, and updates the scroll bars when the
// line count or width changed. The UPD_ flags tell what changed; `line` is the first changed line,
// or negative for all lines.
void CTextView::OnBufferUpdate(ITextBufferView*, const CUpdateContext* context, uint32_t flags, int line)
{
    if (flags & UPD_RESET) {
        // A new text in the same view keeps the tab size the view was given.
        const int tabSize = nTabSize_;
        ResetView();
        nTabSize_ = tabSize;
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    // Any negative line number is treated as 0 for cache work, so everything from the top is
    // dropped.
    size_t count = static_cast<size_t>(GetLineCount());
    size_t from = static_cast<size_t>(std::max(line, 0));
    // The longest length stays known through an edit of one line: it can only grow there,
    // unless the edit shortened the longest line itself. No walk over every line for a
    // keystroke or for each line of a block edit.
    bool longestKnown = false;
    if (flags & UPD_ONE_LINE) {
        if (!(flags & UPD_FLAGS_ONLY)) {
            nValidParseCookies_ = std::min(nValidParseCookies_, from);
            if (from < pnActualLineLength_.size())
                pnActualLineLength_[from] = -1;
            if (nMaxLineLength_ >= 0 && line >= 0 && line < GetLineCount()) {
                const int length = GetLineDisplayLength(line);
                if (length >= nMaxLineLength_) {
                    nMaxLineLength_ = length;
                    nMaxLine_ = line;
                    longestKnown = true;
                } else {
                    longestKnown = line != nMaxLine_;
                }
            }
        } else {
            // A change of flags alone leaves text lengths and parse states as they were.
            longestKnown = true;
        }
    } else {
        nValidParseCookies_ = std::min(nValidParseCookies_, from);
        // The entries above the change are kept and the rest are marked -1 for recomputation.
        // Cookies stay behind nValidParseCookies_, so the -1 padding is never read as a state.
        pdwParseCookies_.resize(count, -1);
        pnActualLineLength_.resize(std::min(pnActualLineLength_.size(), from));
        pnActualLineLength_.resize(count, -1);
    }
    InvalidateLines(line, -1);

    // Without a context the points are not shifted, only clamped below. They may then point at
    // other text than before, but never outside it.
    if (context) {
        context->AdjustPoint(ptCursorPos_);
        context->AdjustPoint(ptSelStart_);
        context->AdjustPoint(ptSelEnd_);
        context->AdjustPoint(ptAnchor_);
        if (bDraggingText_) {
            context->AdjustPoint(draggedRange_.start);
            context->AdjustPoint(draggedRange_.end);
        }
        // The top line is shifted like a point in column 0, so the first text line shown stays on
        // screen after lines are inserted or removed above it.
        TextPoint top{0, nTopLine_};
        context->AdjustPoint(top);
        nTopLine_ = top.y;
    }
    // Whatever the change, the points stay inside the text.
    auto clampPoint = [this](TextPoint& pt) {
        pt.y = std::clamp(pt.y, 0, GetLineCount() - 1);
        pt.x = std::clamp(pt.x, 0, GetLineLength(pt.y));
    };
    for (TextPoint* pt : {&ptCursorPos_, &ptSelStart_, &ptSelEnd_, &ptAnchor_})
        clampPoint(*pt);
    nTopLine_ = std::clamp(nTopLine_, 0, GetLineCount() - 1);
    UpdateCaret();

    // An unknown longest length is set to -1, so GetMaxLineLength scans all lines again on its
    // next call.
    if ((flags & UPD_WIDTH) && !longestKnown)
        nMaxLineLength_ = -1;
    // While updates are held, the scroll bars are left alone. Releasing the hold recomputes them
    // once.
    if ((flags & (UPD_LINES | UPD_WIDTH)) && !bHoldUpdates_)
        UpdateScrollBars();
}

// While updates are held, repaints, caret updates and scroll-bar updates are skipped, and
// EnsureVisible only moves the view and notes that it moved. Releasing the hold catches up on all
// of them at once. Calls that do not change the hold do nothing.
void CTextView::HoldUpdates(bool hold)
{
    if (hold == bHoldUpdates_)
        return;
    bHoldUpdates_ = hold;
    if (hold) {
        bScrolledWhileHeld_ = false;
        return;
    }
    UpdateScrollBars();
    UpdateCaret();
    // Sibling panes are synced on both axes, because the held scrolls did not record which axis
    // moved.
    if (bScrolledWhileHeld_) {
        SyncSiblingScroll(true);
        SyncSiblingScroll(false);
    }
}

// --- Buffer, tabs and fonts ------------------------------------------------------------------

void CTextView::AttachToBuffer(CTextBuffer* buffer)
{
    // The old buffer stops notifying this view before the new one starts. A null argument falls
    // back to LocateTextBuffer, which returns null in this base class.
    if (pTextBuffer_)
        pTextBuffer_->DetachView(this);
    pTextBuffer_ = buffer ? buffer : LocateTextBuffer();
    if (pTextBuffer_)
        pTextBuffer_->AttachView(this);
    // ResetView also brings the tab size back to 4, so SetTabSize has to be called after
    // attaching.
    ResetView();
    UpdateScrollBars();
    viewport()->update();
}

void CTextView::DetachFromBuffer()
{
    if (!pTextBuffer_)
        return;
    pTextBuffer_->DetachView(this);
    pTextBuffer_ = nullptr;
    ResetView();
}

// Sizes below 1 are ignored. The display lengths and the longest length depend on tab width, so
// they are recomputed; parse states are not reset.
void CTextView::SetTabSize(int size)
{
    // A tab stop every 0 columns has no meaning (and would divide by zero).
    if (size < 1 || size == nTabSize_)
        return;
    nTabSize_ = size;
    pnActualLineLength_.clear();
    nMaxLineLength_ = -1;
    UpdateScrollBars();
    viewport()->update();
}

// Metrics, fonts and glyph sets all come from the base font, so every one of them is dropped and
// rebuilt on demand.
void CTextView::SetFont(const LOGFONT& font)
{
    lfBaseFont_ = font;
    ResetMetrics();
    DropFonts();
    UpdateScrollBars();
    UpdateCaret();
    viewport()->update();
}

const QFont& CTextView::GetFont(bool italic, bool bold)
{
    // The four style combinations each have their own slot: index = 2 × italic + bold, so bold
    // italic uses slot 3.
    std::optional<QFont>& font = apFonts_[static_cast<size_t>((italic ? 2 : 0) + (bold ? 1 : 0))];
    if (!font)
        font = MakeFont(lfBaseFont_, italic, bold);
    return *font;
}

CellGlyphs& CTextView::GetCellGlyphs(bool italic, bool bold)
{
    // Uses the same slot layout as GetFont.
    std::optional<CellGlyphs>& glyphs = apGlyphs_[static_cast<size_t>((italic ? 2 : 0) + (bold ? 1 : 0))];
    if (!glyphs) {
        GetLineHeight(); // the cells are those of the normal font
        glyphs.emplace(GetFont(italic, bold), cells_);
    }
    return *glyphs;
}

// Glyph sets are dropped together with fonts, because each glyph set was built from one of those
// fonts.
void CTextView::DropFonts()
{
    for (auto& font : apFonts_)
        font.reset();
    for (auto& glyphs : apGlyphs_)
        glyphs.reset();
}

// -1 marks each metric as still to be measured. The getters below fill them on first use.
void CTextView::ResetMetrics()
{
    nLineHeight_ = nCharWidth_ = -1;
    nScreenLines_ = nScreenChars_ = -1;
}

int CTextView::GetLineHeight()
{
    // Character width and the cell grid are measured together with the line height, so every
    // getter of a metric goes through here first.
    if (nLineHeight_ < 0) {
        cells_ = MeasureCells(GetFont());
        nLineHeight_ = cells_.Height();
        nCharWidth_ = cells_.width;
    }
    return nLineHeight_;
}

int CTextView::GetCharWidth()
{
    GetLineHeight();
    return nCharWidth_;
}

// Only whole lines count: a viewport 500 pixels high with 16-pixel lines gives 31.
int CTextView::GetScreenLines()
{
    if (nScreenLines_ < 0)
        nScreenLines_ = viewport()->height() / GetLineHeight();
    return nScreenLines_;
}

int CTextView::GetScreenChars()
{
    // The margin is taken away before dividing. A viewport narrower than the margin gives 0
    // columns.
    if (nScreenChars_ < 0)
        nScreenChars_ = std::max(0, viewport()->width() - MARGIN_WIDTH) / GetCharWidth();
    return nScreenChars_;
}

// The longest expanded line length, found by scanning every line when the cached value is -1.
// nMaxLine_ records which line it is, so OnBufferUpdate can tell whether an edit shortened the
// longest line.
int CTextView::GetMaxLineLength()
{
    if (nMaxLineLength_ < 0) {
        nMaxLineLength_ = 0;
        nMaxLine_ = -1;
        for (int i = 0, n = pTextBuffer_ ? GetLineCount() : 0; i < n; ++i) {
            const int length = GetLineDisplayLength(i);
            if (length > nMaxLineLength_ || nMaxLine_ < 0) {
                nMaxLineLength_ = length;
                nMaxLine_ = i;
            }
        }
    }
    return nMaxLineLength_;
}

uint32_t CTextView::GetParseState(int line)
{
    // The cache has an entry per line whichever line is asked for: painting line 0 stores
    // its state after asking for the state before it.
    if (pdwParseCookies_.size() != static_cast<size_t>(GetLineCount())) {
        pdwParseCookies_.resize(static_cast<size_t>(GetLineCount()), -1);
        nValidParseCookies_ = std::min(nValidParseCookies_, pdwParseCookies_.size());
    }
    if (line < 0)
        return 0;
    int known = std::min(line, static_cast<int>(nValidParseCookies_) - 1);
    uint32_t state = known < 0 ? 0 : static_cast<uint32_t>(pdwParseCookies_[static_cast<size_t>(known)]);
    for (int i = known + 1; i <= line; ++i) {
        state = ParseLine(state, i, nullptr);
        pdwParseCookies_[static_cast<size_t>(i)] = static_cast<int32_t>(state);
    }
    nValidParseCookies_ = std::max(nValidParseCookies_, static_cast<size_t>(line) + 1);
    return state;
}

// The valid count grows only when the stored line directly follows the valid range. A state stored
// past a gap does not make the lines in between count as known.
void CTextView::StoreParseState(int line, uint32_t state)
{
    pdwParseCookies_[static_cast<size_t>(line)] = static_cast<int32_t>(state);
    if (static_cast<size_t>(line) == nValidParseCookies_)
        ++nValidParseCookies_;
}

// --- Points, selection and caret -------------------------------------------------------------

int CTextView::CalculateActualOffset(int line, int charIndex) const
{
    // Converts a byte index in the line into a display column with tabs expanded.
    return ExpandedColumn(GetLineChars(line), charIndex, nTabSize_);
}

// Gives the pixel position of a text point, with the left margin and the current scroll taken into
// account. Lines above the top line give negative y values.
QPoint CTextView::TextToClient(TextPoint pt)
{
    return {GetCharWidth() * (CalculateActualOffset(pt.y, pt.x) - nOffsetChar_) + MARGIN_WIDTH,
            GetLineHeight() * (pt.y - nTopLine_)};
}

TextPoint CTextView::ClientToText(QPoint pt)
{
    // Pixels above the viewport map to lines above the top line, thanks to FloorDiv. The result is
    // clamped into the text, so any pixel gives a valid point.
    int line = std::clamp(FloorDiv(pt.y(), GetLineHeight()) + nTopLine_, 0, GetLineCount() - 1);
    int column = std::max(0, FloorDiv(pt.x() - MARGIN_WIDTH, GetCharWidth()) + nOffsetChar_);
    // A column that falls inside a tab or past the line's end is mapped back to a byte index by
    // CharIndexAtColumn.
    return {CharIndexAtColumn(GetLineChars(line), column, nTabSize_), line};
}

TextPoint CTextView::PointFromMouse(QPoint pos)
{
    // Shifting by half a cell puts the caret after a character when the click lands on its right
    // half. With 8-pixel cells, a click 5 pixels into a cell counts as 9 pixels and lands in the
    // next cell.
    return ClientToText(QPoint(pos.x() + GetCharWidth() / 2, pos.y()));
}

void CTextView::GetSelection(TextPoint& start, TextPoint& end) const
{
    TextRange sel = OrderedSelection();
    start = sel.start;
    end = sel.end;
}

bool CTextView::HasSelection() const
{
    // The selection is empty whenever both ends are the same point, whatever point that is.
    return ptSelStart_ != ptSelEnd_;
}

bool CTextView::IsInsideSelection(TextPoint pt) const
{
    return HasSelection() && OrderedSelection().Contains(pt);
}

// Also records the caret's display column, so that later up and down moves keep to it.
void CTextView::SetCursorPos(TextPoint pt)
{
    ptCursorPos_ = pt;
    nIdealCharPos_ = CalculateActualOffset(pt.y, pt.x);
    UpdateCaret();
}

void CTextView::SetSelection(TextPoint start, TextPoint end)
{
    // An unchanged selection causes no repaint.
    if (start == ptSelStart_ && end == ptSelEnd_)
        return;
    ptSelStart_ = start;
    ptSelEnd_ = end;
    if (!bHoldUpdates_)
        viewport()->update();
}

// While the find dialog holds focus, the selection stays painted so that the match it selects can
// be seen.
void CTextView::SetFindDialogOpen(bool open)
{
    bShowInactiveSelection_ = open;
    viewport()->update();
}

void CTextView::SetCaretHidden(bool hidden)
{
    bCursorHidden_ = hidden;
    UpdateCaret();
}

bool CTextView::IsCaretShown() const
{
    // The caret needs focus, must not be hidden, and must not be scrolled off to the left. Columns
    // to the right of the view are not tested here.
    return bFocused_ && !bCursorHidden_ && CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x) >= nOffsetChar_;
}

// A 2-pixel-wide bar the height of one line, at the caret's text position.
QRect CTextView::CaretRect()
{
    return {TextToClient(ptCursorPos_), QSize(2, GetLineHeight())};
}

void CTextView::UpdateCaret()
{
    if (bHoldUpdates_)
        return;
    viewport()->update();
    NotifyCaretMoved();
}

// Only the focused view updates the input method, so an unfocused pane cannot move the input
// method's window.
void CTextView::NotifyCaretMoved()
{
    // Input methods place their windows at the caret.
    if (bFocused_)
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CTextView::InvalidateLines(int first, int last)
{
    if (bHoldUpdates_)
        return; // the release repaints the whole view
    int lh = GetLineHeight();
    int top = first < 0 ? 0 : std::max(0, (first - nTopLine_) * lh);
    int bottom = last < 0 ? viewport()->height() : (last - nTopLine_ + 1) * lh;
    if (bottom > top)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// --- Scrolling -------------------------------------------------------------------------------

void CTextView::UpdateScrollBars()
{
    // Setting the range and value makes the scroll area call scrollContentsBy. The flag makes that
    // call return at once, so the view is not scrolled a second time.
    bSyncingScrollBars_ = true;
    int count = GetLineCount(), screen = GetScreenLines();
    if (screen >= count && nTopLine_ != 0) {
        nTopLine_ = 0;
        viewport()->update();
    }
    QScrollBar* v = verticalScrollBar();
    // Example: 100 lines and 30 screen lines give a range of 0 to 70, so the last page ends on the
    // last line.
    v->setRange(0, std::max(0, count - screen));
    v->setPageStep(std::max(1, screen));
    v->setSingleStep(1);
    v->setValue(nTopLine_);

    int longest = GetMaxLineLength(), chars = GetScreenChars();
    if (chars >= longest && nOffsetChar_ != 0) {
        nOffsetChar_ = 0;
        viewport()->update();
    }
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, longest - chars));
    h->setPageStep(std::max(1, chars));
    h->setSingleStep(1);
    h->setValue(nOffsetChar_);
    bSyncingScrollBars_ = false;
}

// Scrolls to the given top line and column, clamped into the text. Unlike ScrollToLine and
// ScrollToChar, it does not pass the scroll on to sibling panes. Nothing happens when both values
// are unchanged.
void CTextView::ApplyScroll(int line, int column)
{
    line = std::clamp(line, 0, GetLineCount() - 1);
    // The column can go no further than one before the longest line's width.
    column = std::clamp(column, 0, std::max(0, GetMaxLineLength() - 1));
    if (line == nTopLine_ && column == nOffsetChar_)
        return;
    nTopLine_ = line;
    nOffsetChar_ = column;
    bSyncingScrollBars_ = true;
    verticalScrollBar()->setValue(line);
    horizontalScrollBar()->setValue(column);
    bSyncingScrollBars_ = false;
    UpdateCaret();
}

// Sibling panes are only told when the top line really moved, which rules out a repeat after
// clamping.
void CTextView::ScrollToLine(int line)
{
    int old = nTopLine_;
    ApplyScroll(line, nOffsetChar_);
    if (nTopLine_ != old)
        SyncSiblingScroll(true);
}

void CTextView::ScrollToChar(int column)
{
    int old = nOffsetChar_;
    ApplyScroll(nTopLine_, column);
    if (nOffsetChar_ != old)
        SyncSiblingScroll(false);
}

// Called by the scroll area when the user moves a bar. It is ignored while the view itself is
// setting the bars. The bars' values become the new scroll position, and that position is passed
// on to sibling panes.
void CTextView::scrollContentsBy(int dx, int dy)
{
    if (bSyncingScrollBars_)
        return;
    if (dy != 0)
        ScrollToLine(verticalScrollBar()->value());
    if (dx != 0)
        ScrollToChar(horizontalScrollBar()->value());
}

void CTextView::EnsureVisible(TextPoint pt)
{
    int line = nTopLine_, screenLines = GetScreenLines();
    if (pt.y < line)
        line = pt.y;
    else if (pt.y >= line + screenLines)
        line = pt.y - screenLines + 1;
    int column = nOffsetChar_, screenChars = GetScreenChars();
    int actual = CalculateActualOffset(pt.y, pt.x);
    if (actual < column)
        column = actual;
    else if (actual > column + screenChars)
        column = actual - screenChars;
    line = std::clamp(line, 0, GetLineCount() - 1);
    column = std::max(0, column);
    bool vertical = line != nTopLine_, horizontal = column != nOffsetChar_;
    nTopLine_ = line;
    nOffsetChar_ = column;
    // While held, only the fields are changed, and the release syncs the bars and the siblings.
    if (bHoldUpdates_) {
        bScrolledWhileHeld_ = bScrolledWhileHeld_ || vertical || horizontal;
        return;
    }
    if (vertical || horizontal) {
        bSyncingScrollBars_ = true;
        verticalScrollBar()->setValue(line);
        horizontalScrollBar()->setValue(column);
        bSyncingScrollBars_ = false;
        UpdateCaret();
    }
    if (vertical)
        SyncSiblingScroll(true);
    if (horizontal)
        SyncSiblingScroll(false);
}

// --- Window events ---------------------------------------------------------------------------

bool CTextView::event(QEvent* e)
{
    // The view's own keys come before any shortcut of the window around it.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting a ShortcutOverride makes Qt send the key to this widget as a key press rather
        // than firing a window shortcut. Keys with no text-view command are left for the window.
        auto* key = static_cast<QKeyEvent*>(e);
        if (TextViewCommandForKey(key->key(), key->modifiers()) != 0) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void CTextView::paintEvent(QPaintEvent*)
{
    // One row per line height is painted until the viewport is full. The last row may be cut off
    // at the bottom.
    QPainter dc(viewport());
    int lh = GetLineHeight(), width = viewport()->width(), height = viewport()->height();
    int count = GetLineCount();
    for (int y = 0, line = nTopLine_; y < height; y += lh, ++line) {
        // Rows past the last line, or every row when there is no buffer, are painted as empty
        // filler rows.
        int shown = pTextBuffer_ && line < count ? line : -1;
        DrawMargin(dc, QRect(0, y, MARGIN_WIDTH, lh), shown);
        DrawSingleLine(dc, QRect(MARGIN_WIDTH, y, std::max(0, width - MARGIN_WIDTH), lh), shown);
    }
    // The caret is drawn last so that no row's fill covers it.
    if (IsCaretShown())
        dc.fillRect(CaretRect(), palette().color(QPalette::Text));
}

void CTextView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The screen line and column counts depend on the viewport size, so they are measured again.
    // The font metrics stay valid.
    nScreenLines_ = nScreenChars_ = -1;
    UpdateScrollBars();
}

void CTextView::changeEvent(QEvent* e)
{
    // The colours come from the palette, so a palette or style change needs a full repaint.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        viewport()->update();
    QAbstractScrollArea::changeEvent(e);
}

void CTextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    bFocused_ = true;
    UpdateCaret();
}

void CTextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    bFocused_ = false;
    // Ending the mouse selection stops the auto-scroll timer, so a view that lost focus mid-drag
    // does not keep extending its selection.
    EndMouseSelection();
    UpdateCaret();
}

void CTextView::wheelEvent(QWheelEvent* e)
{
    // Wheel events with Shift or Ctrl are passed on to the parent.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    int lines = QApplication::wheelScrollLines(), screen = GetScreenLines();
    // A setting of -1, or more lines than the screen holds, scrolls by whole pages.
    if (lines == -1 || lines > screen) {
        ScrollToLine(nTopLine_ + (delta > 0 ? -screen : screen));
        return;
    }
    // Fine-grained wheels send small deltas: they add up to whole lines.
    nWheelAccum_ += lines * delta;
    int steps = nWheelAccum_ / 120;
    nWheelAccum_ -= steps * 120;
    if (steps != 0)
        ScrollToLine(nTopLine_ - steps);
    e->accept();
}

void CTextView::keyPressEvent(QKeyEvent* e)
{
    unsigned id = TextViewCommandForKey(e->key(), e->modifiers());
    // A key is consumed only if a handler is registered for its command. ExecuteCommand can still
    // decline it when the command is disabled, and the key is accepted anyway.
    if (id != 0 && commands_.hasHandler(id)) {
        ExecuteCommand(id);
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

// --- Mouse -----------------------------------------------------------------------------------

TextPoint CTextView::WordStartAt(TextPoint pt) const
{
    return {SelectWordStart(GetLineChars(pt.y), pt.x), pt.y};
}

TextPoint CTextView::WordEndAt(TextPoint pt) const
{
    return {SelectWordEnd(GetLineChars(pt.y), pt.x), pt.y};
}

// Selects the whole lines between `from` and `to`, in either order. The caret goes to the end that
// moves as the mouse drags. A line ends where the next one starts, except the last line, which
// ends at its own final character.
void CTextView::SelectLines(int from, int to)
{
    int last = GetLineCount() - 1;
    auto lineEnd = [&](int line) { return line < last ? TextPoint{0, line + 1} : TextPoint{GetLineLength(last), last}; };
    if (to >= from) {
        ptCursorPos_ = lineEnd(to);
        SetSelection({0, from}, ptCursorPos_);
    } else {
        // When dragging upward, the caret sits at the start of line `to` and the selection begins
        // at the end of the anchor line, so that line stays fully selected.
        ptCursorPos_ = {0, to};
        SetSelection(lineEnd(from), ptCursorPos_);
    }
    UpdateCaret();
}

void CTextView::mousePressEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    bool shift = e->modifiers() & Qt::ShiftModifier, ctrl = e->modifiers() & Qt::ControlModifier;
    // A right click outside the selection moves the caret and clears the selection. A right click
    // inside leaves it as it is, and the event is then passed to the base class.
    if (e->button() == Qt::RightButton) {
        TextPoint pt = PointFromMouse(pos);
        if (!IsInsideSelection(pt)) {
            ptAnchor_ = pt;
            SetCursorPos(pt);
            SetSelection(pt, pt);
        }
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton || !pTextBuffer_)
        return;
    setFocus(Qt::MouseFocusReason);
    if (pos.x() < MARGIN_WIDTH) {
        if (ctrl) {
            // The whole text is already chosen: there is nothing left to drag out.
            SelectAll();
            return;
        }
        int line = ClientToText(pos).y;
        if (!shift)
            ptAnchor_ = {0, line};
        SelectLines(ptAnchor_.y, line);
        bLineSelection_ = true;
    } else {
        TextPoint pt = PointFromMouse(pos);
        // A plain click inside the selection does not start a selection yet. Moving far enough
        // starts a drag; releasing instead collapses the selection to the clicked point.
        if (IsInsideSelection(pt) && !shift) {
            bPreparingToDrag_ = true;
            ptDragClick_ = pt;
            return;
        }
        if (!shift)
            ptAnchor_ = pt;
        bWordSelection_ = ctrl;
        ptCursorPos_ = pt;
        ExtendMouseSelection(pos);
    }
    bSelecting_ = true;
    // The 100 ms timer drives auto-scrolling in timerEvent while the pointer is outside the
    // viewport.
    autoScroll_.start(100, this);
}

// Grows the selection from ptAnchor_ to the point under `pos`, using the mode chosen at the press:
// whole lines, whole words or single characters. Also records the caret's display column for later
// up and down moves.
void CTextView::ExtendMouseSelection(QPoint pos)
{
    if (bLineSelection_) {
        if (pos.x() < MARGIN_WIDTH) {
            SelectLines(ptAnchor_.y, ClientToText(pos).y);
            return;
        }
        // A line selection that is dragged out of the margin carries on as a character selection,
        // and the cursor returns to an I-beam.
        bLineSelection_ = false;
        viewport()->setCursor(Qt::IBeamCursor);
    }
    TextPoint pt = PointFromMouse(pos);
    if (bWordSelection_) {
        // Whole words stay selected on both sides. When dragging back before the anchor, the
        // selection runs from the end of the anchor's word to the start of the word under the
        // pointer; when dragging forward, from the anchor word's start to the pointer word's end.
        if (PointLess(pt, ptAnchor_)) {
            ptCursorPos_ = WordStartAt(pt);
            SetSelection(WordEndAt(ptAnchor_), ptCursorPos_);
        } else {
            ptCursorPos_ = WordEndAt(pt);
            SetSelection(WordStartAt(ptAnchor_), ptCursorPos_);
        }
    } else {
        ptCursorPos_ = pt;
        SetSelection(ptAnchor_, ptCursorPos_);
    }
    nIdealCharPos_ = CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x);
    UpdateCaret();
}

void CTextView::EndMouseSelection()
{
    bSelecting_ = bWordSelection_ = bLineSelection_ = false;
    autoScroll_.stop();
}

void CTextView::mouseMoveEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    UpdateCursorShape(pos);
    // A drag starts once the button is held and the pointer has moved Qt's start-drag distance
    // (measured in Manhattan length) from lastMousePos_.
    if (bPreparingToDrag_ && (e->buttons() & Qt::LeftButton) &&
        (pos - lastMousePos_).manhattanLength() >= QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    lastMousePos_ = pos;
    if (bSelecting_)
        ExtendMouseSelection(pos);
}

void CTextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    QPoint pos = e->position().toPoint();
    // The final position is applied before the selection ends, and the result goes to the primary
    // selection on platforms that have one.
    if (bSelecting_) {
        ExtendMouseSelection(pos);
        EndMouseSelection();
        PutSelectionToPrimary();
    }
    // A press inside the selection that never became a drag acts as a plain click: the caret moves
    // to the pressed point and the selection is cleared.
    if (bPreparingToDrag_) {
        bPreparingToDrag_ = false;
        ptAnchor_ = ptDragClick_;
        SetCursorPos(ptDragClick_);
        SetSelection(ptDragClick_, ptDragClick_);
    }
}

void CTextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || bSelecting_ || !pTextBuffer_)
        return;
    bPreparingToDrag_ = false;
    QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    // Uses the cell under the pointer rather than the rounded position, so the word that was
    // clicked is the one selected.
    TextPoint pt = ClientToText(pos);
    ptAnchor_ = WordStartAt(pt);
    ptCursorPos_ = WordEndAt(pt);
    SetSelection(ptAnchor_, ptCursorPos_);
    UpdateCaret();
    // Dragging after a double click keeps extending by whole words, as a Ctrl-click drag does.
    bWordSelection_ = true;
    bSelecting_ = true;
    autoScroll_.start(100, this);
}

void CTextView::timerEvent(QTimerEvent* e)
{
    // Only the auto-scroll timer is handled here. Any other timer goes to the base class.
    if (e->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    if (!bSelecting_)
        return;
    QPoint pos = lastMousePos_;
    int lh = GetLineHeight();
    // A pointer more than one line height above or below the viewport scrolls 3 lines per tick,
    // and a nearer one scrolls 1. Sideways it moves one column per tick.
    if (pos.y() < 0)
        ScrollToLine(nTopLine_ - (pos.y() < -lh ? 3 : 1));
    else if (pos.y() >= viewport()->height())
        ScrollToLine(nTopLine_ + (pos.y() >= viewport()->height() + lh ? 3 : 1));
    if (pos.x() < 0)
        ScrollToChar(nOffsetChar_ - 1);
    else if (pos.x() >= viewport()->width())
        ScrollToChar(nOffsetChar_ + 1);
    // The selection is extended after the scroll, so it follows text that has just come into view.
    ExtendMouseSelection(pos);
}

void CTextView::UpdateCursorShape(QPoint pos)
{
    // The arrow cursor shows in the margin, where clicks select lines, and over the selection,
    // where a press can start a drag.
    if (pos.x() < MARGIN_WIDTH)
        viewport()->setCursor(Qt::ArrowCursor);
    else if (IsInsideSelection(ClientToText(pos)))
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

void CTextView::StartDrag()
{
    bPreparingToDrag_ = false;
    // BeginDrag opens an undo group, and EndDrag closes it once QDrag::exec returns.
    std::unique_ptr<QMimeData> data = BeginDrag();
    if (!data)
        return;
    // The drag object takes ownership of the mime data. The view is its parent.
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    EndDrag(drag->exec(GetDropEffect()));
}

std::unique_ptr<QMimeData> CTextView::BeginDrag()
{
    std::unique_ptr<QMimeData> data = PrepareDragData();
    if (!data || !pTextBuffer_)
        return nullptr;
    // While this is set, OnBufferUpdate shifts draggedRange_ with each edit, so the range still
    // covers the dragged text after a drop inserts text before it.
    bDraggingText_ = true;
    // A move within the document is one undo step: the drop's insert and the source's
    // delete go into one group.
    pTextBuffer_->StartUndoGroup(false);
    return data;
}

void CTextView::EndDrag(Qt::DropAction effect)
{
    // OnDropSource is only called when the drop was accepted. The undo group is closed in every
    // case.
    if (effect != Qt::IgnoreAction)
        OnDropSource(effect);
    if (pTextBuffer_)
        pTextBuffer_->CloseUndoGroup(this);
    bDraggingText_ = false;
}

// --- Commands --------------------------------------------------------------------------------

bool CTextView::ExecuteCommand(unsigned id)
{
    // A command with no handler is not run and returns false.
    if (!commands_.hasHandler(id))
        return false;
    platform::CommandUpdate update = UpdateCommand(id);
    // Only an update handler that explicitly disables the command stops it. One that leaves the
    // enabled state unset lets it run.
    if (update.enabled && !*update.enabled)
        return false;
    return commands_.execute(id);
}

platform::CommandUpdate CTextView::UpdateCommand(unsigned id) const
{
    platform::CommandUpdate update(id);
    commands_.update(update);
    return update;
}

void CTextView::RegisterCommands()
{
    // Each movement registers two commands: `id` moves the caret and clears the selection, and `id
    // + 1` moves it while extending the selection. Both do nothing when no buffer is attached.
    auto move = [this](unsigned id, void (CTextView::*fn)(bool)) {
        commands_.on(id, [this, fn] { if (pTextBuffer_) (this->*fn)(false); });
        commands_.on(id + 1, [this, fn] { if (pTextBuffer_) (this->*fn)(true); });
    };
    move(ID_EDIT_CHAR_LEFT, &CTextView::MoveLeft);
    move(ID_EDIT_CHAR_RIGHT, &CTextView::MoveRight);
    move(ID_EDIT_WORD_LEFT, &CTextView::MoveWordLeft);
    move(ID_EDIT_WORD_RIGHT, &CTextView::MoveWordRight);
    move(ID_EDIT_LINE_UP, &CTextView::MoveUp);
    move(ID_EDIT_LINE_DOWN, &CTextView::MoveDown);
    move(ID_EDIT_PAGE_UP, &CTextView::MovePageUp);
    move(ID_EDIT_PAGE_DOWN, &CTextView::MovePageDown);
    move(ID_EDIT_LINE_END, &CTextView::MoveEnd);
    move(ID_EDIT_HOME, &CTextView::MoveHome);
    move(ID_EDIT_TEXT_BEGIN, &CTextView::MoveCtrlHome);
    move(ID_EDIT_TEXT_END, &CTextView::MoveCtrlEnd);
    commands_.on(ID_EDIT_SCROLL_UP, [this] { if (pTextBuffer_) ScrollUp(); });
    commands_.on(ID_EDIT_SCROLL_DOWN, [this] { if (pTextBuffer_) ScrollDown(); });

    // The ten bookmark numbers 0 to 9 map onto consecutive command ids. Toggle and go both work
    // out the number by subtracting the range's first id.
    commands_.onRange(ID_EDIT_TOGGLE_BOOKMARK0, ID_EDIT_TOGGLE_BOOKMARK0 + 9, [this](unsigned id) {
        ToggleNumberedBookmark(static_cast<int>(id - ID_EDIT_TOGGLE_BOOKMARK0));
    });
    commands_.onRange(ID_EDIT_GO_BOOKMARK0, ID_EDIT_GO_BOOKMARK0 + 9,
                       [this](unsigned id) { GoNumberedBookmark(static_cast<int>(id - ID_EDIT_GO_BOOKMARK0)); });
    commands_.on(ID_EDIT_CLEAR_BOOKMARKS, [this] { ClearNumberedBookmarks(); });
    commands_.on(ID_EDIT_TOGGLE_BOOKMARK, [this] { ToggleUnnamedBookmark(); });
    commands_.on(ID_EDIT_GOTO_NEXT_BOOKMARK, [this] { GoUnnamedBookmark(true); });
    commands_.on(ID_EDIT_GOTO_PREV_BOOKMARK, [this] { GoUnnamedBookmark(false); });
    commands_.on(ID_EDIT_CLEAR_ALL_BOOKMARKS, [this] { ClearUnnamedBookmarks(); });
    // Every command id from next-bookmark to clear-all is enabled only while bBookmarkExist_ is
    // set.
    commands_.onUpdateRange(ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS,
                             [this](platform::CommandUpdate& u) { u.enable(bBookmarkExist_); });

    commands_.on(cmd::EDIT_COPY, [this] { Copy(); });
    commands_.onUpdate(cmd::EDIT_COPY, [this](platform::CommandUpdate& u) { u.enable(HasSelection()); });
    commands_.on(cmd::EDIT_SELECT_ALL, [this] { SelectAll(); });
    commands_.on(cmd::EDIT_FIND, [this] { OnEditFind(); });
    commands_.onUpdate(cmd::EDIT_FIND, [this](platform::CommandUpdate& u) { u.enable(pTextBuffer_ != nullptr); });
    commands_.on(cmd::EDIT_REPEAT, [this] { FindNext(false); });
    commands_.on(ID_EDIT_FIND_PREVIOUS, [this] { FindNext(true); });
    // Repeat-find and find-previous stay disabled until a search has been started through the find
    // dialog.
    auto findUpdate = [this](platform::CommandUpdate& u) { u.enable(pOptions_ && !pOptions_->findNotStarted); };
    commands_.onUpdate(cmd::EDIT_REPEAT, findUpdate);
    commands_.onUpdate(ID_EDIT_FIND_PREVIOUS, findUpdate);

    commands_.on(cmd::FILE_PAGE_SETUP, [this] { PageSetup(); });
    commands_.on(cmd::FILE_PRINT, [this] { PrintWithDialog(); });
    commands_.on(cmd::FILE_PRINT_PREVIEW, [this] { PrintPreview(); });

    commands_.onUpdate(ID_EDIT_INDICATOR_POSITION, [this](platform::CommandUpdate& u) {
        // The indicator counts lines and columns from 1. The column is the byte index plus 1, so
        // tabs count as one column.
        u.setText("Ln " + std::to_string(ptCursorPos_.y + 1) + ", Col " + std::to_string(ptCursorPos_.x + 1));
    });
    commands_.onUpdate(ID_EDIT_INDICATOR_CRLF, [this](platform::CommandUpdate& u) {
        u.enable(pTextBuffer_ != nullptr);
        if (!pTextBuffer_)
            return;
        static constexpr const char* names[] = {"DOS", "UNIX", "MAC"};
        int style = pTextBuffer_->GetLineEndStyle();
        // A style outside the known set is shown as "DOS".
        u.setText(IsLineEndStyle(style) ? names[style] : "DOS");
    });
}

// Runs after every caret move. It brings the caret into view and then either collapses the
// selection onto the caret or stretches it from the anchor. With keepColumn set, nIdealCharPos_ is
// left alone, so a run of up or down moves through a short line comes back to the starting column
// on longer lines.
void CTextView::AfterMove(bool extend, bool keepColumn)
{
    if (!keepColumn)
        nIdealCharPos_ = CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x);
    EnsureVisible(ptCursorPos_);
    if (!extend)
        ptAnchor_ = ptCursorPos_;
    SetSelection(ptAnchor_, ptCursorPos_);
    UpdateCaret();
    if (extend)
        PutSelectionToPrimary();
}

void CTextView::MoveLeft(bool extend)
{
    // Without Shift, a selection collapses to its start rather than moving one character past it.
    if (!extend && HasSelection()) {
        ptCursorPos_ = OrderedSelection().start;
    } else if (ptCursorPos_.x > 0) {
        ptCursorPos_.x = PrevCharBoundary(GetLineChars(ptCursorPos_.y), ptCursorPos_.x);
    } else if (ptCursorPos_.y > 0) {
        --ptCursorPos_.y;
        ptCursorPos_.x = GetLineLength(ptCursorPos_.y);
    }
    AfterMove(extend, false);
}

void CTextView::MoveRight(bool extend)
{
    // Without Shift, a selection collapses to its end.
    if (!extend && HasSelection()) {
        ptCursorPos_ = OrderedSelection().end;
    } else if (ptCursorPos_.x < GetLineLength(ptCursorPos_.y)) {
        ptCursorPos_.x = NextCharBoundary(GetLineChars(ptCursorPos_.y), ptCursorPos_.x);
    } else if (ptCursorPos_.y < GetLineCount() - 1) {
        ++ptCursorPos_.y;
        ptCursorPos_.x = 0;
    }
    AfterMove(extend, false);
}

void CTextView::MoveWordLeft(bool extend)
{
    if (ptCursorPos_.x == 0) {
        // At the very start of the text the method returns before AfterMove, so a selection is
        // left as it was.
        if (ptCursorPos_.y == 0)
            return;
        --ptCursorPos_.y;
        ptCursorPos_.x = GetLineLength(ptCursorPos_.y);
    } else {
        ptCursorPos_.x = WordLeftInLine(GetLineChars(ptCursorPos_.y), ptCursorPos_.x);
    }
    AfterMove(extend, false);
}

void CTextView::MoveWordRight(bool extend)
{
    if (ptCursorPos_.x >= GetLineLength(ptCursorPos_.y)) {
        // At the end of the last line the method returns before AfterMove, so a selection is left
        // as it was.
        if (ptCursorPos_.y >= GetLineCount() - 1)
            return;
        ++ptCursorPos_.y;
        ptCursorPos_.x = 0;
    } else {
        ptCursorPos_.x = WordRightInLine(GetLineChars(ptCursorPos_.y), ptCursorPos_.x);
    }
    AfterMove(extend, false);
}

void CTextView::MoveUp(bool extend)
{
    if (!extend && HasSelection())
        ptCursorPos_ = OrderedSelection().start;
    // After a reset the ideal column is -1, so it is taken from where the caret is now.
    if (nIdealCharPos_ < 0)
        nIdealCharPos_ = CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x);
    if (ptCursorPos_.y > 0) {
        --ptCursorPos_.y;
        // The caret goes to the character nearest the ideal display column, which keeps it aligned
        // across lines that mix tabs and spaces.
        ptCursorPos_.x = NearestCharIndexAtColumn(GetLineChars(ptCursorPos_.y), nIdealCharPos_, nTabSize_);
    }
    AfterMove(extend, true);
}

void CTextView::MoveDown(bool extend)
{
    if (!extend && HasSelection())
        ptCursorPos_ = OrderedSelection().end;
    if (nIdealCharPos_ < 0)
        nIdealCharPos_ = CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x);
    if (ptCursorPos_.y < GetLineCount() - 1) {
        ++ptCursorPos_.y;
        ptCursorPos_.x = NearestCharIndexAtColumn(GetLineChars(ptCursorPos_.y), nIdealCharPos_, nTabSize_);
    }
    AfterMove(extend, true);
}

void CTextView::MovePageUp(bool extend)
{
    // One line of the old page stays in view: with 30 screen lines the step is 29. The step is at
    // least 1 line.
    int step = std::max(1, GetScreenLines() - 1);
    ScrollToLine(std::max(0, nTopLine_ - step));
    ptCursorPos_.y = std::max(0, ptCursorPos_.y - step);
    ptCursorPos_.x = std::min(ptCursorPos_.x, GetLineLength(ptCursorPos_.y));
    AfterMove(extend, true);
}

void CTextView::MovePageDown(bool extend)
{
    int step = std::max(1, GetScreenLines() - 1), last = GetLineCount() - 1;
    ScrollToLine(std::min(last, nTopLine_ + step));
    ptCursorPos_.y = std::min(last, ptCursorPos_.y + step);
    ptCursorPos_.x = std::min(ptCursorPos_.x, GetLineLength(ptCursorPos_.y));
    AfterMove(extend, true);
}

// Toggles between the first non-blank character and column 0. For "    int x" the caret goes from
// 9 to 4, and from 4 to 0. On a blank line it always goes to 0.
void CTextView::MoveHome(bool extend)
{
    std::string_view chars = GetLineChars(ptCursorPos_.y);
    int firstNonBlank = 0;
    while (firstNonBlank < static_cast<int>(chars.size()) && IsBlank(chars[static_cast<size_t>(firstNonBlank)]))
        ++firstNonBlank;
    bool blankLine = firstNonBlank == static_cast<int>(chars.size());
    ptCursorPos_.x = (blankLine || ptCursorPos_.x == firstNonBlank) ? 0 : firstNonBlank;
    AfterMove(extend, false);
}

void CTextView::MoveEnd(bool extend)
{
    ptCursorPos_.x = GetLineLength(ptCursorPos_.y);
    AfterMove(extend, false);
}

void CTextView::MoveCtrlHome(bool extend)
{
    ptCursorPos_ = {0, 0};
    AfterMove(extend, false);
}

void CTextView::MoveCtrlEnd(bool extend)
{
    int last = GetLineCount() - 1;
    ptCursorPos_ = {GetLineLength(last), last};
    AfterMove(extend, false);
}

void CTextView::ScrollUp()
{
    ScrollToLine(nTopLine_ - 1);
}

void CTextView::ScrollDown()
{
    ScrollToLine(nTopLine_ + 1);
}

// --- Bookmarks -------------------------------------------------------------------------------

void CTextView::ToggleNumberedBookmark(int n)
{
    int line = ptCursorPos_.y;
    if (!HasBufferLine(line))
        return;
    // Each number uses its own flag bit, so a number can be present on many lines only if the
    // buffer allows it.
    uint32_t flag = LineFlagBookmark(n);
    uint32_t flags = pTextBuffer_->GetLineFlags(line);
    if (flags & flag) {
        pTextBuffer_->SetLineFlag(line, flag, false, false);
        return;
    }
    // A line holding one other numbered bookmark moves to the new number; the marks of the
    // debugger and the build stay whatever bookmark is set.
    uint32_t others = flags & LINEFLAG_BOOKMARKS;
    // The others & (others - 1) test is zero only when exactly one bit is set. Example: a line
    // with bookmark 3 gets bookmark 5, and 3 is cleared first.
    if (others != 0 && (others & (others - 1)) == 0)
        pTextBuffer_->SetLineFlag(line, others, false, false);
    pTextBuffer_->SetLineFlag(line, flag, true, true);
}

void CTextView::GoNumberedBookmark(int n)
{
    if (!pTextBuffer_)
        return;
    // The caret goes to the start of the first line that FindLineWithFlag returns. A number with
    // no line does nothing.
    int line = pTextBuffer_->FindLineWithFlag(LineFlagBookmark(n));
    if (line < 0)
        return;
    ptCursorPos_ = {0, line};
    AfterMove(false, false);
}

void CTextView::ClearNumberedBookmarks()
{
    if (!pTextBuffer_)
        return;
    // For each of the ten numbers, only the line that FindLineWithFlag returns has that number
    // cleared.
    for (int n = 0; n <= 9; ++n) {
        int line = pTextBuffer_->FindLineWithFlag(LineFlagBookmark(n));
        if (line >= 0)
            pTextBuffer_->SetLineFlag(line, LineFlagBookmark(n), false, false);
    }
}

void CTextView::ToggleUnnamedBookmark()
{
    int line = ptCursorPos_.y;
    if (!HasBufferLine(line))
        return;
    bool has = pTextBuffer_->GetLineFlags(line) & LINEFLAG_BOOKMARK;
    pTextBuffer_->SetLineFlag(line, LINEFLAG_BOOKMARK, !has, false);
    // Whether any unnamed bookmark is left is checked against the buffer again, rather than
    // inferred from this one toggle.
    bBookmarkExist_ = pTextBuffer_->FindLineWithFlag(LINEFLAG_BOOKMARK) >= 0;
}

void CTextView::GoUnnamedBookmark(bool next)
{
    if (!HasBufferLine(ptCursorPos_.y))
        return;
    // The next and previous lines are found by the buffer, starting from the caret's line. A
    // negative result means there is none, and the caret stays where it is.
    int line = next ? pTextBuffer_->GetNextBookmarkLine(ptCursorPos_.y)
                    : pTextBuffer_->GetPrevBookmarkLine(ptCursorPos_.y);
    if (line < 0)
        return;
    ptCursorPos_ = {0, line};
    AfterMove(false, false);
}

void CTextView::ClearUnnamedBookmarks()
{
    if (!pTextBuffer_)
        return;
    // The search restarts from the buffer after each clear, until no line with the flag is left.
    for (int line = pTextBuffer_->FindLineWithFlag(LINEFLAG_BOOKMARK); line >= 0;
         line = pTextBuffer_->FindLineWithFlag(LINEFLAG_BOOKMARK))
        pTextBuffer_->SetLineFlag(line, LINEFLAG_BOOKMARK, false, false);
    bBookmarkExist_ = false;
}

// --- Clipboard and search --------------------------------------------------------------------

void CTextView::Copy()
{
    if (!HasSelection())
        return;
    TextRange sel = OrderedSelection();
    std::string text;
    GetText(sel.start, sel.end, text);
    PutToClipboard(text);
}

void CTextView::SelectAll()
{
    if (!pTextBuffer_)
        return;
    // Selects from the start of the text to the end of its last line, with the caret at the end,
    // which is then scrolled into view.
    int last = GetLineCount() - 1;
    ptAnchor_ = {0, 0};
    ptCursorPos_ = {GetLineLength(last), last};
    SetSelection(ptAnchor_, ptCursorPos_);
    nIdealCharPos_ = CalculateActualOffset(ptCursorPos_.y, ptCursorPos_.x);
    EnsureVisible(ptCursorPos_);
    UpdateCaret();
    PutSelectionToPrimary();
}

bool CTextView::FindTextInRange(const std::string& text, TextPoint start, TextPoint rangeStart, TextPoint rangeEnd,
                                unsigned flags, bool wrap, TextPoint& found) const
{
    // The search sees the lines through GetLineChars, so a missing buffer looks like a single
    // empty line.
    SearchLines lines{GetLineCount(), [this](int line) { return GetLineChars(line); }};
    return ide::FindTextInRange(lines, text, start, rangeStart, rangeEnd, flags, wrap, found);
}

bool CTextView::FindText(const std::string& text, TextPoint start, unsigned flags, bool wrap, TextPoint& found) const
{
    int last = GetLineCount() - 1;
    return FindTextInRange(text, start, {0, 0}, {GetLineLength(last), last}, flags, wrap, found);
}

// `length` is a byte count on the match's own line. The anchor and the caret both go to the
// match's end, so a forward repeat search starts after this match.
void CTextView::SelectFoundText(TextPoint pt, int length)
{
    TextPoint end{pt.x + length, pt.y};
    ptAnchor_ = end;
    ptCursorPos_ = end;
    SetSelection(pt, end);
    nIdealCharPos_ = CalculateActualOffset(end.y, end.x);
    EnsureVisible(end);
    UpdateCaret();
}

void CTextView::FindNext(bool reverse)
{
    if (!pTextBuffer_ || !pOptions_ || pOptions_->findNotStarted)
        return;
    std::string text = pOptions_->GetLastSearchText();
    if (text.empty())
        return;
    unsigned flags = 0;
    if (pOptions_->MatchCase)
        flags |= FIND_MATCH_CASE;
    if (pOptions_->WholeWord)
        flags |= FIND_WHOLE_WORD;
    // Find-previous reverses the saved direction. Example: a saved forward search run with reverse
    // set searches upward.
    bool up = (pOptions_->searchForward == 0) != reverse;
    if (up)
        flags |= FIND_DIRECTION_UP;
    TextPoint found;
    // The search starts at the caret and wraps around the end of the text. If nothing matches
    // anywhere, a message box reports it.
    if (FindText(text, ptCursorPos_, flags, true, found)) {
        SelectFoundText(found, static_cast<int>(text.size()));
        return;
    }
    platform::messageBox(CannotFindStringText(text), platform::loadString(IDS_APPLICATION_NAME), platform::MB_OK);
}

void CTextView::OnEditFind()
{
    if (!pTextBuffer_)
        return;
    CFindTextDlg dlg(this);
    TextRange sel = OrderedSelection();
    // Only a selection within one line seeds the dialog's search text.
    if (!sel.IsEmpty() && sel.start.y == sel.end.y)
        GetText(sel.start, sel.end, dlg.sText);
    dlg.ptCurrentPos = ptCursorPos_;
    // The selection stays painted while the modal dialog holds focus. After the dialog, Repeat and
    // Find Previous are enabled whatever the dialog's result was.
    SetFindDialogOpen(true);
    dlg.exec();
    SetFindDialogOpen(false);
    if (pOptions_)
        pOptions_->findNotStarted = 0;
}

// --- Page setup and printing -----------------------------------------------------------------

void CTextView::PageSetup()
{
    PageSetupMargins margins = PageSetupMargins::Load(pProfile_);
    QPrinter printer;
    // The stored margins are in hundredths of a millimetre. Dividing by 100 gives the millimetres
    // Qt expects.
    printer.setPageMargins(QMarginsF(margins.left / 100.0, margins.top / 100.0, margins.right / 100.0,
                                     margins.bottom / 100.0),
                           QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, this);
    // Only the margins are kept between runs: paper, orientation and pages per sheet would
    // be lost with this printer, so their controls are not offered.
    for (const char* control : {"pageSizeCombo", "portrait", "pagesPerSheetCombo"})
        if (auto* widget = dialog.findChild<QWidget*>(QLatin1String(control)))
            widget->parentWidget()->setEnabled(false);
    // Without a profile, the dialog is shown but the chosen margins are not saved.
    if (dialog.exec() != QDialog::Accepted || !pProfile_)
        return;
    QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    PageSetupMargins result{static_cast<int>(std::lround(chosen.left() * 100)),
                            static_cast<int>(std::lround(chosen.right() * 100)),
                            static_cast<int>(std::lround(chosen.top() * 100)),
                            static_cast<int>(std::lround(chosen.bottom() * 100))};
    result.Save(*pProfile_);
}

void CTextView::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Printing only the selection is offered only while something is selected.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, HasSelection());
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintDocument(printer, dialog.printRange() == QAbstractPrintDialog::Selection);
}

void CTextView::PrintPreview()
{
    // The preview lays the pages out on a printer of the same resolution as Print's, so
    // that it shows the lines, wraps and page breaks that are printed.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview may ask for its pages more than once. PrintDocument rebuilds the page list each
    // time, so the repeats do not pile up.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintDocument(*printer, false); });
    preview.exec();
}

// Sets up a printer font and print area, lays the lines out into pages recorded in aPrintPages_,
// and prints each page in turn. With no buffer, or when the printer cannot be opened, the page
// list stays empty and nothing is printed.
void CTextView::PrintDocument(QPrinter& printer, bool selectionOnly)
{
    aPrintPages_.clear();
    if (!pTextBuffer_)
        return;
    // With full-page mode, painter coordinates start at the paper's corner, and SetPrintArea
    // applies the saved margins itself.
    printer.setFullPage(true);
    QPainter dc;
    if (!dc.begin(&printer))
        return;

    // The screen font at the printer's resolution: the font's size is in screen pixels,
    // which a printer's pixels would make many times smaller.
    const LOGFONT printerFont = ScaleFontToPrinter(lfBaseFont_, logicalDpiY(), printer.logicalDpiY());
    // Attaching the font to the printer makes its sizes and metrics use the printer's resolution.
    printFont_ = QFont(MakeFont(printerFont, false, false), &printer);
    const QFontMetrics fm(printFont_, &printer);
    nPrintLineHeight_ = std::max(1, fm.height());
    SetPrintArea(printer, fm);
    const PrintLines lines = PaginatePrintLines(selectionOnly, fm);
    for (size_t page = 0; page < aPrintPages_.size(); ++page) {
        if (page > 0)
            printer.newPage();
        PrintPage(dc, page, lines);
    }
    dc.end();
}

// Sets rcPrintArea_ to the paper minus the saved margins, with a header band, a footer band or
// both taken off when they are enabled.
void CTextView::SetPrintArea(const QPrinter& printer, const QFontMetrics& fm)
{
    const int dpi = printer.resolution();
    // A margin is stored in hundredths of a millimetre, and there are 2540 of those per inch.
    // Example: 2000 (20 mm) at 1200 dpi gives 2000 × 1200 / 2540 = 944 pixels.
    auto toPixels = [dpi](int hundredthsMm) { return hundredthsMm * dpi / 2540; };
    const PageSetupMargins margins = PageSetupMargins::Load(pProfile_);
    const QRect page = printer.pageLayout().fullRectPixels(dpi);
    rcPrintArea_ = page.adjusted(toPixels(margins.left), toPixels(margins.top), -toPixels(margins.right),
                                  -toPixels(margins.bottom));
    const int band = nPrintLineHeight_ * 3 / 2;
    if (bPrintFooter_)
        rcPrintArea_.setBottom(rcPrintArea_.bottom() - band);
    if (bPrintHeader_)
        rcPrintArea_.setTop(rcPrintArea_.top() + band);
    // Margins wider than the paper still leave one line a page to print into.
    rcPrintArea_.setWidth(std::max(rcPrintArea_.width(), fm.horizontalAdvance(QLatin1Char('X'))));
    rcPrintArea_.setHeight(std::max(rcPrintArea_.height(), nPrintLineHeight_));
}

// Expands tabs in every printed line, measures its height when wrapped to the print area's width,
// and records in aPrintPages_ the first line number of each page. The returned texts and heights
// are indexed from lines.first.
CTextView::PrintLines CTextView::PaginatePrintLines(bool selectionOnly, const QFontMetrics& fm)
{
    PrintLines lines;
    int last = GetLineCount() - 1;
    // Printing a selection covers the whole lines it touches, from the start line through the end
    // line, including the end line even when the selection ends at its column 0.
    if (selectionOnly && HasSelection()) {
        lines.first = OrderedSelection().start.y;
        last = OrderedSelection().end.y;
    }
    const auto count = static_cast<size_t>(std::max(0, last - lines.first + 1));
    lines.texts.reserve(count);
    lines.heights.reserve(count);
    // A page ends before the line that does not fit; each page holds at least one.
    int used = 0;
    for (int line = lines.first; line <= last; ++line) {
        const std::string_view chars = GetLineChars(line);
        QString text = QString::fromStdString(ExpandTabs(chars, 0, static_cast<int>(chars.size()), 0, nTabSize_));
        int height = nPrintLineHeight_;
        if (!text.isEmpty()) {
            // The bound is wide enough and so tall that only the width limits the wrapping, so the
            // measured height is the height of the whole wrapped line.
            const QRect bound(0, 0, rcPrintArea_.width(), std::numeric_limits<int>::max() / 2);
            height = std::max(nPrintLineHeight_, fm.boundingRect(bound, Qt::TextWordWrap, text).height());
        }
        lines.texts.push_back(std::move(text));
        lines.heights.push_back(height);
        if (aPrintPages_.empty() || (used + height > rcPrintArea_.height() && used > 0)) {
            aPrintPages_.push_back(line);
            used = 0;
        }
        used += height;
    }
    return lines;
}

void CTextView::PrintPage(QPainter& dc, size_t page, const PrintLines& lines)
{
    dc.setPen(Qt::black);
    dc.setFont(printFont_);
    // A page ends where the next page starts. The last page ends after the last collected line.
    const int end = page + 1 < aPrintPages_.size() ? aPrintPages_[page + 1]
                                                   : lines.first + static_cast<int>(lines.texts.size());
    int y = rcPrintArea_.top();
    dc.save();
    // The clip keeps wrapped text from running into the header, footer or margins. It is lifted
    // again before the header and footer are drawn outside the area.
    dc.setClipRect(rcPrintArea_);
    for (int line = aPrintPages_[page]; line < end; ++line) {
        const auto at = static_cast<size_t>(line - lines.first);
        dc.drawText(QRect(rcPrintArea_.left(), y, rcPrintArea_.width(), lines.heights[at]), Qt::TextWordWrap,
                    lines.texts[at]);
        y += lines.heights[at];
    }
    dc.restore();
    if (bPrintHeader_)
        PrintHeader(dc, static_cast<int>(page) + 1);
    if (bPrintFooter_)
        PrintFooter(dc, static_cast<int>(page) + 1);
}

} // namespace ide
