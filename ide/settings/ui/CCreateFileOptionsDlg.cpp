#include "ide/settings/ui/CCreateFileOptionsDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

CCreateFileOptionsDlg::CCreateFileOptionsDlg(QWidget* parent) : QDialog(parent), m_list(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Create new file"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_list);
    layout->addWidget(buttons);
}

void CCreateFileOptionsDlg::SetFileList(const std::vector<std::string>& files)
{
    m_files = files;
    for (QRadioButton* b : m_choices)
        delete b;
    m_choices.clear();
    for (const std::string& file : m_files) {
        const std::size_t dot = file.rfind('.');
        auto* choice = new QRadioButton(QString::fromStdString(dot == std::string::npos ? file : file.substr(0, dot)), this);
        m_list->addWidget(choice);
        m_choices.push_back(choice);
    }
}

void CCreateFileOptionsDlg::accept()
{
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i]->isChecked()) {
            m_chosen = m_files[i];
            QDialog::accept();
            return;
        }
    QApplication::beep();
}
