// The modeless progress dialog of a download: a bar from lower to upper, the percentage
// beside it and Cancel, which only raises a flag that the loader's next progress call reads.
// While it is shown its top-level parent is disabled.
#pragma once

#include <QDialog>
#include <QPointer>

#include <string>

class QLabel;
class QProgressBar;

namespace ide {

// The percentage text of a position: (position - lower) * 100 / (upper - lower) with "%";
// 100 stays 100, other values are taken modulo 100.
std::string ProgressPercentText(int position, int lower, int upper);

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned kDefaultCaption = 161;

    explicit CProgressDlg(unsigned captionId = kDefaultCaption);
    ~CProgressDlg() override;

    // Disables the parent's top-level window (remembering whether it did) and shows the
    // dialog modeless; false, with the parent enabled again, when it could not be shown.
    bool Create(QWidget* parent);
    // Re-enables the parent it disabled and closes the window.
    void DestroyWindow();

    void SetRange(int lower, int upper);
    void SetStep(int step) { step_ = step; }
    // Let pending events through, then move the bar; SetPos returns the previous position.
    int SetPos(int position);
    int StepIt();
    int GetPos() const { return position_; }
    // Lets pending events through and returns the cancel flag, clearing it.
    bool CheckCancelButton();
    QString PercentText() const;

    void reject() override; // Cancel (and Escape) only raise the flag

private:
    void pump();
    void show(int position);

    int lower_ = 0, upper_ = 100, step_ = 1;
    int position_ = 0;
    bool cancel_ = false;
    QPointer<QWidget> disabledParent_;
    QProgressBar* bar_;
    QLabel* percent_;
};

} // namespace ide
