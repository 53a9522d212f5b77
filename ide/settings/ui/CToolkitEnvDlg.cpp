/*
 * A dialog that edits its own copy of a toolkit's environment entries. The list is rebuilt from
 * entries_ after every change, one row per entry in the same order, so a row's index is also the
 * index of its entry; current_ holds that index for the row last clicked and is what Delete
 * removes. Return typed in the name or value box runs OnSet through the event filter instead of
 * reaching OK. After OK or Cancel the entries stay in entries_, and the opener copies them out
 * with GetEntries.
 */
#include "ide/settings/ui/CToolkitEnvDlg.h"

#include "ide/settings/EnvironmentEntries.h"
#include "ide/settings/TextHelpers.h"
#include "ide/settings/ui/CEnvListCtrl.h"
#include "platform/MessageBox.h"
#include "platform/ui/WholeValueEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

namespace {

// Qt's fromStdString reads the bytes as UTF-8.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

CToolkitEnvDlg::CToolkitEnvDlg(const std::vector<std::string>& entries, QWidget* parent)
    : QDialog(parent), delete_(new QPushButton(QStringLiteral("&Delete"), this)), variable_(new QLineEdit(this)),
      value_(new QLineEdit(this)), set_(new QPushButton(QStringLiteral("&Set"), this)), entries_(entries),
      list_(new CEnvListCtrl(this))
{
    setWindowTitle(QStringLiteral("Toolkit Environment"));
    platform::takeValuesOfAnyLength(variable_);
    platform::takeValuesOfAnyLength(value_);
    list_->setObjectName(QStringLiteral("1102"));
    list_->setToolTip(QStringLiteral("The variables the build sets for the toolkit's programs; click one to edit it"));
    variable_->setObjectName(QStringLiteral("1015"));
    variable_->setToolTip(QStringLiteral("The name of the variable (without \"=\"); names differ in letter case"));
    value_->setObjectName(QStringLiteral("1016"));
    value_->setToolTip(QStringLiteral("The value of the variable; %NAME% stands for another variable's value, "
                                      "{TOOLKITDIR} for the toolkit folder; empty removes the variable"));
    set_->setObjectName(QStringLiteral("4"));
    set_->setToolTip(QStringLiteral("Gives the variable of that name this value, or adds it"));
    delete_->setObjectName(QStringLiteral("3"));
    delete_->setToolTip(QStringLiteral("Removes the variable chosen in the list"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Variable:"), variable_);
    form->addRow(QStringLiteral("V&alue:"), value_);
    auto* edits = new QHBoxLayout;
    edits->addLayout(form, 1);
    auto* editButtons = new QVBoxLayout;
    editButtons->addWidget(set_);
    editButtons->addWidget(delete_);
    editButtons->addStretch();
    edits->addLayout(editButtons);
    // OK and Cancel only close the dialog; the edited entries stay in entries_ either way.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(edits);
    layout->addWidget(buttons);
    resize(640, 360);

    // Set is what Return means while the name or the value is typed, not OK: the boxes take
    // the key before the dialog would press its default button with it.
    set_->setAutoDefault(false);
    delete_->setAutoDefault(false);
    // The filter catches Return and Enter in these two boxes only; every other key goes on as
    // usual.
    variable_->installEventFilter(this);
    value_->installEventFilter(this);
    connect(set_, &QPushButton::clicked, this, &CToolkitEnvDlg::OnSet);
    connect(delete_, &QPushButton::clicked, this, &CToolkitEnvDlg::OnDelete);
    connect(list_, &CEnvListCtrl::rowClicked, this, &CToolkitEnvDlg::OnRowClicked);
    // Delete has nothing to remove until a row is clicked.
    delete_->setEnabled(false);
    // current_ is still -1 here, so no row is selected.
    FillList();
    variable_->setFocus();
}

// Consuming the key by returning true keeps it from the dialog, which would otherwise press OK
// with it. Events of other objects, and keys other than Return and Enter, go to QDialog unchanged.
bool CToolkitEnvDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == variable_ || watched == value_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSet();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each row is added in the order of entries_, which lets OnRowClicked and OnDelete treat a row
// index as an entry index.
void CToolkitEnvDlg::FillList()
{
    list_->clear();
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Value")});
    // Starting widths in pixels, before column 0 is fitted to the names.
    list_->header()->resizeSection(0, 80);
    list_->header()->resizeSection(1, 512);
    std::string name, value;
    for (const std::string& entry : entries_) {
        SplitEnvironmentEntry(entry, name, value);
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{q(name), q(value)}));
    }
    // Names longer than the column's width stay readable.
    list_->resizeColumnToContents(0);
    // Column 0 is never narrower than 80 pixels: a column whose names need 50 gets 80, and one
    // whose names need 130 keeps 130.
    list_->header()->resizeSection(0, std::max(80, list_->header()->sectionSize(0)));
    // The entry chosen before the rebuild is highlighted again by its index.
    if (current_ >= 0)
        list_->setCurrentItem(list_->topLevelItem(current_));
}

// Loading the entry into the boxes means Set, with the name left as it is, replaces that entry.
void CToolkitEnvDlg::OnRowClicked(int index)
{
    // A click on no row chooses nothing: Delete then removes nothing.
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        current_ = -1;
        return;
    }
    std::string name, value;
    SplitEnvironmentEntry(entries_[static_cast<std::size_t>(index)], name, value);
    variable_->setText(q(name));
    value_->setText(q(value));
    current_ = index;
    delete_->setEnabled(true);
}

void CToolkitEnvDlg::OnSet()
{
    // Only the name goes through TrimRight; the value is stored as typed.
    const std::string name = TrimRight(variable_->text().toStdString());
    // When IsEnvironmentName rejects the name, a warning is shown, focus goes back to the name
    // box, and the entries stay as they were.
    if (!IsEnvironmentName(name)) {
        platform::messageBox("Please type the name of the variable, without \"=\".", "Toolkit Environment",
                             platform::MB_OK | platform::MB_ICONWARNING);
        variable_->setFocus();
        return;
    }
    // Whether the value replaces an entry or adds one is decided by SetEnvironmentEntry, which
    // matches on the name.
    SetEnvironmentEntry(entries_, name, value_->text().toStdString());
    // current_ is left unchanged, so the same row index is highlighted again after the rebuild.
    FillList();
}

void CToolkitEnvDlg::OnDelete()
{
    // With no row chosen, or an index beyond the entries, there is nothing to remove.
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size()))
        return;
    // Erasing moves every later entry down by one place, so current_ is set back to -1 rather than
    // left pointing at the neighbouring entry.
    entries_.erase(entries_.begin() + current_);
    variable_->clear();
    value_->clear();
    current_ = -1;
    FillList();
}

} // namespace ide
