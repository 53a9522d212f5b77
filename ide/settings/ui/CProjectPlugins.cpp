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

using namespace platform::automation;

namespace {

void showMessage(const char* text) { platform::messageBox(text, "Visual Plugins", platform::MB_OK); }

} // namespace

CProjectPlugins::CProjectPlugins(QWidget* parent)
    : CProjectPropertyPage(parent), m_list(new QListWidget(this)), m_add(new QPushButton(QStringLiteral("Add Plugin"), this)),
      m_delete(new QPushButton(QStringLiteral("Delete plugin"), this))
{
    setObjectName(QStringLiteral("ProjectPlugins"));
    m_list->setObjectName(QStringLiteral("1167"));
    m_list->setSortingEnabled(true);
    m_list->setToolTip(QStringLiteral("The visual plug-ins that follow the simulated device during a debug session."));
    m_add->setObjectName(QStringLiteral("1142"));
    m_add->setToolTip(QStringLiteral("Adds a registered visual plug-in to the project."));
    m_delete->setObjectName(QStringLiteral("1168"));
    m_delete->setToolTip(QStringLiteral("Removes the selected plug-in from the project."));
    connect(m_add, &QPushButton::clicked, this, &CProjectPlugins::OnAddPlugin);
    connect(m_delete, &QPushButton::clicked, this, &CProjectPlugins::OnDeletePlugin);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void CProjectPlugins::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    OnInitDialog();
}

void CProjectPlugins::OnInitDialog()
{
    m_list->clear();
    m_plugins.clear();
    if (!settings_)
        return;
    for (const std::string& plugin : settings_->visualPlugins) {
        m_list->addItem(new NoCaseListItem(QString::fromStdString(plugin)));
        m_plugins.push_back(plugin);
    }
}

void CProjectPlugins::ApplySettings()
{
    if (settings_) {
        settings_->ClearPlugins();
        for (const std::string& plugin : m_plugins)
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
    if (std::any_of(m_plugins.begin(), m_plugins.end(), [&](const std::string& p) { return platform::equalsNoCase(p, name); })) {
        showMessage("You can not add plugin twice!");
        return;
    }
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
    m_list->addItem(new NoCaseListItem(QString::fromStdString(name)));
    m_plugins.push_back(name);
    SetModified(true);
}

void CProjectPlugins::OnDeletePlugin()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    // Every entry of that name goes, in the list as in what is shown, so that a project
    // file naming a plug-in twice does not keep showing one the project no longer holds.
    const std::string name = item->text().toStdString();
    std::erase_if(m_plugins, [&](const std::string& p) { return platform::equalsNoCase(p, name); });
    for (int row = m_list->count() - 1; row >= 0; --row)
        if (platform::equalsNoCase(m_list->item(row)->text().toStdString(), name))
            delete m_list->takeItem(row);
    SetModified(true);
}
