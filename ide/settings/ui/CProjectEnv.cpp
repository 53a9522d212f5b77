/*
 * Edits the toolkit folder and the environment entries of CProjectSettings. SetSettings copies the
 * entries into entries_ and fills the folder edit and the list. The Browse button and the
 * Properties action change them, and ApplySettings writes the folder text and the entries back.
 * The combo box only displays the entries; entries_ is the copy that is edited and stored.
 */
#include "ide/settings/ui/CProjectEnv.h"

#include "ide/settings/CProjectSettings.h"
#include "ide/settings/ui/CToolkitEnvDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace ide {

CProjectEnv::CProjectEnv(QWidget* parent)
    : CProjectPropertyPage(parent), list_(new QComboBox(this)), listButton_(new QToolButton(this)),
      properties_(new QAction(QStringLiteral("&Properties"), this))
{
    setObjectName(QStringLiteral("ProjectEnv"));
    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    browse->setObjectName(QStringLiteral("1124"));
    browse->setToolTip(QStringLiteral("Chooses the toolkit folder"));
    connect(browse, &QPushButton::clicked, this, &CProjectEnv::OnBrowse);
    QFormLayout* form = AddForm();
    folder_ = AddEdit(form, "1015", "Toolkit &Directory:",
                      "The folder of the toolkit's programs, {TOOLKITDIR} in the commands and the environment; "
                      "{ROOTDIR} stands for the kit's installation folder",
                      browse);

    list_->setObjectName(QStringLiteral("1109"));
    list_->setToolTip(QStringLiteral("The variables (NAME=value) the build sets for the toolkit's programs"));
    Watch(list_);
    listButton_->setObjectName(QStringLiteral("1110"));
    listButton_->setText(QStringLiteral("&Properties..."));
    listButton_->setToolTip(QStringLiteral("Properties: edits the variables"));
    // InstantPopup opens the menu on any click, so Properties is reached only through the menu.
    listButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(listButton_);
    properties_->setObjectName(QStringLiteral("32903"));
    menu->addAction(properties_);
    listButton_->setMenu(menu);
    connect(properties_, &QAction::triggered, this, &CProjectEnv::OnEnvironmentProperties);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addWidget(listButton_);
    auto* label = new QLabel(QStringLiteral("E&nvironment:"), this);
    label->setBuddy(list_);
    form->addRow(label, row);
}

void CProjectEnv::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    settings->GetEnvironment(entries_, false);
    folder_->setText(q(settings->toolkitDir));
    FillEnvironmentList();
}

void CProjectEnv::ApplySettings()
{
    settings_->toolkitDir = text(folder_);
    settings_->toolkitEnv = entries_;
    SetModified(false);
}

void CProjectEnv::FillEnvironmentList()
{
    list_->clear();
    QStringList items;
    for (const std::string& entry : entries_)
        items << q(entry);
    // Only the shown items are sorted and entries_ keeps its order, so entries B=1, A=2 show as
    // A=2 then B=1 but are stored as given.
    items.sort();
    list_->addItems(items);
    // The first item is chosen, or none when there are no entries.
    list_->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void CProjectEnv::OnBrowse()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The browser opens at whatever text the edit holds.
    dialog.setDirectory(folder_->text());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // On cancel an empty folder is passed; value(0) also gives an empty folder when nothing was
    // selected.
    TakeBrowsedFolder(ok, ok ? dialog.selectedFiles().value(0) : QString());
}

void CProjectEnv::TakeBrowsedFolder(bool ok, const QString& folder)
{
    if (!ok)
        return;
    if (!folder.isEmpty())
        folder_->setText(folder);
    SetModified(true);
}

void CProjectEnv::OnEnvironmentProperties()
{
    CToolkitEnvDlg dialog(entries_, this);
    if (dialog.exec() == QDialog::Accepted) {
        dialog.GetEntries(entries_);
        SetModified(true);
    }
    // The list is refilled after a cancel too, which rebuilds it from the unchanged entries.
    FillEnvironmentList();
}

} // namespace ide
