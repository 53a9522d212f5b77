// The Find dialog of the text view: a search text with the settings store's history, match
// case, whole word and the direction. Find Next searches the whole text from the start
// point with wrapping and selects the match; a text that does not occur is reported and the
// next try starts at the top.
#pragma once

#include "ide/editor/TextPoint.h"

#include <QDialog>

#include <string>

class CTextView;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class CFindTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindTextDlg(CTextView* view);

    // Filled by the command before the dialog runs.
    TextPoint m_ptCurrentPos;
    int m_nDirection = 1; // 0 up, 1 down
    bool m_bMatchCase = false;
    std::string m_sText;
    bool m_bWholeWord = false;

    int exec() override;
    // Find Next (the dialog's OK): true when a match was selected and the dialog closed.
    bool OnFindNext();

    QComboBox* TextBox() const { return m_pText; }
    QPushButton* FindNextButton() const { return m_pFindNext; }

    // The controls from the fields and the settings store (as the dialog opens).
    void Load();

private:
    void ReadControls();
    void UpdateFindNext();

    CTextView* m_pBuddy;
    QComboBox* m_pText;
    QCheckBox* m_pMatchCase;
    QCheckBox* m_pWholeWord;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pFindNext;
};
