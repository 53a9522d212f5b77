/*
 * Builds the Go to Line dialog and turns its text into a line number on OK. The validator lets
 * only digits be typed. accept parses the leading digits into nLineNumber_ before the dialog
 * closes.
 */
#include "ide/editor/ui/CGotoDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

namespace ide {

CGotoDlg::CGotoDlg(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("133"));
    setWindowTitle(QStringLiteral("Go to Line"));
    edit_->setObjectName(QStringLiteral("1015"));
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Line Number to go to:"), edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CGotoDlg::LeadingNumber(std::string_view text)
{
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // A number too long for an int goes to the last line anyway.
        value = std::min<long long>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
}

void CGotoDlg::accept()
{
    // The text is read at OK time, so an empty field gives 0; OnGotoLine in the source view treats
    // 0 as no move.
    nLineNumber_ = LeadingNumber(edit_->text().toStdString());
    QDialog::accept();
}

} // namespace ide
