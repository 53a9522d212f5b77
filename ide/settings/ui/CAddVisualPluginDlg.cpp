#include "ide/settings/ui/CAddVisualPluginDlg.h"

#include "ide/settings/ui/NoCaseListItem.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CAddVisualPluginDlg::CAddVisualPluginDlg(QWidget* parent) : QDialog(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("AddVisualPluginDlg"));
    setWindowTitle(QStringLiteral("Add Visual Plugin"));
    m_list->setObjectName(QStringLiteral("1170"));
    m_list->setSortingEnabled(true);
    m_list->setToolTip(QStringLiteral("The registered classes; pick the visual plug-in to add."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddVisualPluginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddVisualPluginDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CAddVisualPluginDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Plugin Name:"), this));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    OnInitDialog();
}

bool CAddVisualPluginDlg::IsClassName(const std::string& keyName)
{
    const size_t dot = keyName.find('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const char first = keyName.front();
    return first != '*' && first != '{' && !(first >= '0' && first <= '9');
}

void CAddVisualPluginDlg::OnInitDialog()
{
    auto root = platform::RegKey::open(platform::Hive::ClassesRoot, "");
    if (!root)
        return;
    for (const std::string& name : root->subKeyNames())
        if (IsClassName(name))
            m_list->addItem(new NoCaseListItem(QString::fromStdString(name)));
}

void CAddVisualPluginDlg::accept()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        platform::messageBox("Please select a class.", "Add Visual Plugin", platform::MB_OK);
        return;
    }
    m_name = item->text().toStdString();
    QDialog::accept();
}
