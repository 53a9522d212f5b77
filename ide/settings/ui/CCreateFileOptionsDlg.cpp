#include "ide/settings/ui/CCreateFileOptionsDlg.h"

#include "platform/StringHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ide {

namespace {

constexpr int kTitleBarRoom = 160; // pixels for the icon and the buttons of a title bar

} // namespace

CCreateFileOptionsDlg::CCreateFileOptionsDlg(QWidget* parent) : QDialog(parent), list_(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Create new file"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(list_);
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
    files_ = files;
    for (QRadioButton* b : choices_)
        delete b;
    choices_.clear();
    // Each template's name as it stands, with a letter of its own.
    std::string letters;
    for (const std::string& file : files_) {
        const std::size_t dot = file.rfind('.');
        const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
        auto* choice = new QRadioButton(QString::fromStdString(platform::labelWithFreeLetter(name, letters)), this);
        list_->addWidget(choice);
        choices_.push_back(choice);
    }
    // The first template is chosen until the user picks another, so OK always makes a file.
    if (!choices_.empty()) {
        choices_.front()->setChecked(true);
        choices_.front()->setFocus();
    }
}

void CCreateFileOptionsDlg::accept()
{
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_[i]->isChecked()) {
            chosen_ = files_[i];
            QDialog::accept();
            return;
        }
    QApplication::beep();
}

} // namespace ide
