#include "ide/settings/ui/CPropertiesDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPropertiesDlg::CPropertiesDlg(QWidget* parent)
    : QDialog(parent), m_absolute(new QLineEdit(this)), m_relative(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Properties"));
    m_absolute->setReadOnly(true);
    m_relative->setReadOnly(true);
    m_absolute->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Absolute Path:"), m_absolute);
    form->addRow(QStringLiteral("Relative Path:"), m_relative);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CPropertiesDlg::SetAbsolutePath(const std::string& path)
{
    m_absolute->setText(QString::fromStdString(path));
}

void CPropertiesDlg::SetRelativePath(const std::string& path)
{
    m_relative->setText(QString::fromStdString(path));
}
