/*
 * Manages the Visual Plugins page, which holds the plug-in names twice: a sorted list widget shown
 * to the user, and plugins_, the same names in the order they were added, which is what
 * ApplySettings writes back. SetSettings reloads both from the settings. Add runs a dialog and
 * accepts a name only after three checks: a case-insensitive duplicate check, a lookup of its
 * class and server, and CheckPluginTypeLib's test of the type information. Delete removes every
 * entry matching the selected name from both.
 */
#include "ide/settings/ui/CProjectPlugins.h"

#include "ide/settings/CProjectSettings.h"
#include "ide/settings/ui/CAddVisualPluginDlg.h"
#include "ide/settings/ui/NoCaseListItem.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/automation/PluginClasses.h"
#include "platform/automation/TypeLibrary.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

using namespace platform::automation;

namespace {

void showMessage(const char* text) { platform::messageBox(text, "Visual Plugins", platform::MB_OK); }

} // namespace

CProjectPlugins::CProjectPlugins(QWidget* parent)
    : CProjectPropertyPage(parent), list_(new QListWidget(this)), add_(new QPushButton(QStringLiteral("A&dd Plugin"), this)),
      delete_(new QPushButton(QStringLiteral("De&lete plugin"), this))
{
    setObjectName(QStringLiteral("ProjectPlugins"));
    list_->setObjectName(QStringLiteral("1167"));
    list_->setSortingEnabled(true);
    list_->setToolTip(QStringLiteral("The visual plug-ins that follow the simulated device during a debug session."));
    add_->setObjectName(QStringLiteral("1142"));
    add_->setToolTip(QStringLiteral("Adds a registered visual plug-in to the project."));
    delete_->setObjectName(QStringLiteral("1168"));
    delete_->setToolTip(QStringLiteral("Removes the selected plug-in from the project."));
    connect(add_, &QPushButton::clicked, this, &CProjectPlugins::OnAddPlugin);
    connect(delete_, &QPushButton::clicked, this, &CProjectPlugins::OnDeletePlugin);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

void CProjectPlugins::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    OnInitDialog();
}

void CProjectPlugins::OnInitDialog()
{
    // Both the widget and plugins_ are emptied first, so calling SetSettings again does not
    // duplicate entries; with no settings the page stays empty.
    list_->clear();
    plugins_.clear();
    if (!settings_)
        return;
    for (const std::string& plugin : settings_->visualPlugins) {
        list_->addItem(new NoCaseListItem(QString::fromStdString(plugin)));
        plugins_.push_back(plugin);
    }
}

void CProjectPlugins::ApplySettings()
{
    // Without settings, only the modified mark is cleared.
    if (settings_) {
        settings_->ClearPlugins();
        for (const std::string& plugin : plugins_)
            settings_->visualPlugins.push_back(plugin);
    }
    SetModified(false);
}

bool CProjectPlugins::CheckPluginTypeLib(const std::string& serverPath, const Guid& clsid)
{
    auto library = TypeLibrary::Load(serverPath);
    if (!library)
        return false;
    auto info = library->GetTypeInfoOfGuid(clsid);
    if (!info)
        return false;
    TypeAttr attr = info->Attributes();
    GetDispatchTypeInfo(*info, attr);
    // Each of the three names must resolve with S_OK to an id other than 0 and DISPID_UNKNOWN; the
    // first name that fails rejects the plug-in.
    for (const char* method : {"StartDebugging", "EndDebugging", "SetRegisters"}) {
        DispId id = DISPID_UNKNOWN;
        if (info->GetIDsOfNames(method, &id) != S_OK || id == 0 || id == DISPID_UNKNOWN)
            return false;
    }
    return true;
}

void CProjectPlugins::OnAddPlugin()
{
    CAddVisualPluginDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = dialog.GetPluginName();
    // ProgIDs name registry keys, which ignore letter case.
    if (std::any_of(plugins_.begin(), plugins_.end(), [&](const std::string& p) { return platform::equalsNoCase(p, name); })) {
        showMessage("You can not add plugin twice!");
        return;
    }
    // FindPluginTypeInfo fills the class id and the server path that CheckPluginTypeLib then
    // loads. Each failed check shows a message and adds nothing.
    Guid clsid;
    std::string server;
    if (!FindPluginTypeInfo(name, &clsid, &server)) {
        showMessage("Invalid plugin name!");
        return;
    }
    if (!CheckPluginTypeLib(server, clsid)) {
        showMessage("This plugin does not support necessary functions.");
        return;
    }
    // The name goes into the shown list and plugins_ together, keeping the two in step.
    list_->addItem(new NoCaseListItem(QString::fromStdString(name)));
    plugins_.push_back(name);
    SetModified(true);
}

void CProjectPlugins::OnDeletePlugin()
{
    QListWidgetItem* item = list_->currentItem();
    // A current item that is not selected, as after the selection was cleared, deletes nothing.
    if (!item || !item->isSelected())
        return;
    // Every entry of that name goes, in the list as in what is shown, so that a project
    // file naming a plug-in twice does not keep showing one the project no longer holds.
    const std::string name = item->text().toStdString();
    std::erase_if(plugins_, [&](const std::string& p) { return platform::equalsNoCase(p, name); });
    // Rows are walked from the end so that each removal does not shift rows still to visit;
    // takeItem hands the item back, hence the delete.
    for (int row = list_->count() - 1; row >= 0; --row)
        if (platform::equalsNoCase(list_->item(row)->text().toStdString(), name))
            delete list_->takeItem(row);
    SetModified(true);
}

} // namespace ide
