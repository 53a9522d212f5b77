/*
 * Builds the "Open As" question for a HEX file: an icon and a prompt above two buttons. Either
 * button records its answer through Choose and accepts the dialog, so exec() returns Accepted for
 * both answers and the caller tells them apart by OpenAsDisassembly().
 */
#include "ide/shell/documents/COpenHexAsDisassmDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ide {

COpenHexAsDisassmDlg::COpenHexAsDisassmDlg(QWidget* parent)
    : QDialog(parent), textButton_(new QPushButton(QStringLiteral("Open As &Text"), this)),
      disassemblyButton_(new QPushButton(QStringLiteral("Open As &Disassembly"), this))
{
    setWindowTitle(QStringLiteral("Open As"));
    setWindowIcon(QApplication::windowIcon());
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("You are opening a HEX file. Please select one of the options below:"), this);
    text->setWordWrap(true);
    // Text is the default button, so Enter opens the file as text; a dialog closed any other way
    // is rejected with openAsDisassembly_ still false.
    textButton_->setDefault(true);
    textButton_->setAutoDefault(true);
    connect(textButton_, &QPushButton::clicked, this, [this] { Choose(false); });
    connect(disassemblyButton_, &QPushButton::clicked, this, [this] { Choose(true); });
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(textButton_);
    buttons->addWidget(disassemblyButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void COpenHexAsDisassmDlg::Choose(bool disassembly)
{
    openAsDisassembly_ = disassembly;
    accept();
}

} // namespace ide
