#include "ide/settings/ui/CAddFileQuestionDlg.h"

#include "ide/settings/PathHelpers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CAddFileQuestionDlg::CAddFileQuestionDlg(const std::string& filePath, QWidget* parent)
    : QDialog(parent), m_path(filePath), m_copyButton(new QRadioButton(this)), m_useButton(new QRadioButton(this))
{
    std::string name, extension;
    SplitPath(filePath, m_folder, name, extension);
    m_fileName = GetFileNameWithExt(filePath);
    setWindowTitle(QStringLiteral("Attention"));
    const QString file = QString::fromStdString(m_fileName);
    auto* text = new QLabel(
        QStringLiteral("You are trying to add %1 that is not in the current project directory.\nPlease select action:").arg(file),
        this);
    m_copyButton->setText(QStringLiteral("Copy original %1 to the current project directory").arg(file));
    m_useButton->setText(QStringLiteral("Use the original %1 from %2").arg(file, QString::fromStdString(m_folder)));
    m_copyButton->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_copyButton);
    layout->addWidget(m_useButton);
    layout->addWidget(buttons);
}

void CAddFileQuestionDlg::accept()
{
    m_copy = m_copyButton->isChecked() ? 1 : 0;
    QDialog::accept();
}
