/*
 * A small modal dialog that shows two paths in read-only edits, filled by SetAbsolutePath and
 * SetRelativePath before it is shown.
 */
#include "ide/settings/ui/CPropertiesDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

CPropertiesDlg::CPropertiesDlg(QWidget* parent)
    : QDialog(parent), absolute_(new QLineEdit(this)), relative_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Properties"));
    // Read-only edits rather than labels, so the paths can still be selected and copied.
    absolute_->setReadOnly(true);
    relative_->setReadOnly(true);
    absolute_->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Absolute Path:"), absolute_);
    form->addRow(QStringLiteral("&Relative Path:"), relative_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    // The single Close button has the accept role and is the default, so Return closes the dialog.
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CPropertiesDlg::SetAbsolutePath(const std::string& path)
{
    absolute_->setText(QString::fromStdString(path));
}

void CPropertiesDlg::SetRelativePath(const std::string& path)
{
    relative_->setText(QString::fromStdString(path));
}

} // namespace ide
