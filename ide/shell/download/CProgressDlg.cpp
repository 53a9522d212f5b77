/*
 * The loader's progress calls reach SetPos and StepIt, and each of these first lets pending events
 * through so that repaints and clicks are handled mid-download. The Cancel button's reject only
 * sets a flag, which CheckCancelButton hands over once and clears. Create and DestroyWindow pair
 * up around the parent window, which is disabled and then enabled again.
 */
#include "ide/shell/download/CProgressDlg.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

std::string ProgressPercentText(int position, int lower, int upper)
{
    // Example with range 0..100: position 150 gives 150 % 100 = 50%, 100 stays 100%, and 200 gives
    // 0%. An empty range gives 0 rather than dividing by zero.
    int percent = upper == lower ? 0 : (position - lower) * 100 / (upper - lower);
    if (percent != 100)
        percent %= 100;
    return std::to_string(percent) + "%";
}

CProgressDlg::CProgressDlg(unsigned captionId)
    : bar_(new QProgressBar(this)), percent_(new QLabel(QStringLiteral(" 0 %"), this))
{
    setObjectName(QStringLiteral("ProgressDlg"));
    const std::string caption = platform::loadString(captionId);
    // A fixed caption is used when the string table has no text for the id.
    setWindowTitle(QString::fromStdString(caption.empty() ? std::string("Downloading program") : caption));
    bar_->setObjectName(QStringLiteral("1003"));
    bar_->setTextVisible(false);
    percent_->setObjectName(QStringLiteral("1004"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProgressDlg::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(bar_, 1);
    row->addWidget(percent_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setModal(false);
    resize(360, sizeHint().height());
}

CProgressDlg::~CProgressDlg()
{
    // The parent is enabled again even when the dialog is destroyed while still shown.
    DestroyWindow();
}

bool CProgressDlg::Create(QWidget* parent)
{
    QWidget* top = parent ? parent->window() : nullptr;
    // Only a window that was enabled is disabled and remembered, so DestroyWindow never enables
    // one that something else had disabled.
    if (top && top->isEnabled()) {
        top->setEnabled(false);
        disabledParent_ = top;
    }
    bar_->setRange(lower_, upper_);
    position_ = lower_;
    bar_->setValue(lower_);
    QDialog::show();
    if (!isVisible()) {
        DestroyWindow();
        return false;
    }
    return true;
}

void CProgressDlg::DestroyWindow()
{
    // The QPointer is null if the parent was deleted meanwhile.
    if (disabledParent_)
        disabledParent_->setEnabled(true);
    disabledParent_.clear();
    hide();
}

void CProgressDlg::SetRange(int lower, int upper)
{
    lower_ = lower;
    upper_ = upper;
    bar_->setRange(lower, upper);
}

void CProgressDlg::pump()
{
    QCoreApplication::processEvents();
    platform::MessageQueue::current().processPending();
}

void CProgressDlg::show(int position)
{
    position_ = position;
    // The bar is clamped to the range, but position_ keeps the raw value, so GetPos and the
    // percentage see it unclamped.
    bar_->setValue(std::clamp(position, lower_, upper_));
    const QString text = PercentText();
    if (percent_->text() != text)
        percent_->setText(text);
}

QString CProgressDlg::PercentText() const
{
    return QString::fromStdString(ProgressPercentText(position_, lower_, upper_));
}

int CProgressDlg::SetPos(int position)
{
    pump();
    const int previous = position_;
    show(position);
    return previous;
}

int CProgressDlg::StepIt()
{
    pump();
    const int previous = position_;
    int next = position_ + step_;
    // Example: range 0..100, step 10, position 95: next is 105, which wraps to 0 + 5 = 5.
    if (next > upper_)
        next = lower_ + (next - upper_); // the bar wraps as the platform's does
    show(next);
    return previous;
}

bool CProgressDlg::CheckCancelButton()
{
    // Pumping first lets a pending Cancel click reach reject before the flag is read.
    pump();
    const bool cancel = cancel_;
    cancel_ = false;
    return cancel;
}

void CProgressDlg::reject()
{
    cancel_ = true;
}

} // namespace ide
