#include "ide/editor/ui/CTextView.h"

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/CUpdateContext.h"
#include "ide/editor/LineEnds.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CFindTextDlg.h"
#include "ide/editor/ui/LineMarks.h"
#include "ide/editor/ui/MarginIcons.h"
#include "ide/editor/ui/PageSetupMargins.h"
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

namespace {

LOGFONT DefaultFont()
{
    LOGFONT lf;
    lf.faceName = "FixedSys";
    lf.weight = 400;
    lf.charSet = 1;
    return lf;
}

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

QColor ToQColor(Rgb rgb)
{
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

int FloorDiv(int a, int b)
{
    return static_cast<int>(std::floor(static_cast<double>(a) / b));
}

} // namespace

CTextView::CTextView(QWidget* parent) : QAbstractScrollArea(parent), m_lfBaseFont(DefaultFont())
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
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    RegisterCommands();
}

CTextView::~CTextView()
{
    DetachFromBuffer();
}

// --- Virtual operations ----------------------------------------------------------------------

void CTextView::ResetView()
{
    m_nTopLine = 0;
    m_nOffsetChar = 0;
    ResetMetrics();
    m_nTabSize = 4;
    m_nMaxLineLength = -1;
    m_pdwParseCookies.clear();
    m_nValidParseCookies = 0;
    m_pnActualLineLength.clear();
    m_nMaxLine = -1;
    for (auto& font : m_apFonts)
        font.reset();
    m_nIdealCharPos = -1;
    m_ptAnchor = m_ptCursorPos = m_ptSelStart = m_ptSelEnd = TextPoint{};
    m_bSelecting = m_bWordSelection = m_bLineSelection = false;
    m_autoScroll.stop();
    m_bPreparingToDrag = m_bDraggingText = false;
    m_bShowInactiveSelection = false;
    m_bPrintHeader = false;
    m_bPrintFooter = true;
    UpdateCaret();
}

void CTextView::PrintHeader(QPainter& dc, int page)
{
    QString text = QString::fromStdString(GetPrintHeaderText(page));
    if (text.isEmpty())
        return;
    int band = m_nPrintLineHeight * 3 / 2;
    QRect rect(m_rcPrintArea.left(), m_rcPrintArea.top() - band, m_rcPrintArea.width(), band);
    dc.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CTextView::PrintFooter(QPainter& dc, int page)
{
    QString text = QString::fromStdString(GetPrintFooterText(page));
    if (text.isEmpty())
        return;
    int top = m_rcPrintArea.bottom() + 1 + m_nPrintLineHeight / 2;
    QRect rect(m_rcPrintArea.left(), top, m_rcPrintArea.width(), m_nPrintLineHeight);
    dc.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

std::string CTextView::GetPrintHeaderText(int)
{
    return {};
}

std::string CTextView::GetPrintFooterText(int page)
{
    return "Page " + std::to_string(page) + "/" + std::to_string(GetPrintPageCount());
}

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

void CTextView::OnSiblingScroll(CTextView* view, bool vertical)
{
    if (vertical)
        ApplyScroll(view->GetTopLine(), m_nOffsetChar);
    else
        ApplyScroll(m_nTopLine, view->GetOffsetChar());
}

int CTextView::GetLineCount() const
{
    return m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 1;
}

int CTextView::GetLineLength(int line) const
{
    return m_pTextBuffer ? m_pTextBuffer->GetLineLength(line) : 0;
}

int CTextView::GetLineDisplayLength(int line) const
{
    if (!m_pTextBuffer)
        return 0;
    if (m_pnActualLineLength.size() != static_cast<size_t>(GetLineCount()))
        m_pnActualLineLength.assign(static_cast<size_t>(GetLineCount()), -1);
    int32_t& entry = m_pnActualLineLength[static_cast<size_t>(line)];
    if (entry < 0)
        entry = ExpandedLength(GetLineChars(line), m_nTabSize);
    return entry;
}

std::string_view CTextView::GetLineChars(int line) const
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineLength(line) == 0)
        return {};
    return {m_pTextBuffer->GetLineText(line), static_cast<size_t>(m_pTextBuffer->GetLineLength(line))};
}

uint32_t CTextView::GetLineFlags(int line) const
{
    return m_pTextBuffer ? m_pTextBuffer->GetLineFlags(line) : 0;
}

void CTextView::GetText(TextPoint start, TextPoint end, std::string& text) const
{
    text.clear();
    if (m_pTextBuffer)
        m_pTextBuffer->GetText(start.y, start.x, end.y, end.x, text);
}

bool CTextView::IsClipboardTextAvailable() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void CTextView::PutToClipboard(const std::string& text)
{
    if (text.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool CTextView::GetFromClipboard(std::string& text) const
{
    text.clear();
    if (!IsClipboardTextAvailable())
        return false;
    text = QGuiApplication::clipboard()->text().toStdString();
    return true;
}

std::unique_ptr<QMimeData> CTextView::PrepareDragData()
{
    if (!HasSelection())
        return nullptr;
    m_draggedRange = OrderedSelection();
    std::string text;
    GetText(m_draggedRange.start, m_draggedRange.end, text);
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(text));
    return data;
}

Qt::DropActions CTextView::GetDropEffect() const
{
    return Qt::CopyAction;
}

void CTextView::OnDropSource(Qt::DropAction) {}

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

void CTextView::DrawMargin(QPainter& dc, const QRect& rect, int line)
{
    dc.fillRect(rect, GetColor(CLR_SELECTION_MARGIN));
    if (line < 0)
        return;
    int icon = MarginIconForFlags(GetLineFlags(line));
    if (icon < 0)
        return;
    const QPixmap& pm = MarginIcon(icon);
    dc.drawPixmap(rect.left() + 2, rect.top() + (rect.height() - pm.height()) / 2, pm);
}

void CTextView::DrawChars(QPainter& dc, const QRect& rect, int line, int from, int to, int& column,
                          const QColor& text, const QColor& background, int colorIndex, bool textPass)
{
    if (from >= to)
        return;
    std::string_view chars = GetLineChars(line);
    const int cw = GetCharWidth();
    const int visibleFirst = m_nOffsetChar, visibleEnd = m_nOffsetChar + GetScreenChars() + 1;
    // One walk over the characters: the cells that can be seen become text, the others are
    // only counted, so a line of any length paints in the time of a screen's width.
    std::string shown;
    int shownColumn = -1;
    const int startColumn = column;
    for (int i = from; i < to;) {
        const int next = NextCharBoundary(chars, i);
        const char c = chars[static_cast<size_t>(i)];
        const int nextColumn = c == '\t' ? column + m_nTabSize - column % m_nTabSize : column + 1;
        if (nextColumn > visibleFirst && column < visibleEnd) {
            if (shownColumn < 0)
                shownColumn = column;
            shown += ExpandTabs(chars, i, next, column, m_nTabSize);
        }
        column = nextColumn;
        i = next;
    }
    const int first = std::max(startColumn, visibleFirst - 1), last = std::min(column, visibleEnd);
    if (last <= first)
        return;
    if (!textPass) {
        dc.fillRect(QRect(rect.left() + (first - m_nOffsetChar) * cw, rect.top(), (last - first) * cw, rect.height())
                        .intersected(rect),
                    background);
        return;
    }
    if (shown.empty())
        return;
    dc.setPen(text);
    dc.setFont(GetFont(GetItalic(colorIndex), GetBold(colorIndex)));
    dc.drawText(QPoint(rect.left() + (shownColumn - m_nOffsetChar) * cw, rect.top() + QFontMetrics(GetFont()).ascent()),
                QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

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
    bool showSelection = m_bFocused || m_bShowInactiveSelection;
    TextRange sel = OrderedSelection();
    int length = GetLineLength(line);
    int selFrom = length + 1, selTo = length + 1; // the line's part of the selection
    if (showSelection && !sel.IsEmpty() && sel.start.y <= line && sel.end.y >= line) {
        selFrom = sel.start.y < line ? 0 : sel.start.x;
        selTo = sel.end.y > line ? length + 1 : sel.end.x;
    }

    int column = 0;
    if (length > 0) {
        std::vector<TEXTBLOCK> blocks;
        StoreParseState(line, ParseLine(GetParseState(line - 1), line, &blocks));
        if (blocks.empty() || blocks.front().m_nCharPos > 0)
            blocks.insert(blocks.begin(), TEXTBLOCK{0, CLR_TEXT});
        // Every cell's background first, then the text over it: a glyph that reaches past its
        // cell is never cut by the next cell's fill.
        for (bool textPass : {false, true}) {
            column = 0;
            for (size_t i = 0; i < blocks.size(); ++i) {
                int from = std::clamp(blocks[i].m_nCharPos, 0, length);
                int to = i + 1 < blocks.size() ? std::clamp(blocks[i + 1].m_nCharPos, from, length) : length;
                int index = blocks[i].m_nColorIndex;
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

void CTextView::FillLineEnd(QPainter& dc, const QRect& rect, int column, int length, int selFrom, int selTo,
                            const QColor& fill)
{
    int x = rect.left() + (column - m_nOffsetChar) * GetCharWidth();
    if (selTo > length && selFrom <= length) {
        dc.fillRect(QRect(x, rect.top(), GetCharWidth(), rect.height()), GetColor(CLR_SELECTION_BACKGROUND));
        x += GetCharWidth();
    }
    x = std::max(x, rect.left());
    dc.fillRect(QRect(x, rect.top(), rect.right() + 1 - x, rect.height()), fill);
}

uint32_t CTextView::ParseLine(uint32_t, int, std::vector<TEXTBLOCK>*)
{
    return 0;
}

CTextBuffer* CTextView::LocateTextBuffer()
{
    return nullptr;
}

void CTextView::OnBufferUpdate(ITextBufferView*, const CUpdateContext* context, uint32_t flags, int line)
{
    if (flags & UPD_RESET) {
        // A new text in the same view keeps the tab size the view was given.
        const int tabSize = m_nTabSize;
        ResetView();
        m_nTabSize = tabSize;
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    size_t count = static_cast<size_t>(GetLineCount());
    size_t from = static_cast<size_t>(std::max(line, 0));
    // The longest length stays known through an edit of one line: it can only grow there,
    // unless the edit shortened the longest line itself. No walk over every line for a
    // keystroke or for each line of a block edit.
    bool longestKnown = false;
    if (flags & UPD_ONE_LINE) {
        if (!(flags & UPD_FLAGS_ONLY)) {
            m_nValidParseCookies = std::min(m_nValidParseCookies, from);
            if (from < m_pnActualLineLength.size())
                m_pnActualLineLength[from] = -1;
            if (m_nMaxLineLength >= 0 && line >= 0 && line < GetLineCount()) {
                const int length = GetLineDisplayLength(line);
                if (length >= m_nMaxLineLength) {
                    m_nMaxLineLength = length;
                    m_nMaxLine = line;
                    longestKnown = true;
                } else {
                    longestKnown = line != m_nMaxLine;
                }
            }
        } else {
            longestKnown = true;
        }
    } else {
        m_nValidParseCookies = std::min(m_nValidParseCookies, from);
        m_pdwParseCookies.resize(count, -1);
        m_pnActualLineLength.resize(std::min(m_pnActualLineLength.size(), from));
        m_pnActualLineLength.resize(count, -1);
    }
    InvalidateLines(line, -1);

    if (context) {
        context->AdjustPoint(m_ptCursorPos);
        context->AdjustPoint(m_ptSelStart);
        context->AdjustPoint(m_ptSelEnd);
        context->AdjustPoint(m_ptAnchor);
        if (m_bDraggingText) {
            context->AdjustPoint(m_draggedRange.start);
            context->AdjustPoint(m_draggedRange.end);
        }
        TextPoint top{0, m_nTopLine};
        context->AdjustPoint(top);
        m_nTopLine = top.y;
    }
    // Whatever the change, the points stay inside the text.
    auto clampPoint = [this](TextPoint& pt) {
        pt.y = std::clamp(pt.y, 0, GetLineCount() - 1);
        pt.x = std::clamp(pt.x, 0, GetLineLength(pt.y));
    };
    for (TextPoint* pt : {&m_ptCursorPos, &m_ptSelStart, &m_ptSelEnd, &m_ptAnchor})
        clampPoint(*pt);
    m_nTopLine = std::clamp(m_nTopLine, 0, GetLineCount() - 1);
    UpdateCaret();

    if ((flags & UPD_WIDTH) && !longestKnown)
        m_nMaxLineLength = -1;
    if ((flags & (UPD_LINES | UPD_WIDTH)) && !m_bHoldUpdates)
        UpdateScrollBars();
}

void CTextView::HoldUpdates(bool hold)
{
    if (hold == m_bHoldUpdates)
        return;
    m_bHoldUpdates = hold;
    if (hold) {
        m_bScrolledWhileHeld = false;
        return;
    }
    UpdateScrollBars();
    UpdateCaret();
    if (m_bScrolledWhileHeld) {
        SyncSiblingScroll(true);
        SyncSiblingScroll(false);
    }
}

// --- Buffer, tabs and fonts ------------------------------------------------------------------

void CTextView::AttachToBuffer(CTextBuffer* buffer)
{
    if (m_pTextBuffer)
        m_pTextBuffer->DetachView(this);
    m_pTextBuffer = buffer ? buffer : LocateTextBuffer();
    if (m_pTextBuffer)
        m_pTextBuffer->AttachView(this);
    ResetView();
    UpdateScrollBars();
    viewport()->update();
}

void CTextView::DetachFromBuffer()
{
    if (!m_pTextBuffer)
        return;
    m_pTextBuffer->DetachView(this);
    m_pTextBuffer = nullptr;
    ResetView();
}

void CTextView::SetTabSize(int size)
{
    // A tab stop every 0 columns has no meaning (and would divide by zero).
    if (size < 1 || size == m_nTabSize)
        return;
    m_nTabSize = size;
    m_pnActualLineLength.clear();
    m_nMaxLineLength = -1;
    UpdateScrollBars();
    viewport()->update();
}

void CTextView::SetFont(const LOGFONT& font)
{
    m_lfBaseFont = font;
    ResetMetrics();
    for (auto& f : m_apFonts)
        f.reset();
    UpdateScrollBars();
    UpdateCaret();
    viewport()->update();
}

const QFont& CTextView::GetFont(bool italic, bool bold)
{
    std::optional<QFont>& font = m_apFonts[static_cast<size_t>((italic ? 2 : 0) + (bold ? 1 : 0))];
    if (!font)
        font = MakeFont(m_lfBaseFont, italic, bold);
    return *font;
}

void CTextView::ResetMetrics()
{
    m_nLineHeight = m_nCharWidth = -1;
    m_nScreenLines = m_nScreenChars = -1;
}

int CTextView::GetLineHeight()
{
    if (m_nLineHeight < 0) {
        QFontMetrics fm(GetFont());
        m_nLineHeight = std::max(1, fm.height());
        m_nCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('X')));
    }
    return m_nLineHeight;
}

int CTextView::GetCharWidth()
{
    GetLineHeight();
    return m_nCharWidth;
}

int CTextView::GetScreenLines()
{
    if (m_nScreenLines < 0)
        m_nScreenLines = viewport()->height() / GetLineHeight();
    return m_nScreenLines;
}

int CTextView::GetScreenChars()
{
    if (m_nScreenChars < 0)
        m_nScreenChars = std::max(0, viewport()->width() - MARGIN_WIDTH) / GetCharWidth();
    return m_nScreenChars;
}

int CTextView::GetMaxLineLength()
{
    if (m_nMaxLineLength < 0) {
        m_nMaxLineLength = 0;
        m_nMaxLine = -1;
        for (int i = 0, n = m_pTextBuffer ? GetLineCount() : 0; i < n; ++i) {
            const int length = GetLineDisplayLength(i);
            if (length > m_nMaxLineLength || m_nMaxLine < 0) {
                m_nMaxLineLength = length;
                m_nMaxLine = i;
            }
        }
    }
    return m_nMaxLineLength;
}

uint32_t CTextView::GetParseState(int line)
{
    // The cache has an entry per line whichever line is asked for: painting line 0 stores
    // its state after asking for the state before it.
    if (m_pdwParseCookies.size() != static_cast<size_t>(GetLineCount())) {
        m_pdwParseCookies.resize(static_cast<size_t>(GetLineCount()), -1);
        m_nValidParseCookies = std::min(m_nValidParseCookies, m_pdwParseCookies.size());
    }
    if (line < 0)
        return 0;
    int known = std::min(line, static_cast<int>(m_nValidParseCookies) - 1);
    uint32_t state = known < 0 ? 0 : static_cast<uint32_t>(m_pdwParseCookies[static_cast<size_t>(known)]);
    for (int i = known + 1; i <= line; ++i) {
        state = ParseLine(state, i, nullptr);
        m_pdwParseCookies[static_cast<size_t>(i)] = static_cast<int32_t>(state);
    }
    m_nValidParseCookies = std::max(m_nValidParseCookies, static_cast<size_t>(line) + 1);
    return state;
}

void CTextView::StoreParseState(int line, uint32_t state)
{
    m_pdwParseCookies[static_cast<size_t>(line)] = static_cast<int32_t>(state);
    if (static_cast<size_t>(line) == m_nValidParseCookies)
        ++m_nValidParseCookies;
}

// --- Points, selection and caret -------------------------------------------------------------

int CTextView::CalculateActualOffset(int line, int charIndex) const
{
    return ExpandedColumn(GetLineChars(line), charIndex, m_nTabSize);
}

QPoint CTextView::TextToClient(TextPoint pt)
{
    return {GetCharWidth() * (CalculateActualOffset(pt.y, pt.x) - m_nOffsetChar) + MARGIN_WIDTH,
            GetLineHeight() * (pt.y - m_nTopLine)};
}

TextPoint CTextView::ClientToText(QPoint pt)
{
    int line = std::clamp(FloorDiv(pt.y(), GetLineHeight()) + m_nTopLine, 0, GetLineCount() - 1);
    int column = std::max(0, FloorDiv(pt.x() - MARGIN_WIDTH, GetCharWidth()) + m_nOffsetChar);
    return {CharIndexAtColumn(GetLineChars(line), column, m_nTabSize), line};
}

TextPoint CTextView::PointFromMouse(QPoint pos)
{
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
    return m_ptSelStart != m_ptSelEnd;
}

bool CTextView::IsInsideSelection(TextPoint pt) const
{
    return HasSelection() && OrderedSelection().Contains(pt);
}

void CTextView::SetCursorPos(TextPoint pt)
{
    m_ptCursorPos = pt;
    m_nIdealCharPos = CalculateActualOffset(pt.y, pt.x);
    UpdateCaret();
}

void CTextView::SetSelection(TextPoint start, TextPoint end)
{
    if (start == m_ptSelStart && end == m_ptSelEnd)
        return;
    m_ptSelStart = start;
    m_ptSelEnd = end;
    if (!m_bHoldUpdates)
        viewport()->update();
}

void CTextView::SetFindDialogOpen(bool open)
{
    m_bShowInactiveSelection = open;
    viewport()->update();
}

void CTextView::SetCaretHidden(bool hidden)
{
    m_bCursorHidden = hidden;
    UpdateCaret();
}

bool CTextView::IsCaretShown() const
{
    return m_bFocused && !m_bCursorHidden && CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x) >= m_nOffsetChar;
}

QRect CTextView::CaretRect()
{
    return {TextToClient(m_ptCursorPos), QSize(2, GetLineHeight())};
}

void CTextView::UpdateCaret()
{
    if (m_bHoldUpdates)
        return;
    viewport()->update();
    NotifyCaretMoved();
}

void CTextView::NotifyCaretMoved()
{
    // Input methods place their windows at the caret.
    if (m_bFocused)
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CTextView::InvalidateLines(int first, int last)
{
    if (m_bHoldUpdates)
        return; // the release repaints the whole view
    int lh = GetLineHeight();
    int top = first < 0 ? 0 : std::max(0, (first - m_nTopLine) * lh);
    int bottom = last < 0 ? viewport()->height() : (last - m_nTopLine + 1) * lh;
    if (bottom > top)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// --- Scrolling -------------------------------------------------------------------------------

void CTextView::UpdateScrollBars()
{
    m_bSyncingScrollBars = true;
    int count = GetLineCount(), screen = GetScreenLines();
    if (screen >= count && m_nTopLine != 0) {
        m_nTopLine = 0;
        viewport()->update();
    }
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, count - screen));
    v->setPageStep(std::max(1, screen));
    v->setSingleStep(1);
    v->setValue(m_nTopLine);

    int longest = GetMaxLineLength(), chars = GetScreenChars();
    if (chars >= longest && m_nOffsetChar != 0) {
        m_nOffsetChar = 0;
        viewport()->update();
    }
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, longest - chars));
    h->setPageStep(std::max(1, chars));
    h->setSingleStep(1);
    h->setValue(m_nOffsetChar);
    m_bSyncingScrollBars = false;
}

void CTextView::ApplyScroll(int line, int column)
{
    line = std::clamp(line, 0, GetLineCount() - 1);
    column = std::clamp(column, 0, std::max(0, GetMaxLineLength() - 1));
    if (line == m_nTopLine && column == m_nOffsetChar)
        return;
    m_nTopLine = line;
    m_nOffsetChar = column;
    m_bSyncingScrollBars = true;
    verticalScrollBar()->setValue(line);
    horizontalScrollBar()->setValue(column);
    m_bSyncingScrollBars = false;
    UpdateCaret();
}

void CTextView::ScrollToLine(int line)
{
    int old = m_nTopLine;
    ApplyScroll(line, m_nOffsetChar);
    if (m_nTopLine != old)
        SyncSiblingScroll(true);
}

void CTextView::ScrollToChar(int column)
{
    int old = m_nOffsetChar;
    ApplyScroll(m_nTopLine, column);
    if (m_nOffsetChar != old)
        SyncSiblingScroll(false);
}

void CTextView::scrollContentsBy(int dx, int dy)
{
    if (m_bSyncingScrollBars)
        return;
    if (dy != 0)
        ScrollToLine(verticalScrollBar()->value());
    if (dx != 0)
        ScrollToChar(horizontalScrollBar()->value());
}

void CTextView::EnsureVisible(TextPoint pt)
{
    int line = m_nTopLine, screenLines = GetScreenLines();
    if (pt.y < line)
        line = pt.y;
    else if (pt.y >= line + screenLines)
        line = pt.y - screenLines + 1;
    int column = m_nOffsetChar, screenChars = GetScreenChars();
    int actual = CalculateActualOffset(pt.y, pt.x);
    if (actual < column)
        column = actual;
    else if (actual > column + screenChars)
        column = actual - screenChars;
    line = std::clamp(line, 0, GetLineCount() - 1);
    column = std::max(0, column);
    bool vertical = line != m_nTopLine, horizontal = column != m_nOffsetChar;
    m_nTopLine = line;
    m_nOffsetChar = column;
    if (m_bHoldUpdates) {
        m_bScrolledWhileHeld = m_bScrolledWhileHeld || vertical || horizontal;
        return;
    }
    if (vertical || horizontal) {
        m_bSyncingScrollBars = true;
        verticalScrollBar()->setValue(line);
        horizontalScrollBar()->setValue(column);
        m_bSyncingScrollBars = false;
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
    QPainter dc(viewport());
    int lh = GetLineHeight(), width = viewport()->width(), height = viewport()->height();
    int count = GetLineCount();
    for (int y = 0, line = m_nTopLine; y < height; y += lh, ++line) {
        int shown = m_pTextBuffer && line < count ? line : -1;
        DrawMargin(dc, QRect(0, y, MARGIN_WIDTH, lh), shown);
        DrawSingleLine(dc, QRect(MARGIN_WIDTH, y, std::max(0, width - MARGIN_WIDTH), lh), shown);
    }
    if (IsCaretShown())
        dc.fillRect(CaretRect(), palette().color(QPalette::Text));
}

void CTextView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    m_nScreenLines = m_nScreenChars = -1;
    UpdateScrollBars();
}

void CTextView::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        viewport()->update();
    QAbstractScrollArea::changeEvent(e);
}

void CTextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    m_bFocused = true;
    UpdateCaret();
}

void CTextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_bFocused = false;
    EndMouseSelection();
    UpdateCaret();
}

void CTextView::wheelEvent(QWheelEvent* e)
{
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    int lines = QApplication::wheelScrollLines(), screen = GetScreenLines();
    if (lines == -1 || lines > screen) {
        ScrollToLine(m_nTopLine + (delta > 0 ? -screen : screen));
        return;
    }
    // Fine-grained wheels send small deltas: they add up to whole lines.
    m_nWheelAccum += lines * delta;
    int steps = m_nWheelAccum / 120;
    m_nWheelAccum -= steps * 120;
    if (steps != 0)
        ScrollToLine(m_nTopLine - steps);
    e->accept();
}

void CTextView::keyPressEvent(QKeyEvent* e)
{
    unsigned id = TextViewCommandForKey(e->key(), e->modifiers());
    if (id != 0 && m_commands.hasHandler(id)) {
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

void CTextView::SelectLines(int from, int to)
{
    int last = GetLineCount() - 1;
    auto lineEnd = [&](int line) { return line < last ? TextPoint{0, line + 1} : TextPoint{GetLineLength(last), last}; };
    if (to >= from) {
        m_ptCursorPos = lineEnd(to);
        SetSelection({0, from}, m_ptCursorPos);
    } else {
        m_ptCursorPos = {0, to};
        SetSelection(lineEnd(from), m_ptCursorPos);
    }
    UpdateCaret();
}

void CTextView::mousePressEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    m_lastMousePos = pos;
    bool shift = e->modifiers() & Qt::ShiftModifier, ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->button() == Qt::RightButton) {
        TextPoint pt = PointFromMouse(pos);
        if (!IsInsideSelection(pt)) {
            m_ptAnchor = pt;
            SetCursorPos(pt);
            SetSelection(pt, pt);
        }
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton || !m_pTextBuffer)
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
            m_ptAnchor = {0, line};
        SelectLines(m_ptAnchor.y, line);
        m_bLineSelection = true;
    } else {
        TextPoint pt = PointFromMouse(pos);
        if (IsInsideSelection(pt) && !shift) {
            m_bPreparingToDrag = true;
            m_ptDragClick = pt;
            return;
        }
        if (!shift)
            m_ptAnchor = pt;
        m_bWordSelection = ctrl;
        m_ptCursorPos = pt;
        ExtendMouseSelection(pos);
    }
    m_bSelecting = true;
    m_autoScroll.start(100, this);
}

void CTextView::ExtendMouseSelection(QPoint pos)
{
    if (m_bLineSelection) {
        if (pos.x() < MARGIN_WIDTH) {
            SelectLines(m_ptAnchor.y, ClientToText(pos).y);
            return;
        }
        m_bLineSelection = false;
        viewport()->setCursor(Qt::IBeamCursor);
    }
    TextPoint pt = PointFromMouse(pos);
    if (m_bWordSelection) {
        if (PointLess(pt, m_ptAnchor)) {
            m_ptCursorPos = WordStartAt(pt);
            SetSelection(WordEndAt(m_ptAnchor), m_ptCursorPos);
        } else {
            m_ptCursorPos = WordEndAt(pt);
            SetSelection(WordStartAt(m_ptAnchor), m_ptCursorPos);
        }
    } else {
        m_ptCursorPos = pt;
        SetSelection(m_ptAnchor, m_ptCursorPos);
    }
    m_nIdealCharPos = CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x);
    UpdateCaret();
}

void CTextView::EndMouseSelection()
{
    m_bSelecting = m_bWordSelection = m_bLineSelection = false;
    m_autoScroll.stop();
}

void CTextView::mouseMoveEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    UpdateCursorShape(pos);
    if (m_bPreparingToDrag && (e->buttons() & Qt::LeftButton) &&
        (pos - m_lastMousePos).manhattanLength() >= QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    m_lastMousePos = pos;
    if (m_bSelecting)
        ExtendMouseSelection(pos);
}

void CTextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    QPoint pos = e->position().toPoint();
    if (m_bSelecting) {
        ExtendMouseSelection(pos);
        EndMouseSelection();
    }
    if (m_bPreparingToDrag) {
        m_bPreparingToDrag = false;
        m_ptAnchor = m_ptDragClick;
        SetCursorPos(m_ptDragClick);
        SetSelection(m_ptDragClick, m_ptDragClick);
    }
}

void CTextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_bSelecting || !m_pTextBuffer)
        return;
    m_bPreparingToDrag = false;
    QPoint pos = e->position().toPoint();
    m_lastMousePos = pos;
    TextPoint pt = ClientToText(pos);
    m_ptAnchor = WordStartAt(pt);
    m_ptCursorPos = WordEndAt(pt);
    SetSelection(m_ptAnchor, m_ptCursorPos);
    UpdateCaret();
    m_bWordSelection = true;
    m_bSelecting = true;
    m_autoScroll.start(100, this);
}

void CTextView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    if (!m_bSelecting)
        return;
    QPoint pos = m_lastMousePos;
    int lh = GetLineHeight();
    if (pos.y() < 0)
        ScrollToLine(m_nTopLine - (pos.y() < -lh ? 3 : 1));
    else if (pos.y() >= viewport()->height())
        ScrollToLine(m_nTopLine + (pos.y() >= viewport()->height() + lh ? 3 : 1));
    if (pos.x() < 0)
        ScrollToChar(m_nOffsetChar - 1);
    else if (pos.x() >= viewport()->width())
        ScrollToChar(m_nOffsetChar + 1);
    ExtendMouseSelection(pos);
}

void CTextView::UpdateCursorShape(QPoint pos)
{
    if (pos.x() < MARGIN_WIDTH)
        viewport()->setCursor(Qt::ArrowCursor);
    else if (IsInsideSelection(ClientToText(pos)))
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

void CTextView::StartDrag()
{
    m_bPreparingToDrag = false;
    std::unique_ptr<QMimeData> data = BeginDrag();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    EndDrag(drag->exec(GetDropEffect()));
}

std::unique_ptr<QMimeData> CTextView::BeginDrag()
{
    std::unique_ptr<QMimeData> data = PrepareDragData();
    if (!data || !m_pTextBuffer)
        return nullptr;
    m_bDraggingText = true;
    // A move within the document is one undo step: the drop's insert and the source's
    // delete go into one group.
    m_pTextBuffer->StartUndoGroup(false);
    return data;
}

void CTextView::EndDrag(Qt::DropAction effect)
{
    if (effect != Qt::IgnoreAction)
        OnDropSource(effect);
    if (m_pTextBuffer)
        m_pTextBuffer->CloseUndoGroup(this);
    m_bDraggingText = false;
}

// --- Commands --------------------------------------------------------------------------------

bool CTextView::ExecuteCommand(unsigned id)
{
    if (!m_commands.hasHandler(id))
        return false;
    platform::CommandUpdate update = UpdateCommand(id);
    if (update.enabled && !*update.enabled)
        return false;
    return m_commands.execute(id);
}

platform::CommandUpdate CTextView::UpdateCommand(unsigned id) const
{
    platform::CommandUpdate update(id);
    m_commands.update(update);
    return update;
}

void CTextView::RegisterCommands()
{
    auto move = [this](unsigned id, void (CTextView::*fn)(bool)) {
        m_commands.on(id, [this, fn] { if (m_pTextBuffer) (this->*fn)(false); });
        m_commands.on(id + 1, [this, fn] { if (m_pTextBuffer) (this->*fn)(true); });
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
    m_commands.on(ID_EDIT_SCROLL_UP, [this] { if (m_pTextBuffer) ScrollUp(); });
    m_commands.on(ID_EDIT_SCROLL_DOWN, [this] { if (m_pTextBuffer) ScrollDown(); });

    m_commands.onRange(ID_EDIT_TOGGLE_BOOKMARK0, ID_EDIT_TOGGLE_BOOKMARK0 + 9, [this](unsigned id) {
        ToggleNumberedBookmark(static_cast<int>(id - ID_EDIT_TOGGLE_BOOKMARK0));
    });
    m_commands.onRange(ID_EDIT_GO_BOOKMARK0, ID_EDIT_GO_BOOKMARK0 + 9,
                       [this](unsigned id) { GoNumberedBookmark(static_cast<int>(id - ID_EDIT_GO_BOOKMARK0)); });
    m_commands.on(ID_EDIT_CLEAR_BOOKMARKS, [this] { ClearNumberedBookmarks(); });
    m_commands.on(ID_EDIT_TOGGLE_BOOKMARK, [this] { ToggleUnnamedBookmark(); });
    m_commands.on(ID_EDIT_GOTO_NEXT_BOOKMARK, [this] { GoUnnamedBookmark(true); });
    m_commands.on(ID_EDIT_GOTO_PREV_BOOKMARK, [this] { GoUnnamedBookmark(false); });
    m_commands.on(ID_EDIT_CLEAR_ALL_BOOKMARKS, [this] { ClearUnnamedBookmarks(); });
    m_commands.onUpdateRange(ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS,
                             [this](platform::CommandUpdate& u) { u.enable(m_bBookmarkExist); });

    m_commands.on(cmd::EDIT_COPY, [this] { Copy(); });
    m_commands.onUpdate(cmd::EDIT_COPY, [this](platform::CommandUpdate& u) { u.enable(HasSelection()); });
    m_commands.on(cmd::EDIT_SELECT_ALL, [this] { SelectAll(); });
    m_commands.on(cmd::EDIT_FIND, [this] { OnEditFind(); });
    m_commands.onUpdate(cmd::EDIT_FIND, [this](platform::CommandUpdate& u) { u.enable(m_pTextBuffer != nullptr); });
    m_commands.on(cmd::EDIT_REPEAT, [this] { FindNext(false); });
    m_commands.on(ID_EDIT_FIND_PREVIOUS, [this] { FindNext(true); });
    auto findUpdate = [this](platform::CommandUpdate& u) { u.enable(m_pOptions && !m_pOptions->findNotStarted); };
    m_commands.onUpdate(cmd::EDIT_REPEAT, findUpdate);
    m_commands.onUpdate(ID_EDIT_FIND_PREVIOUS, findUpdate);

    m_commands.on(cmd::FILE_PAGE_SETUP, [this] { PageSetup(); });
    m_commands.on(cmd::FILE_PRINT, [this] { PrintWithDialog(); });
    m_commands.on(cmd::FILE_PRINT_PREVIEW, [this] { PrintPreview(); });

    m_commands.onUpdate(ID_EDIT_INDICATOR_POSITION, [this](platform::CommandUpdate& u) {
        u.setText("Ln " + std::to_string(m_ptCursorPos.y + 1) + ", Col " + std::to_string(m_ptCursorPos.x + 1));
    });
    m_commands.onUpdate(ID_EDIT_INDICATOR_CRLF, [this](platform::CommandUpdate& u) {
        u.enable(m_pTextBuffer != nullptr);
        if (!m_pTextBuffer)
            return;
        static constexpr const char* names[] = {"DOS", "UNIX", "MAC"};
        int style = m_pTextBuffer->GetLineEndStyle();
        u.setText(IsLineEndStyle(style) ? names[style] : "DOS");
    });
}

void CTextView::AfterMove(bool extend, bool keepColumn)
{
    if (!keepColumn)
        m_nIdealCharPos = CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x);
    EnsureVisible(m_ptCursorPos);
    if (!extend)
        m_ptAnchor = m_ptCursorPos;
    SetSelection(m_ptAnchor, m_ptCursorPos);
    UpdateCaret();
}

void CTextView::MoveLeft(bool extend)
{
    if (!extend && HasSelection()) {
        m_ptCursorPos = OrderedSelection().start;
    } else if (m_ptCursorPos.x > 0) {
        m_ptCursorPos.x = PrevCharBoundary(GetLineChars(m_ptCursorPos.y), m_ptCursorPos.x);
    } else if (m_ptCursorPos.y > 0) {
        --m_ptCursorPos.y;
        m_ptCursorPos.x = GetLineLength(m_ptCursorPos.y);
    }
    AfterMove(extend, false);
}

void CTextView::MoveRight(bool extend)
{
    if (!extend && HasSelection()) {
        m_ptCursorPos = OrderedSelection().end;
    } else if (m_ptCursorPos.x < GetLineLength(m_ptCursorPos.y)) {
        m_ptCursorPos.x = NextCharBoundary(GetLineChars(m_ptCursorPos.y), m_ptCursorPos.x);
    } else if (m_ptCursorPos.y < GetLineCount() - 1) {
        ++m_ptCursorPos.y;
        m_ptCursorPos.x = 0;
    }
    AfterMove(extend, false);
}

void CTextView::MoveWordLeft(bool extend)
{
    if (m_ptCursorPos.x == 0) {
        if (m_ptCursorPos.y == 0)
            return;
        --m_ptCursorPos.y;
        m_ptCursorPos.x = GetLineLength(m_ptCursorPos.y);
    } else {
        m_ptCursorPos.x = WordLeftInLine(GetLineChars(m_ptCursorPos.y), m_ptCursorPos.x);
    }
    AfterMove(extend, false);
}

void CTextView::MoveWordRight(bool extend)
{
    if (m_ptCursorPos.x >= GetLineLength(m_ptCursorPos.y)) {
        if (m_ptCursorPos.y >= GetLineCount() - 1)
            return;
        ++m_ptCursorPos.y;
        m_ptCursorPos.x = 0;
    } else {
        m_ptCursorPos.x = WordRightInLine(GetLineChars(m_ptCursorPos.y), m_ptCursorPos.x);
    }
    AfterMove(extend, false);
}

void CTextView::MoveUp(bool extend)
{
    if (!extend && HasSelection())
        m_ptCursorPos = OrderedSelection().start;
    if (m_nIdealCharPos < 0)
        m_nIdealCharPos = CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x);
    if (m_ptCursorPos.y > 0) {
        --m_ptCursorPos.y;
        m_ptCursorPos.x = NearestCharIndexAtColumn(GetLineChars(m_ptCursorPos.y), m_nIdealCharPos, m_nTabSize);
    }
    AfterMove(extend, true);
}

void CTextView::MoveDown(bool extend)
{
    if (!extend && HasSelection())
        m_ptCursorPos = OrderedSelection().end;
    if (m_nIdealCharPos < 0)
        m_nIdealCharPos = CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x);
    if (m_ptCursorPos.y < GetLineCount() - 1) {
        ++m_ptCursorPos.y;
        m_ptCursorPos.x = NearestCharIndexAtColumn(GetLineChars(m_ptCursorPos.y), m_nIdealCharPos, m_nTabSize);
    }
    AfterMove(extend, true);
}

void CTextView::MovePageUp(bool extend)
{
    int step = std::max(1, GetScreenLines() - 1);
    ScrollToLine(std::max(0, m_nTopLine - step));
    m_ptCursorPos.y = std::max(0, m_ptCursorPos.y - step);
    m_ptCursorPos.x = std::min(m_ptCursorPos.x, GetLineLength(m_ptCursorPos.y));
    AfterMove(extend, true);
}

void CTextView::MovePageDown(bool extend)
{
    int step = std::max(1, GetScreenLines() - 1), last = GetLineCount() - 1;
    ScrollToLine(std::min(last, m_nTopLine + step));
    m_ptCursorPos.y = std::min(last, m_ptCursorPos.y + step);
    m_ptCursorPos.x = std::min(m_ptCursorPos.x, GetLineLength(m_ptCursorPos.y));
    AfterMove(extend, true);
}

void CTextView::MoveHome(bool extend)
{
    std::string_view chars = GetLineChars(m_ptCursorPos.y);
    int firstNonBlank = 0;
    while (firstNonBlank < static_cast<int>(chars.size()) && IsBlank(chars[static_cast<size_t>(firstNonBlank)]))
        ++firstNonBlank;
    bool blankLine = firstNonBlank == static_cast<int>(chars.size());
    m_ptCursorPos.x = (blankLine || m_ptCursorPos.x == firstNonBlank) ? 0 : firstNonBlank;
    AfterMove(extend, false);
}

void CTextView::MoveEnd(bool extend)
{
    m_ptCursorPos.x = GetLineLength(m_ptCursorPos.y);
    AfterMove(extend, false);
}

void CTextView::MoveCtrlHome(bool extend)
{
    m_ptCursorPos = {0, 0};
    AfterMove(extend, false);
}

void CTextView::MoveCtrlEnd(bool extend)
{
    int last = GetLineCount() - 1;
    m_ptCursorPos = {GetLineLength(last), last};
    AfterMove(extend, false);
}

void CTextView::ScrollUp()
{
    ScrollToLine(m_nTopLine - 1);
}

void CTextView::ScrollDown()
{
    ScrollToLine(m_nTopLine + 1);
}

// --- Bookmarks -------------------------------------------------------------------------------

void CTextView::ToggleNumberedBookmark(int n)
{
    if (!m_pTextBuffer)
        return;
    int line = m_ptCursorPos.y;
    uint32_t flag = LineFlagBookmark(n);
    uint32_t flags = m_pTextBuffer->GetLineFlags(line);
    if (flags & flag) {
        m_pTextBuffer->SetLineFlag(line, flag, false, false);
        return;
    }
    // A line holding one other numbered bookmark moves to the new number; the marks of the
    // debugger and the build stay whatever bookmark is set.
    uint32_t others = flags & LINEFLAG_BOOKMARKS;
    if (others != 0 && (others & (others - 1)) == 0)
        m_pTextBuffer->SetLineFlag(line, others, false, false);
    m_pTextBuffer->SetLineFlag(line, flag, true, true);
}

void CTextView::GoNumberedBookmark(int n)
{
    if (!m_pTextBuffer)
        return;
    int line = m_pTextBuffer->FindLineWithFlag(LineFlagBookmark(n));
    if (line < 0)
        return;
    m_ptCursorPos = {0, line};
    AfterMove(false, false);
}

void CTextView::ClearNumberedBookmarks()
{
    if (!m_pTextBuffer)
        return;
    for (int n = 0; n <= 9; ++n) {
        int line = m_pTextBuffer->FindLineWithFlag(LineFlagBookmark(n));
        if (line >= 0)
            m_pTextBuffer->SetLineFlag(line, LineFlagBookmark(n), false, false);
    }
}

void CTextView::ToggleUnnamedBookmark()
{
    if (!m_pTextBuffer)
        return;
    int line = m_ptCursorPos.y;
    bool has = m_pTextBuffer->GetLineFlags(line) & LINEFLAG_BOOKMARK;
    m_pTextBuffer->SetLineFlag(line, LINEFLAG_BOOKMARK, !has, false);
    m_bBookmarkExist = m_pTextBuffer->FindLineWithFlag(LINEFLAG_BOOKMARK) >= 0;
}

void CTextView::GoUnnamedBookmark(bool next)
{
    if (!m_pTextBuffer)
        return;
    int line = next ? m_pTextBuffer->GetNextBookmarkLine(m_ptCursorPos.y)
                    : m_pTextBuffer->GetPrevBookmarkLine(m_ptCursorPos.y);
    if (line < 0)
        return;
    m_ptCursorPos = {0, line};
    AfterMove(false, false);
}

void CTextView::ClearUnnamedBookmarks()
{
    if (!m_pTextBuffer)
        return;
    for (int line = m_pTextBuffer->FindLineWithFlag(LINEFLAG_BOOKMARK); line >= 0;
         line = m_pTextBuffer->FindLineWithFlag(LINEFLAG_BOOKMARK))
        m_pTextBuffer->SetLineFlag(line, LINEFLAG_BOOKMARK, false, false);
    m_bBookmarkExist = false;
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
    if (!m_pTextBuffer)
        return;
    int last = GetLineCount() - 1;
    m_ptAnchor = {0, 0};
    m_ptCursorPos = {GetLineLength(last), last};
    SetSelection(m_ptAnchor, m_ptCursorPos);
    m_nIdealCharPos = CalculateActualOffset(m_ptCursorPos.y, m_ptCursorPos.x);
    EnsureVisible(m_ptCursorPos);
    UpdateCaret();
}

bool CTextView::FindTextInRange(const std::string& text, TextPoint start, TextPoint rangeStart, TextPoint rangeEnd,
                                unsigned flags, bool wrap, TextPoint& found) const
{
    SearchLines lines{GetLineCount(), [this](int line) { return GetLineChars(line); }};
    return ::FindTextInRange(lines, text, start, rangeStart, rangeEnd, flags, wrap, found);
}

bool CTextView::FindText(const std::string& text, TextPoint start, unsigned flags, bool wrap, TextPoint& found) const
{
    int last = GetLineCount() - 1;
    return FindTextInRange(text, start, {0, 0}, {GetLineLength(last), last}, flags, wrap, found);
}

void CTextView::SelectFoundText(TextPoint pt, int length)
{
    TextPoint end{pt.x + length, pt.y};
    m_ptAnchor = end;
    m_ptCursorPos = end;
    SetSelection(pt, end);
    m_nIdealCharPos = CalculateActualOffset(end.y, end.x);
    EnsureVisible(end);
    UpdateCaret();
}

void CTextView::FindNext(bool reverse)
{
    if (!m_pTextBuffer || !m_pOptions || m_pOptions->findNotStarted)
        return;
    std::string text = m_pOptions->GetLastSearchText();
    if (text.empty())
        return;
    unsigned flags = 0;
    if (m_pOptions->MatchCase)
        flags |= FIND_MATCH_CASE;
    if (m_pOptions->WholeWord)
        flags |= FIND_WHOLE_WORD;
    bool up = (m_pOptions->searchForward == 0) != reverse;
    if (up)
        flags |= FIND_DIRECTION_UP;
    TextPoint found;
    if (FindText(text, m_ptCursorPos, flags, true, found)) {
        SelectFoundText(found, static_cast<int>(text.size()));
        return;
    }
    platform::messageBox(CannotFindStringText(text), platform::loadString(IDS_APPLICATION_NAME), platform::MB_OK);
}

void CTextView::OnEditFind()
{
    if (!m_pTextBuffer)
        return;
    CFindTextDlg dlg(this);
    TextRange sel = OrderedSelection();
    if (!sel.IsEmpty() && sel.start.y == sel.end.y)
        GetText(sel.start, sel.end, dlg.m_sText);
    dlg.m_ptCurrentPos = m_ptCursorPos;
    SetFindDialogOpen(true);
    dlg.exec();
    SetFindDialogOpen(false);
    if (m_pOptions)
        m_pOptions->findNotStarted = 0;
}

// --- Page setup and printing -----------------------------------------------------------------

void CTextView::PageSetup()
{
    PageSetupMargins margins = PageSetupMargins::Load(m_pProfile);
    QPrinter printer;
    printer.setPageMargins(QMarginsF(margins.left / 100.0, margins.top / 100.0, margins.right / 100.0,
                                     margins.bottom / 100.0),
                           QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted || !m_pProfile)
        return;
    QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    PageSetupMargins result{static_cast<int>(std::lround(chosen.left() * 100)),
                            static_cast<int>(std::lround(chosen.right() * 100)),
                            static_cast<int>(std::lround(chosen.top() * 100)),
                            static_cast<int>(std::lround(chosen.bottom() * 100))};
    result.Save(*m_pProfile);
}

void CTextView::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, HasSelection());
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintDocument(printer, dialog.printRange() == QAbstractPrintDialog::Selection);
}

void CTextView::PrintPreview()
{
    QPrintPreviewDialog preview(this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintDocument(*printer, false); });
    preview.exec();
}

void CTextView::PrintDocument(QPrinter& printer, bool selectionOnly)
{
    m_aPrintPages.clear();
    if (!m_pTextBuffer)
        return;
    printer.setFullPage(true);
    QPainter dc;
    if (!dc.begin(&printer))
        return;

    // The screen font at the printer's resolution.
    m_printFont = QFont(GetFont(), &printer);
    QFontMetrics fm(m_printFont, &printer);
    m_nPrintLineHeight = std::max(1, fm.height());
    int dpi = printer.resolution();
    auto toPixels = [dpi](int hundredthsMm) { return hundredthsMm * dpi / 2540; };
    PageSetupMargins margins = PageSetupMargins::Load(m_pProfile);
    QRect page = printer.pageLayout().fullRectPixels(dpi);
    m_rcPrintArea = page.adjusted(toPixels(margins.left), toPixels(margins.top), -toPixels(margins.right),
                                  -toPixels(margins.bottom));
    int band = m_nPrintLineHeight * 3 / 2;
    if (m_bPrintFooter)
        m_rcPrintArea.setBottom(m_rcPrintArea.bottom() - band);
    if (m_bPrintHeader)
        m_rcPrintArea.setTop(m_rcPrintArea.top() + band);
    // Margins wider than the paper still leave one line a page to print into.
    m_rcPrintArea.setWidth(std::max(m_rcPrintArea.width(), fm.horizontalAdvance(QLatin1Char('X'))));
    m_rcPrintArea.setHeight(std::max(m_rcPrintArea.height(), m_nPrintLineHeight));

    int first = 0, last = GetLineCount() - 1;
    if (selectionOnly && HasSelection()) {
        first = OrderedSelection().start.y;
        last = OrderedSelection().end.y;
    }
    auto lineText = [this](int line) {
        std::string_view chars = GetLineChars(line);
        return QString::fromStdString(ExpandTabs(chars, 0, static_cast<int>(chars.size()), 0, m_nTabSize));
    };
    auto lineHeight = [&](const QString& text) {
        if (text.isEmpty())
            return m_nPrintLineHeight;
        QRect bound(0, 0, m_rcPrintArea.width(), std::numeric_limits<int>::max() / 2);
        return std::max(m_nPrintLineHeight, fm.boundingRect(bound, Qt::TextWordWrap, text).height());
    };

    // Pagination: a page ends before the line that does not fit; each page holds at least one.
    std::vector<int> heights;
    heights.reserve(static_cast<size_t>(last - first + 1));
    int used = 0;
    for (int line = first; line <= last; ++line) {
        int h = lineHeight(lineText(line));
        heights.push_back(h);
        if (m_aPrintPages.empty() || (used + h > m_rcPrintArea.height() && used > 0)) {
            m_aPrintPages.push_back(line);
            used = 0;
        }
        used += h;
    }

    for (size_t page = 0; page < m_aPrintPages.size(); ++page) {
        if (page > 0)
            printer.newPage();
        dc.setPen(Qt::black);
        dc.setFont(m_printFont);
        int end = page + 1 < m_aPrintPages.size() ? m_aPrintPages[page + 1] : last + 1;
        int y = m_rcPrintArea.top();
        dc.save();
        dc.setClipRect(m_rcPrintArea);
        for (int line = m_aPrintPages[page]; line < end; ++line) {
            int h = heights[static_cast<size_t>(line - first)];
            dc.drawText(QRect(m_rcPrintArea.left(), y, m_rcPrintArea.width(), h), Qt::TextWordWrap, lineText(line));
            y += h;
        }
        dc.restore();
        if (m_bPrintHeader)
            PrintHeader(dc, static_cast<int>(page) + 1);
        if (m_bPrintFooter)
            PrintFooter(dc, static_cast<int>(page) + 1);
    }
    dc.end();
}
