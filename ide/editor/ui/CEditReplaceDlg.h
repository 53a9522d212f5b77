// The Replace dialog of the editing view: find what, replace with, match case, whole word,
// and the scope (the selection the command was given, or the whole file). Find Next and
// Replace go one match at a time; Replace All replaces every match of the scope once, in one
// undo step, never inside what it has just put in, and never more than the scope holds.
#pragma once

#include "ide/editor/TextPoint.h"

#include <QDialog>

#include <string>

class CTextEditView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CEditReplaceDlg : public QDialog {
    Q_OBJECT
public:
    enum Scope { SCOPE_SELECTION = 0, SCOPE_WHOLE_FILE = 1 };

    explicit CEditReplaceDlg(CTextEditView* view);

    // Filled by the command before the dialog runs; the selection range is the view's
    // saved Replace selection, which follows the edits.
    bool m_bEnableScopeSelection = false;
    TextPoint m_ptCurrentPos; // the start point
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    std::string m_sText;
    std::string m_sNewText;
    int m_nScope = SCOPE_WHOLE_FILE;

    int exec() override;
    // The buttons.
    void OnFindNext();
    void OnReplace();
    // The number of replacements made.
    int OnReplaceAll();
    void OnCancel();
    // Cancel, Escape and the window's close all keep what was typed, for the next Replace.
    void reject() override;
    bool Found() const { return m_bFound; }
    TextPoint FoundAt() const { return m_ptFoundAt; }

    // The controls follow the fields (before a run) and the fields the controls.
    void Load();
    void ReadControls();

private:
    bool FindNextMatch(bool report);
    void UpdateButtons();

    CTextEditView* m_pBuddy;
    bool m_bFound = false;
    TextPoint m_ptFoundAt;
    QLineEdit* m_pText;
    QLineEdit* m_pNewText;
    QCheckBox* m_pMatchCase;
    QCheckBox* m_pWholeWord;
    QRadioButton* m_pSelection;
    QRadioButton* m_pWholeFile;
    QPushButton* m_pFindNext;
    QPushButton* m_pReplace;
    QPushButton* m_pReplaceAll;
};
