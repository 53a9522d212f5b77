/*
 * Lists the key names of the classes hive that look like class names and gives back the one
 * picked. The constructor builds the sorted list and fills it through OnInitDialog. accept is
 * reached by OK or a double-click, and it either takes the selected name or refuses with a message
 * and keeps the dialog open.
 */
#include "ide/settings/ui/CAddVisualPluginDlg.h"

#include "ide/settings/ui/NoCaseListItem.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace ide {

CAddVisualPluginDlg::CAddVisualPluginDlg(QWidget* parent) : QDialog(parent), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("AddVisualPluginDlg"));
    setWindowTitle(QStringLiteral("Add Visual Plugin"));
    list_->setObjectName(QStringLiteral("1170"));
    list_->setSortingEnabled(true);
    list_->setToolTip(QStringLiteral("The registered classes; pick the visual plug-in to add."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddVisualPluginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddVisualPluginDlg::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CAddVisualPluginDlg::accept);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Plugin Name:"), this);
    label->setBuddy(list_);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    OnInitDialog();
}

bool CAddVisualPluginDlg::IsClassName(const std::string& keyName)
{
    // For example, "Foo.Bar" passes, while ".Foo" (dot first) and "Foo" (no dot) fail.
    const size_t dot = keyName.find('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const char first = keyName.front();
    // A name that passed the dot test is never empty, so front() is safe here; "*.txt", "{x}.y"
    // and "1.a" are rejected.
    return first != '*' && first != '{' && !(first >= '0' && first <= '9');
}

void CAddVisualPluginDlg::OnInitDialog()
{
    auto root = platform::RegKey::open(platform::Hive::ClassesRoot, "");
    // If the hive's root cannot be opened, the list stays empty and any OK only asks for a
    // selection.
    if (!root)
        return;
    for (const std::string& name : root->subKeyNames())
        if (IsClassName(name))
            list_->addItem(new NoCaseListItem(QString::fromStdString(name)));
}

void CAddVisualPluginDlg::accept()
{
    QListWidgetItem* item = list_->currentItem();
    // A current item that is not selected counts as no choice, so the dialog stays open after the
    // message.
    if (!item || !item->isSelected()) {
        platform::messageBox("Please select a class.", "Add Visual Plugin", platform::MB_OK);
        return;
    }
    name_ = item->text().toStdString();
    QDialog::accept();
}

} // namespace ide
