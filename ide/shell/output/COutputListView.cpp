#include "ide/shell/output/COutputListView.h"

#include "ide/shell/output/IOutputHost.h"

#include <algorithm>

namespace ide {

namespace {

// A tool that pours out lines must not be slowed to the screen's pace: a row is painted at
// once unless the last immediate paint is this recent, in which case the paint is merely
// scheduled (and happens within the frame).
constexpr qint64 kRepaintIntervalMs = 15;

std::string cleanLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\t')
            out.append(8, ' ');
        else
            out += c;
    }
    return out;
}

} // namespace

COutputListView::COutputListView(QWidget* parent) : CListViewEx(parent) {}

QString COutputListView::ItemText(int row) const
{
    // A row is drawn with at most kMaxDrawnChars characters, and none of them takes more
    // than 4 bytes: a tool's one line of hundreds of megabytes is not converted whole at
    // every paint.
    const std::string& text = model_.text(row);
    const size_t bytes = std::min(text.size(), static_cast<size_t>(kMaxDrawnChars) * 4);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
}

void COutputListView::RowDoubleClicked(int row)
{
    if (row >= 0 && row < RowCount())
        GotoItem(row);
}

void COutputListView::AddLine(const std::string& text, std::unique_ptr<OutputLocation> record)
{
    if (record)
        hasErrors_ = true;
    model_.append(cleanLine(text), std::move(record));
    showNewRow();
}

void COutputListView::showNewRow()
{
    RowsAppended();
    EnsureVisible(RowCount() - 1);
    if (!isVisible())
        return;
    if (!lastPaint_.isValid() || lastPaint_.elapsed() >= kRepaintIntervalMs) {
        viewport()->repaint();
        lastPaint_.start();
    } else {
        viewport()->update();
    }
}

void COutputListView::ClearAll()
{
    current_ = -1;
    hasErrors_ = false;
    model_.clear();
    RowsReset();
    if (isVisible())
        viewport()->repaint();
}

int COutputListView::UnmarkAll()
{
    const int n = RowCount();
    for (int row = 0; row < n; ++row) {
        OutputLocation* r = model_.record(row);
        if (r && r->marked) {
            r->marked = 0;
            RowChanged(row);
        }
    }
    return n;
}

bool COutputListView::HasErrors() const
{
    return RowCount() > 0 && hasErrors_;
}

bool COutputListView::HasCurrentError() const
{
    return RowCount() > 0 && current_ != -1 && hasErrors_;
}

bool COutputListView::IsRowHighlighted(int row, bool) const
{
    const OutputLocation* r = model_.record(row);
    return r && r->marked;
}

void COutputListView::markCurrent(int row)
{
    UnmarkAll();
    EnsureVisible(row);
    SetCurrentRow(row);
    model_.record(row)->marked = 1;
    RowChanged(row);
    current_ = row;
}

void COutputListView::GotoItem(int index)
{
    const OutputLocation* r = model_.record(index);
    if (!r)
        return;
    markCurrent(index);
    openRecord(*r);
}

void COutputListView::openRecord(const OutputLocation& record)
{
    if (host_)
        host_->OpenLocatedLine(host_->ResolveLocatedFile(record.file), record.line);
}

void COutputListView::GotoNextError()
{
    const int n = RowCount();
    if (n <= 0)
        return;
    if (current_ >= n)
        current_ = -1;
    for (int row = current_ + 1; row < n; ++row) {
        if (const OutputLocation* r = model_.record(row)) {
            markCurrent(row);
            openRecord(*r);
            return;
        }
    }
    if (current_ != -1) {
        current_ = -1;
        GotoNextError();
    }
}

void COutputListView::GotoPrevError()
{
    const int n = RowCount();
    if (n <= 0)
        return;
    if (current_ >= n)
        current_ = n;
    for (int row = current_ - 1; row >= 0; --row) {
        if (const OutputLocation* r = model_.record(row)) {
            markCurrent(row);
            openRecord(*r);
            return;
        }
    }
    // With no current row the search starts at -2 and finds nothing: no wrap then.
    if (current_ != -1 && current_ != n) {
        current_ = n;
        GotoPrevError();
    }
}

} // namespace ide
