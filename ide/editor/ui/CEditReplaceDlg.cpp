/*
 * Runs the Replace dialog against its editing view. exec loads the public fields into the
 * controls, and every button first reads the controls back. ptFoundAt_ and bFound_ carry the
 * search position and match state between clicks. Find Next and Replace search from that position
 * and select the match in the view. Replace All walks the scope once inside one undo group, with
 * repaints held.
 */
#include "ide/editor/ui/CEditReplaceDlg.h"

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/editor/ui/TextSearch.h"
#include "ide/editor/ui/TextViewStrings.h"
#include "platform/MessageBox.h"
#include "platform/ui/WholeValueEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ide {

CEditReplaceDlg::CEditReplaceDlg(CTextEditView* view) : QDialog(view), pBuddy_(view)
{
    setWindowTitle(QStringLiteral("Replace"));
    pText_ = new QLineEdit(this);
    pText_->setObjectName(QStringLiteral("FindWhat"));
    pNewText_ = new QLineEdit(this);
    pNewText_->setObjectName(QStringLiteral("ReplaceWith"));
    for (QLineEdit* edit : {pText_, pNewText_})
        platform::takeValuesOfAnyLength(edit);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(pText_);
    auto* newLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    newLabel->setBuddy(pNewText_);
    pWholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    pMatchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    auto* scope = new QGroupBox(QStringLiteral("Replace in"), this);
    pSelection_ = new QRadioButton(QStringLiteral("&Selection"), scope);
    pWholeFile_ = new QRadioButton(QStringLiteral("Wh&ole file"), scope);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(pSelection_);
    scopeLayout->addWidget(pWholeFile_);
    pFindNext_ = new QPushButton(QStringLiteral("&Find Next"), this);
    pFindNext_->setDefault(true);
    pReplace_ = new QPushButton(QStringLiteral("&Replace"), this);
    pReplaceAll_ = new QPushButton(QStringLiteral("Replace &All"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(pText_, 0, 1);
    grid->addWidget(pFindNext_, 0, 2);
    grid->addWidget(newLabel, 1, 0);
    grid->addWidget(pNewText_, 1, 1);
    grid->addWidget(pReplace_, 1, 2);
    grid->addWidget(pWholeWord_, 2, 0, 1, 2);
    grid->addWidget(pReplaceAll_, 2, 2);
    grid->addWidget(pMatchCase_, 3, 0, 1, 2);
    grid->addWidget(cancel, 3, 2);
    grid->addWidget(scope, 4, 0, 1, 2);

    connect(pText_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(pFindNext_, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(pReplace_, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(pReplaceAll_, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CEditReplaceDlg::Load()
{
    pText_->setText(QString::fromStdString(sText));
    pNewText_->setText(QString::fromStdString(sNewText));
    pMatchCase_->setChecked(bMatchCase);
    pWholeWord_->setChecked(bWholeWord);
    pSelection_->setEnabled(bEnableScopeSelection);
    if (!bEnableScopeSelection)
        nScope = SCOPE_WHOLE_FILE;
    (nScope == SCOPE_SELECTION ? pSelection_ : pWholeFile_)->setChecked(true);
    // Each run forgets the last match, so the first Find Next starts again from ptCurrentPos.
    bFound_ = false;
    UpdateButtons();
    pText_->setFocus();
}

void CEditReplaceDlg::ReadControls()
{
    sText = pText_->text().toStdString();
    sNewText = pNewText_->text().toStdString();
    bMatchCase = pMatchCase_->isChecked();
    bWholeWord = pWholeWord_->isChecked();
    nScope = pSelection_->isChecked() ? SCOPE_SELECTION : SCOPE_WHOLE_FILE;
}

void CEditReplaceDlg::UpdateButtons()
{
    // Only the find text enables the buttons; an empty replacement text is allowed.
    const bool any = !pText_->text().isEmpty();
    pFindNext_->setEnabled(any);
    pReplace_->setEnabled(any);
    pReplaceAll_->setEnabled(any);
}

int CEditReplaceDlg::exec()
{
    Load();
    return QDialog::exec();
}

bool CEditReplaceDlg::FindNextMatch(bool report)
{
    const unsigned flags = (bMatchCase ? FIND_MATCH_CASE : 0) | (bWholeWord ? FIND_WHOLE_WORD : 0);
    TextPoint found;
    bool ok = false;
    // The selection scope holds only while the view still has a saved Replace selection; otherwise
    // the whole file is searched.
    const bool selection = nScope == SCOPE_SELECTION && pBuddy_->HasSavedReplaceSelection();
    TextRange range = pBuddy_->SavedReplaceSelection();
    if (!sText.empty()) {
        if (selection)
            ok = pBuddy_->FindTextInRange(sText, ptFoundAt_, range.start, range.end, flags, false, found);
        else
            ok = pBuddy_->FindText(sText, ptFoundAt_, flags, false, found);
    }
    if (!ok) {
        if (report)
            platform::messageBox(CannotFindStringText(sText), QApplication::applicationName().toStdString(),
                                 platform::MB_OK);
        // After a miss the position is left at the scope's start, and FoundAt() reports it.
        ptFoundAt_ = selection ? range.start : TextPoint{0, 0};
        return false;
    }
    ptFoundAt_ = found;
    // Selecting the match is what lets Replace act on it through ReplaceSelection.
    pBuddy_->SelectFoundText(found, static_cast<int>(sText.size()));
    return true;
}

void CEditReplaceDlg::OnFindNext()
{
    ReadControls();
    // Without a current match the search begins at the start point; after one it begins one
    // character further. For example, in "aaa" a match of "aa" at x 0 is followed by a search from
    // x 1, which finds "aa" at x 1.
    if (!bFound_)
        ptFoundAt_ = ptCurrentPos;
    else
        ++ptFoundAt_.x; // overlapping matches are found too
    bFound_ = FindNextMatch(true);
}

void CEditReplaceDlg::OnReplace()
{
    ReadControls();
    // Without a current match the first click only finds one, and the next click replaces it.
    if (!bFound_) {
        OnFindNext();
        return;
    }
    pBuddy_->ReplaceSelection(sNewText);
    // Skips past the new text so the next search cannot match inside it. For example, replacing
    // "a" by "aa" at x 2 continues at x 4.
    ptFoundAt_.x += static_cast<int>(sNewText.size());
    bFound_ = FindNextMatch(true);
}

int CEditReplaceDlg::OnReplaceAll()
{
    ReadControls();
    // Returns before any undo group is opened, so nothing is recorded and no message is shown.
    if (sText.empty())
        return 0; // nothing to look for: refused
    const bool selection = nScope == SCOPE_SELECTION && pBuddy_->HasSavedReplaceSelection();
    // One pass over the scope from its start: each search goes on after the text just put
    // in, so it is never searched again and the pass ends at the scope's end.
    ptFoundAt_ = selection ? pBuddy_->SavedReplaceSelection().start : TextPoint{0, 0};
    CTextBuffer* buffer = pBuddy_->GetBuffer();
    int count = 0;
    if (buffer)
        buffer->StartUndoGroup(false);
    pBuddy_->HoldUpdates(true); // one repaint after all the rounds
    while (FindNextMatch(false)) {
        // A refused replacement ends the pass; count holds only the replacements made.
        if (!pBuddy_->ReplaceSelection(sNewText))
            break;
        ++count;
        ptFoundAt_.x += static_cast<int>(sNewText.size());
    }
    pBuddy_->HoldUpdates(false);
    if (buffer)
        buffer->CloseUndoGroup(pBuddy_);
    // Replace All leaves no current match, so a later Replace starts with a search.
    bFound_ = false;
    if (count == 0)
        platform::messageBox(CannotFindStringText(sText), QApplication::applicationName().toStdString(), platform::MB_OK);
    return count;
}

void CEditReplaceDlg::OnCancel()
{
    // reject stores the typed values before the dialog closes, and focus then returns to the
    // editor.
    reject();
    pBuddy_->setFocus();
}

void CEditReplaceDlg::reject()
{
    ReadControls();
    QDialog::reject();
}

} // namespace ide
