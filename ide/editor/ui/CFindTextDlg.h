// The Find dialog of the text view: a search text with the settings store's history, match
// case, whole word and the direction. Find Next searches the whole text from the start
// point with wrapping and selects the match; a text that does not occur is reported and the
// next try starts at the top.
#pragma once

#include "ide/editor/TextPoint.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace ide {

class CTextView;

class CFindTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindTextDlg(CTextView* view);

    // Filled by the command before the dialog runs.
    TextPoint ptCurrentPos;
    int nDirection = 1; // 0 up, 1 down
    bool bMatchCase = false;
    std::string sText;
    bool bWholeWord = false;

    int exec() override;
    // Find Next (the dialog's OK): true when a match was selected and the dialog closed.
    bool OnFindNext();

    QComboBox* TextBox() const { return pText_; }
    QPushButton* FindNextButton() const { return pFindNext_; }

    // The controls from the fields and the settings store (as the dialog opens).
    void Load();

private:
    void ReadControls();
    void UpdateFindNext();

    CTextView* pBuddy_;
    QComboBox* pText_;
    QCheckBox* pMatchCase_;
    QCheckBox* pWholeWord_;
    QRadioButton* pUp_;
    QRadioButton* pDown_;
    QPushButton* pFindNext_;
};

} // namespace ide
