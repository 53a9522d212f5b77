#include "ide/debugger/ui/CDebugVarsBar.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/DebugStatusText.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <unordered_set>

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
}

void CDebugVarsBar::SetMemoryTypeName(int index, const std::string& name)
{
    if (index < 0) {
        memoryTypeNames_.clear();
        return;
    }
    if (static_cast<std::size_t>(index) >= memoryTypeNames_.size())
        memoryTypeNames_.resize(index + 1);
    memoryTypeNames_[index] = name;
}

QString CDebugVarsBar::changeKey(const IDE_WatchVariable& row) const
{
    return (row.global ? QStringLiteral("G:") : QStringLiteral("L:")) + text(row.displayName);
}

void CDebugVarsBar::SetVariables(const std::vector<IDE_WatchVariable>& rows)
{
    if (CIdeDebug* session = session_ ? session_() : nullptr)
        context_ = session->GetWatchContext();
    rows_ = rows;
    items_.assign(rows_.size(), nullptr);
    // The two roots open when they first come; later the user's choice stands.
    CSuperGridCtrl::Item* locals = grid_->FindRootItem(kLocals);
    CSuperGridCtrl::Item* globals = grid_->FindRootItem(kGlobals);
    const bool fresh = !locals || !globals;
    if (!locals)
        locals = grid_->InsertRootItem({kLocals});
    if (!globals)
        globals = grid_->InsertRootItem({kGlobals});

    std::unordered_set<CSuperGridCtrl::Item*> touched;
    touched.reserve(rows_.size());
    std::unordered_set<CSuperGridCtrl::Item*> parents{locals, globals};
    QHash<QString, Shown> shown;
    shown.reserve(static_cast<qsizetype>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const IDE_WatchVariable& row = rows_[i];
        CSuperGridCtrl::Item* parent = row.parent >= 0 && static_cast<std::size_t>(row.parent) < i
                                               && items_[row.parent]
                                           ? items_[row.parent]
                                       : row.global ? globals
                                                    : locals;
        parents.insert(parent);
        const QString name = text(row.displayName);
        const QString value = text(FormatValue(row));
        const QString address = QStringLiteral("0x%1").arg(row.address, 0, 16);
        const QString type = row.space < memoryTypeNames_.size() ? text(memoryTypeNames_[row.space]) : QString();
        CSuperGridCtrl::Item* item = grid_->FindChildItem(parent, name);
        if (item && touched.count(item))
            item = nullptr; // a second row of the same name under the same parent
        if (item) {
            grid_->SetItemText(item, CDebugVariableGrid::kValue, value);
            grid_->SetItemText(item, CDebugVariableGrid::kAddress, address);
            grid_->SetItemText(item, CDebugVariableGrid::kMemoryType, type);
        } else {
            item = grid_->InsertItem(parent, {name, value, address, type});
        }
        grid_->SetItemData(item, static_cast<intptr_t>(i));
        touched.insert(item);
        items_[i] = item;

        const QString key = changeKey(row);
        const bool wide = (row.valueSize & 0xFF) == 8;
        const Shown now{row.valueSize & 0xFF, wide ? uint64_t{row.value8[1]} << 32 | row.value8[0] : row.value};
        auto before = shownValues_.constFind(key);
        const bool changed = row.HasValue() && before != shownValues_.constEnd() && !(*before == now);
        grid_->SetItemColor(item, CDebugVariableGrid::kValue, changed ? kChangedColor : QColor());
        shown.insert(key, now);
    }
    shownValues_ = std::move(shown);
    if (fresh) {
        grid_->Expand(locals);
        grid_->Expand(globals);
    }
    // Rows that went (the locals of the function left) go with their items.
    for (CSuperGridCtrl::Item* parent : parents)
        grid_->DeleteChildrenIf(parent, [&](CSuperGridCtrl::Item* child) { return !touched.count(child); });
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

void CDebugVarsBar::refreshValueCell(std::size_t row)
{
    if (row < items_.size() && items_[row])
        grid_->SetItemText(items_[row], CDebugVariableGrid::kValue, text(FormatValue(rows_[row])));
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
