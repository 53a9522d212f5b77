#include "ide/settings/ui/CExistingProjectDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

CExistingProjectDlg::CExistingProjectDlg(const std::vector<std::string>& projects, QWidget* parent)
    : QDialog(parent), m_projects(projects), m_list(new QListWidget(this)),
      m_open(new QRadioButton(QStringLiteral("Open existing project"), this)),
      m_create(new QRadioButton(QStringLiteral("Create new project"), this))
{
    setWindowTitle(QStringLiteral("Project"));
    for (const std::string& p : m_projects)
        m_list->addItem(QString::fromStdString(p));
    m_open->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The file you are trying to compile already belongs to the following projects :"), this));
    layout->addWidget(m_list);
    layout->addWidget(m_open);
    layout->addWidget(m_create);
    layout->addWidget(buttons);
}

void CExistingProjectDlg::accept()
{
    if (m_create->isChecked()) {
        done(kCreateNewProject);
        return;
    }
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected())
        return;
    m_chosen = m_projects[static_cast<std::size_t>(row)];
    QDialog::accept();
}
