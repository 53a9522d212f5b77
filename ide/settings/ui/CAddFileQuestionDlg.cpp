/*
 * Asks whether a file from outside the project folder is copied in or used where it is. The
 * constructor splits the path for the two captions and checks Copy. accept stores the choice in
 * copy_ before closing, so GetCopyFlag gives its initial 1 after Cancel.
 */
#include "ide/settings/ui/CAddFileQuestionDlg.h"

#include "ide/settings/PathHelpers.h"
#include "platform/StringHelpers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ide {

CAddFileQuestionDlg::CAddFileQuestionDlg(const std::string& filePath, QWidget* parent)
    : QDialog(parent), path_(filePath), copyButton_(new QRadioButton(this)), useButton_(new QRadioButton(this))
{
    std::string name, extension;
    // Only folder_ is kept from the split; the Use caption names it as the place where the
    // original stays.
    SplitPath(filePath, folder_, name, extension);
    fileName_ = GetFileNameWithExt(filePath);
    setWindowTitle(QStringLiteral("Attention"));
    const QString file = QString::fromStdString(fileName_);
    auto* text = new QLabel(
        QStringLiteral("You are trying to add %1 that is not in the current project directory.\nPlease select action:").arg(file),
        this);
    // The names are shown as they are; the letters are the choices' own.
    const QString shownFile = QString::fromStdString(platform::literalLabel(fileName_));
    copyButton_->setText(QStringLiteral("&Copy original %1 to the current project directory").arg(shownFile));
    useButton_->setText(QStringLiteral("&Use the original %1 from %2")
                            .arg(shownFile, QString::fromStdString(platform::literalLabel(folder_))));
    // Copy is checked from the start, which matches copy_'s initial 1.
    copyButton_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(copyButton_);
    layout->addWidget(useButton_);
    layout->addWidget(buttons);
}

void CAddFileQuestionDlg::accept()
{
    // This is read only on OK; a cancelled dialog leaves copy_ as it was.
    copy_ = copyButton_->isChecked() ? 1 : 0;
    QDialog::accept();
}

} // namespace ide
