#include "ide/settings/ui/CCreateFileOptionsDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBarRoom = 160; // pixels for the icon and the buttons of a title bar

} // namespace

CCreateFileOptionsDlg::CCreateFileOptionsDlg(QWidget* parent) : QDialog(parent), m_list(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Create new file"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_list);
    layout->addWidget(buttons);
    // Short choices ("main") make a narrow window, whose caption the window manager cuts: the
    // window is as wide as its caption in a bold title font, with room for the title bar's
    // icon and buttons.
    QFont title = font();
    title.setBold(true);
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) * 3 / 2 + kTitleBarRoom);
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
