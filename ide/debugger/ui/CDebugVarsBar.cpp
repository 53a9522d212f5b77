#include "ide/debugger/ui/CDebugVarsBar.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CEditExDlg.h"
#include "ide/debugger/ui/DebugStatusText.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <unordered_set>

namespace ide {

namespace {

const QString kLocals = QStringLiteral("Local Variables");
const QString kGlobals = QStringLiteral("Global Variables");

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

CDebugVarsBar::CDebugVarsBar(QWidget* parent) : QWidget(parent), grid_(new CDebugVariableGrid(*this, this))
{
    setObjectName(QStringLiteral("DebugVarsBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setContextMenuPolicy(Qt::NoContextMenu); // the window's menu opens over it
    connect(grid_, &QTreeView::expanded, this, [this](const QModelIndex& index) { onExpanded(grid_->ItemOf(index)); });
    connect(grid_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Closed, an array's elements are no rows from the next refresh on.
        if (const IDE_WatchVariable* array = arrayOf(grid_->ItemOf(index)))
            openArrays_.erase(WatchArrayKey(*array));
    });
}

const IDE_WatchVariable* CDebugVarsBar::arrayOf(CSuperGridCtrl::Item* item) const
{
    const intptr_t at = item ? grid_->GetItemData(item) : -1;
    if (at < 0 || static_cast<std::size_t>(at) >= rows_.size() || items_[at] != item || !rows_[at].IsArray())
        return nullptr;
    return &rows_[at];
}

void CDebugVarsBar::onExpanded(CSuperGridCtrl::Item* item)
{
    const IDE_WatchVariable* array = arrayOf(item);
    if (!array || !openArrays_.insert(WatchArrayKey(*array)).second)
        return;
    // With the program stopped the elements come now; else with the next stop.
    if (CIdeDebug* session = session_ ? session_() : nullptr)
        session->RefreshVariables(false, false);
}

void CDebugVarsBar::SetMemoryTypeName(int index, const std::string& name)
{
    reformat_ = true;
    if (index < 0) {
        memoryTypeNames_.clear();
        return;
    }
    if (static_cast<std::size_t>(index) >= memoryTypeNames_.size())
        memoryTypeNames_.resize(index + 1);
    memoryTypeNames_[index] = name;
}

namespace {

bool sameValue(const IDE_WatchVariable& a, const IDE_WatchVariable& b)
{
    return a.valueSize == b.valueSize && a.value == b.value && a.value8[0] == b.value8[0] && a.value8[1] == b.value8[1];
}

bool samePlace(const IDE_WatchVariable& a, const IDE_WatchVariable& b)
{
    return a.address == b.address && a.space == b.space;
}

} // namespace

void CDebugVarsBar::BeginStop()
{
    stopRows_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (items_[i])
            stopRows_.emplace(items_[i], rows_[i]);
}

void CDebugVarsBar::SetVariables(std::vector<IDE_WatchVariable> rows)
{
    if (CIdeDebug* session = session_ ? session_() : nullptr) {
        WatchContext context = session->GetWatchContext();
        if (context.toolkitName != context_.toolkitName || context.debuggerName != context_.debuggerName)
            reformat_ = true;
        context_ = std::move(context);
    }
    // The rows and items of the previous stop: an item keeps its row's number as its data.
    std::vector<IDE_WatchVariable> before = std::move(rows_);
    std::vector<CSuperGridCtrl::Item*> beforeItems = std::move(items_);
    rows_ = std::move(rows);
    items_.assign(rows_.size(), nullptr);

    // The two roots open when they first come; later the user's choice stands.
    CSuperGridCtrl::Item* locals = grid_->FindRootItem(kLocals);
    CSuperGridCtrl::Item* globals = grid_->FindRootItem(kGlobals);
    const bool fresh = !locals || !globals;
    if (!locals)
        locals = grid_->InsertRootItem({kLocals});
    if (!globals)
        globals = grid_->InsertRootItem({kGlobals});

    // An item belongs to this stop when its data names a row that has it; the others go.
    auto touched = [this](CSuperGridCtrl::Item* item) {
        const intptr_t at = grid_->GetItemData(item);
        return at >= 0 && static_cast<std::size_t>(at) < items_.size() && items_[at] == item;
    };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const IDE_WatchVariable& row = rows_[i];
        const bool under = row.parent >= 0 && static_cast<std::size_t>(row.parent) < i && items_[row.parent];
        CSuperGridCtrl::Item* parent = under ? items_[row.parent] : row.global ? globals : locals;
        // Most rows stand where they stood at the last stop; the others are looked up.
        CSuperGridCtrl::Item* item = nullptr;
        if (i < before.size() && beforeItems[i] && before[i].displayName == row.displayName
            && grid_->GetParentItem(beforeItems[i]) == parent)
            item = beforeItems[i];
        else
            item = grid_->FindChildItem(parent, text(row.displayName));
        const IDE_WatchVariable* shown = nullptr;
        if (item && touched(item)) {
            item = nullptr; // a second row of the same name under the same parent
        } else if (item) {
            const intptr_t was = grid_->GetItemData(item);
            if (was >= 0 && static_cast<std::size_t>(was) < before.size() && beforeItems[was] == item)
                shown = &before[was];
        }
        if (!item)
            item = grid_->InsertItem(parent, {text(row.displayName)});
        grid_->SetItemData(item, static_cast<intptr_t>(i));
        grid_->SetChildrenToCome(item, row.IsArray());
        items_[i] = item;
        showRow(i, item, shown);
    }
    // Rows that went (the locals of the function left) go with their items.
    auto untouched = [&](CSuperGridCtrl::Item* child) { return !touched(child); };
    grid_->DeleteChildrenIf(locals, untouched);
    grid_->DeleteChildrenIf(globals, untouched);
    // Also under rows that have no child rows any more (an array closed since).
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (grid_->GetChildCount(items_[i]) > 0)
            grid_->DeleteChildrenIf(items_[i], untouched);
    if (fresh) {
        grid_->Expand(locals);
        grid_->Expand(globals);
    }
    // An array stays open while its item is expanded; closed, its elements are no more rows
    // from the next stop on.
    std::set<std::string> open;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].IsArray() && openArrays_.count(WatchArrayKey(rows_[i])) && grid_->IsExpanded(items_[i]))
            open.insert(WatchArrayKey(rows_[i]));
    openArrays_ = std::move(open);
    // Items that went take their values of the last stop along (a new item may come where
    // one of them was).
    const std::unordered_set<CSuperGridCtrl::Item*> live(items_.begin(), items_.end());
    std::erase_if(stopRows_, [&](const auto& entry) { return !live.count(entry.first); });
    reformat_ = false;
}

void CDebugVarsBar::showRow(std::size_t index, CSuperGridCtrl::Item* item, const IDE_WatchVariable* before)
{
    const IDE_WatchVariable& row = rows_[index];
    markRow(index);
    // A value shown as it was needs no new texts.
    if (before && sameValue(row, *before) && samePlace(row, *before) && before->type == row.type
        && !reformat_)
        return;
    grid_->SetItemText(item, CDebugVariableGrid::kValue, text(FormatValue(row)));
    grid_->SetItemText(item, CDebugVariableGrid::kAddress, row.address == IDE_WATCH_NO_ADDRESS
                                                               ? QString()
                                                               : QStringLiteral("0x%1").arg(row.address, 0, 16));
    grid_->SetItemText(item, CDebugVariableGrid::kMemoryType,
                       row.space < memoryTypeNames_.size() ? text(memoryTypeNames_[row.space]) : QString());
}

std::string CDebugVarsBar::FormatValue(const IDE_WatchVariable& row) const
{
    return watchrules::FormatValue(row, hexadecimal_, context_);
}

bool CDebugVarsBar::CanEditRow(intptr_t row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return false;
    const IDE_WatchVariable& r = rows_[row];
    return r.HasValue() && !r.IsArray() && !(watchrules::IsGnuArm7(context_) && (r.type & IDE_WATCH_IN_REGISTER));
}

void CDebugVarsBar::OnValueEdited(intptr_t row, const QString& typed)
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return;
    if (std::optional<uint64_t> value = watchrules::ParseValue(rows_[row], typed.toStdString()))
        writeValue(row, *value);
    else
        refreshValueCell(row);
}

void CDebugVarsBar::writeValue(intptr_t row, uint64_t value)
{
    CIdeDebug* session = session_ ? session_() : nullptr;
    if (session) {
        // The write may refresh the other windows; this row's cell is shown from the row.
        switch (session->WriteVariable(rows_[row], value)) {
        case 0: showStatus({}); break;
        case kDebugWriteBusy: showStatus(kDebugRunningText); break;
        case kDebugWriteRefused: showStatus(QStringLiteral("This value cannot be changed.")); break;
        default: showStatus(QStringLiteral("The value could not be written.")); break;
        }
    }
    refreshValueCell(row);
}

void CDebugVarsBar::showStatus(const QString& message)
{
    statusText_ = message;
    if (!message.isEmpty())
        ShowDebugStatusText(this, message);
}

void CDebugVarsBar::markRow(std::size_t index)
{
    CSuperGridCtrl::Item* item = items_[index];
    const IDE_WatchVariable& row = rows_[index];
    // An item new in this stop compares with what it showed first.
    const IDE_WatchVariable& stopped = stopRows_.try_emplace(item, row).first->second;
    const bool changed = row.HasValue() && stopped.HasValue() && !sameValue(row, stopped);
    grid_->SetItemColor(item, CDebugVariableGrid::kValue, changed ? kChangedColor : QColor());
}

void CDebugVarsBar::refreshValueCell(std::size_t row)
{
    if (row >= items_.size() || !items_[row])
        return;
    grid_->SetItemText(items_[row], CDebugVariableGrid::kValue, text(FormatValue(rows_[row])));
    markRow(row);
}

void CDebugVarsBar::OnHexadecimalDisplay()
{
    hexadecimal_ = !hexadecimal_;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].IsArray())
            refreshValueCell(i);
}

bool CDebugVarsBar::CanExtend() const
{
    CSuperGridCtrl::Item* item = grid_->GetSelectedItem();
    if (!item || !grid_->GetParentItem(item) || grid_->GetItemText(item, CDebugVariableGrid::kValue).isEmpty())
        return false;
    const intptr_t row = grid_->GetItemData(item);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return false;
    const IDE_WatchVariable& r = rows_[row];
    return r.IsScalar() && (r.size == 1 || r.size == 2) && !(r.type & IDE_WATCH_NOT_BITS) && CanEditRow(row);
}

void CDebugVarsBar::OnExtend()
{
    if (!CanExtend())
        return;
    const intptr_t row = grid_->GetItemData(grid_->GetSelectedItem());
    const IDE_WatchVariable& r = rows_[row];
    const uint32_t mask = r.size == 1 ? 0xFFu : 0xFFFFu;
    CEditExDlg dialog(r.size, r.value & mask, "Variable: " + r.displayName, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeValue(row, dialog.GetValue() & mask);
}

const IDE_WatchVariable* CDebugVarsBar::FindRow(const std::string& displayName) const
{
    const IDE_WatchVariable* global = nullptr;
    for (const IDE_WatchVariable& row : rows_) {
        if (row.displayName != displayName)
            continue;
        if (!row.global)
            return &row;
        if (!global)
            global = &row;
    }
    return global;
}

void CDebugVarsBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* hex = menu.addAction(QStringLiteral("&Hexadecimal Display"));
    hex->setCheckable(true);
    hex->setChecked(hexadecimal_);
    hex->setEnabled(!rows_.empty());
    QAction* extend = menu.addAction(QStringLiteral("Extend"));
    extend->setEnabled(CanExtend());
    // From the keyboard the menu opens just inside the window's corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QAction* chosen = menu.exec(at);
    if (chosen == hex)
        OnHexadecimalDisplay();
    else if (chosen == extend)
        OnExtend();
    event->accept();
}

} // namespace ide
