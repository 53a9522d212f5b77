/*
 * Shows the simulator's registers in a table laid out by RegisterCells, and changes them either by
 * an in-place CInplaceEdit over a value or bits cell or by the CEditExDlg bit editor.
 * LoadRegisters builds the rows for a simulator. RefreshValues rereads each non-label cell and
 * marks in red what differs from the first text stopShown_ recorded. Every write first asks
 * EditableSession, which refuses without a simulator or while the program runs. ChangedByUser then
 * refreshes this list and the other windows. Only one in-place edit is open at a time: StartEdit
 * ends the previous one first.
 */
#include "ide/debugger/ui/CRegListCtrl.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CEditExDlg.h"
#include "ide/debugger/ui/CInplaceEdit.h"
#include "ide/debugger/ui/DebugStatusText.h"
#include "platform/ui/ReadableItemDelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>

namespace ide {

CRegListCtrl::CRegListCtrl(QWidget* parent) : QTableWidget(parent), editor_(new CInplaceEdit(viewport()))
{
    setObjectName(QStringLiteral("RegList%1").arg(kControlId));
    setColumnCount(RegisterCells::kColumns);
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Extended")});
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    // Rows as close as a list's.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setShowGrid(true);
    // Qt's own editing and selection are off; editing goes only through editor_.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new platform::ReadableItemDelegate(this));
    editor_->setFont(font());
    editor_->notify = [this](int code) { OnEditNotify(code); };
    editor_->doubleClicked = [this](const QPoint& globalPoint) { EditRegisterBits(globalPoint); };
    // The bit dialog runs through the public runBitEditor, which can be replaced; by default it is
    // the modal exec.
    runBitEditor = [](CEditExDlg& dialog) { return dialog.exec(); };
}

IdeSimInterface* CRegListCtrl::Simulator() const
{
    // Once the application hands its session, only a live session's simulator is asked.
    if (session_) {
        CIdeDebug* session = session_();
        return session ? session->GetSimulator() : nullptr;
    }
    return simulator_;
}

CIdeDebug* CRegListCtrl::EditableSession()
{
    CIdeDebug* session = session_ ? session_() : nullptr;
    // Without a session or simulator nothing is editable, and no text is shown.
    if (!session || !session->GetSimulator())
        return nullptr;
    if (session->IsBusy()) {
        ShowDebugStatusText(this, kRegisterWhileRunningText);
        return nullptr;
    }
    return session;
}

// --- the session's side ----------------------------------------------------------------------

void CRegListCtrl::LoadRegisters(IdeSimInterface& simulator)
{
    // An edit open over the old rows ends, committing if changed, before they are rebuilt.
    EndEdit();
    simulator_ = &simulator;
    std::vector<std::string> names;
    const int count = simulator.GetRegisterCount();
    for (int i = 0; i < count; ++i) {
        const char* name = simulator.GetRegisterName(i);
        // A null name becomes an empty one, so each index keeps its place.
        names.emplace_back(name ? name : "");
    }
    cells_.Load(names);
    clearContents();
    setRowCount(cells_.RowCount());
    // The old texts and marks belong to the old rows. Once cleared, every value counts as
    // unchanged on the first refresh.
    shown_.clear();
    stopShown_.clear();
    changed_.clear();
    // Labels are set once here; RefreshValues then rewrites them with the same text.
    for (const CCell& cell : cells_.Cells())
        if (cell.kind == CCell::kLabel)
            SetCellText(cell.row, cell.column, cell.text);
    RefreshValues();
}

void CRegListCtrl::RefreshValues()
{
    IdeSimInterface* simulator = Simulator();
    if (!simulator)
        return;
    std::map<std::pair<int, int>, std::string> now;
    for (const CCell& cell : cells_.Cells()) {
        // Cells past the row count are skipped.
        if (cell.row >= rowCount())
            continue;
        std::string text = cell.text;
        if (cell.kind != CCell::kLabel) {
            const uint32_t value = simulator->GetRegister(cell.text.c_str());
            // Bit cells show the value through the cell's letters; value cells show the formatted
            // number.
            text = cell.kind == CCell::kBitLetters ? FormatBits(BitLettersOf(cell.text), value) : FormatRegisterValue(value);
        }
        now[{cell.row, cell.column}] = text;
    }
    for (const auto& [place, text] : now) {
        // A value new in this stop compares with what it showed first.
        const auto old = stopShown_.try_emplace(place, text).first;
        // For example, a register shows 5 and then 7 after an edit: stopShown_ keeps 5, so the
        // cell turns red, and going back to 5 clears the mark.
        changed_[place] = old->second != text;
        SetCellText(place.first, place.second, text);
    }
    shown_ = std::move(now);
    viewport()->update();
}

void CRegListCtrl::Repaint()
{
    // repaint paints at once, unlike the update RefreshValues uses.
    viewport()->repaint();
}

bool CRegListCtrl::IsChanged(int row, int column) const
{
    const auto found = changed_.find({row, column});
    return found != changed_.end() && found->second;
}

void CRegListCtrl::SetCellText(int row, int column, const std::string& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    cell->setText(QString::fromStdString(text));
    // What changed since the last stop is red; the rest takes the palette's text colour as it is
    // when painted.
    cell->setForeground(IsChanged(row, column) ? QBrush(Qt::red) : QBrush());
}

// --- editing in place ------------------------------------------------------------------------

void CRegListCtrl::mousePressEvent(QMouseEvent* e)
{
    // Any click ends an open edit first, which commits it if changed.
    EndEdit();
    const QModelIndex at = indexAt(e->position().toPoint());
    // Other buttons and clicks outside the cells get the table's own handling; left clicks on
    // cells never reach it.
    if (e->button() != Qt::LeftButton || !at.isValid()) {
        QTableWidget::mousePressEvent(e);
        return;
    }
    // Only value and extended cells start an edit; StartEdit still checks that the cell exists and
    // that a session is editable.
    if (at.column() == CCell::kValueColumn || (at.column() == CCell::kExtendedColumn && cells_.HasCell(at.column(), at.row())))
        StartEdit(at.column(), at.row());
}

void CRegListCtrl::StartEdit(int column, int row)
{
    EndEdit();
    if (!cells_.HasCell(column, row) || !EditableSession())
        return;
    editColumn_ = column;
    editRow_ = row;
    // editCell_ indexes cells_.Cells(); CommitEdit finds the register through it.
    editCell_ = cells_.ShownCellIndex(column, row);
    const CCell& cell = cells_.Cells()[static_cast<std::size_t>(editCell_)];
    PlaceEditor();
    const QTableWidgetItem* shown = item(row, column);
    // The editor starts from the shown text, unmarked, so leaving without typing commits nothing.
    editor_->setText(shown ? shown->text() : QString());
    editor_->SetModifiedState(false);
    editor_->SetCell(cell.kind, BitLettersOf(cell.text));
    editing_ = true;
    editor_->show();
    editor_->setFocus();
}

void CRegListCtrl::PlaceEditor()
{
    // visualRect is in viewport coordinates, the editor's parent's.
    const QRect rect = visualRect(model()->index(editRow_, editColumn_));
    editor_->setGeometry(rect.adjusted(1, 0, 0, -1));
}

void CRegListCtrl::EndEdit()
{
    // A call made while EndEdit runs returns at once. editing_ is cleared first, so posted notices
    // find no open edit.
    if (!editing_ || ending_)
        return;
    ending_ = true;
    editing_ = false;
    const bool modified = editor_->isModified();
    // The focus the editor holds, or would get back when the frame is active again, goes to
    // the list. Hidden with it, Qt hands it to the next widget of the frame's focus chain, a
    // document's view, and the document area then makes that document the active one.
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (modified) {
        // Committed, then cleared, so the next edit starts unmodified.
        CommitEdit();
        editor_->clear();
        editor_->SetModifiedState(false);
    }
    ending_ = false;
}

void CRegListCtrl::CommitEdit()
{
    CIdeDebug* session = EditableSession();
    if (!session || editCell_ < 0 || editCell_ >= static_cast<int>(cells_.Cells().size()))
        return;
    // Only the register of the edited cell is written.
    const CCell& cell = cells_.Cells()[static_cast<std::size_t>(editCell_)];
    // GetValue parses the text by the cell's kind; RefreshValues then shows the register formatted
    // again.
    session->GetSimulator()->SetRegister(cell.text.c_str(), editor_->GetValue());
    ChangedByUser();
}

void CRegListCtrl::ChangedByUser()
{
    RefreshValues();
    // Other windows are refreshed; this list already was, just above.
    if (CIdeDebug* session = session_ ? session_() : nullptr)
        session->RefreshWindows(kRefreshOthers, false, false);
}

void CRegListCtrl::OnEditNotify(int code)
{
    if (!editing_)
        return;
    // For example, kRight from a value cell tries the next column of the same row.
    int column = editColumn_, row = editRow_;
    switch (code) {
    case CInplaceEdit::kLeft: --column; break;
    case CInplaceEdit::kRight: ++column; break;
    case CInplaceEdit::kUp: --row; break;
    case CInplaceEdit::kDown: ++row; break;
    // kEnd ends the edit and commits it if changed.
    default: EndEdit(); return;
    }
    // At the table's edge, or where no cell exists, the edit stays open as it is.
    if (!cells_.HasCell(column, row))
        return;
    EndEdit();
    // Columns stretch to the width, so only a row change may need scrolling.
    if (row != editRow_)
        scrollTo(model()->index(row, column));
    StartEdit(column, row);
}

void CRegListCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    // The editor follows its cell.
    if (editing_)
        PlaceEditor();
}

void CRegListCtrl::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // Stretched columns change width on resize, so the editor is placed again.
    if (editing_)
        PlaceEditor();
}

// --- the bit editor --------------------------------------------------------------------------

void CRegListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click anywhere on a row opens the bit editor for its register.
    EditRegisterBits(e->globalPosition().toPoint());
}

void CRegListCtrl::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click or the menu key opens the same bit editor; no menu appears.
    EditRegisterBits(e->globalPos());
}

void CRegListCtrl::EditRegisterBits(const QPoint& globalPoint)
{
    EndEdit();
    // Any column of a row counts.
    const int row = rowAt(viewport()->mapFromGlobal(globalPoint).y());
    const CCell* value = row >= 0 ? cells_.ShownCell(CCell::kValueColumn, row) : nullptr;
    // A row without a value cell opens nothing.
    if (!value)
        return;
    CIdeDebug* session = EditableSession();
    if (!session)
        return;
    const std::string name = value->text;
    const uint32_t old = session->GetSimulator()->GetRegister(name.c_str());
    CEditExDlg dialog(2, old, "Register: " + name, this);
    // Bit names are passed only when the row's value cell is a hex value.
    if (value->kind == CCell::kHexValue)
        dialog.SetBitNames(cells_.BitNamesOfRow(row));
    if (runBitEditor(dialog) != QDialog::Accepted)
        return;
    // The session may have gone, or its program started, while the dialog was open.
    session = EditableSession();
    if (!session)
        return;
    // name is a copy taken before the dialog, so it stays valid even if the rows were rebuilt
    // meanwhile.
    session->GetSimulator()->SetRegister(name.c_str(), dialog.GetValue());
    ChangedByUser();
}

} // namespace ide
