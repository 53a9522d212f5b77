// The Replace dialog of the editing view: find what, replace with, match case, whole word,
// and the scope (the selection the command was given, or the whole file). Find Next and
// Replace go one match at a time; Replace All replaces every match of the scope once, in one
// undo step, never inside what it has just put in, and never more than the scope holds.
#pragma once

#include "ide/editor/TextPoint.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ide {

class CTextEditView;

class CEditReplaceDlg : public QDialog {
    Q_OBJECT
public:
    enum Scope { SCOPE_SELECTION = 0, SCOPE_WHOLE_FILE = 1 };

    explicit CEditReplaceDlg(CTextEditView* view);

    // Filled by the command before the dialog runs; the selection range is the view's
    // saved Replace selection, which follows the edits.
    bool bEnableScopeSelection = false;
    TextPoint ptCurrentPos; // the start point
    bool bMatchCase = false;
    bool bWholeWord = false;
    std::string sText;
    std::string sNewText;
    int nScope = SCOPE_WHOLE_FILE;

    int exec() override;
    // The buttons.
    void OnFindNext();
    void OnReplace();
    // The number of replacements made.
    int OnReplaceAll();
    void OnCancel();
    // Cancel, Escape and the window's close all keep what was typed, for the next Replace.
    void reject() override;
    bool Found() const { return bFound_; }
    TextPoint FoundAt() const { return ptFoundAt_; }

    // The controls follow the fields (before a run) and the fields the controls.
    void Load();
    void ReadControls();

private:
    bool FindNextMatch(bool report);
    void UpdateButtons();

    CTextEditView* pBuddy_;
    bool bFound_ = false;
    TextPoint ptFoundAt_;
    QLineEdit* pText_;
    QLineEdit* pNewText_;
    QCheckBox* pMatchCase_;
    QCheckBox* pWholeWord_;
    QRadioButton* pSelection_;
    QRadioButton* pWholeFile_;
    QPushButton* pFindNext_;
    QPushButton* pReplace_;
    QPushButton* pReplaceAll_;
};

} // namespace ide
