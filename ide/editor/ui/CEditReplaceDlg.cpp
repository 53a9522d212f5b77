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

CEditReplaceDlg::CEditReplaceDlg(CTextEditView* view) : QDialog(view), m_pBuddy(view)
{
    setWindowTitle(QStringLiteral("Replace"));
    m_pText = new QLineEdit(this);
    m_pText->setObjectName(QStringLiteral("FindWhat"));
    m_pNewText = new QLineEdit(this);
    m_pNewText->setObjectName(QStringLiteral("ReplaceWith"));
    for (QLineEdit* edit : {m_pText, m_pNewText})
        platform::takeValuesOfAnyLength(edit);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(m_pText);
    auto* newLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    newLabel->setBuddy(m_pNewText);
    m_pWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    auto* scope = new QGroupBox(QStringLiteral("Replace in"), this);
    m_pSelection = new QRadioButton(QStringLiteral("&Selection"), scope);
    m_pWholeFile = new QRadioButton(QStringLiteral("Wh&ole file"), scope);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(m_pSelection);
    scopeLayout->addWidget(m_pWholeFile);
    m_pFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_pFindNext->setDefault(true);
    m_pReplace = new QPushButton(QStringLiteral("&Replace"), this);
    m_pReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_pText, 0, 1);
    grid->addWidget(m_pFindNext, 0, 2);
    grid->addWidget(newLabel, 1, 0);
    grid->addWidget(m_pNewText, 1, 1);
    grid->addWidget(m_pReplace, 1, 2);
    grid->addWidget(m_pWholeWord, 2, 0, 1, 2);
    grid->addWidget(m_pReplaceAll, 2, 2);
    grid->addWidget(m_pMatchCase, 3, 0, 1, 2);
    grid->addWidget(cancel, 3, 2);
    grid->addWidget(scope, 4, 0, 1, 2);

    connect(m_pText, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_pReplace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_pReplaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CEditReplaceDlg::Load()
{
    m_pText->setText(QString::fromStdString(m_sText));
    m_pNewText->setText(QString::fromStdString(m_sNewText));
    m_pMatchCase->setChecked(m_bMatchCase);
    m_pWholeWord->setChecked(m_bWholeWord);
    m_pSelection->setEnabled(m_bEnableScopeSelection);
    if (!m_bEnableScopeSelection)
        m_nScope = SCOPE_WHOLE_FILE;
    (m_nScope == SCOPE_SELECTION ? m_pSelection : m_pWholeFile)->setChecked(true);
    m_bFound = false;
    UpdateButtons();
    m_pText->setFocus();
}

void CEditReplaceDlg::ReadControls()
{
    m_sText = m_pText->text().toStdString();
    m_sNewText = m_pNewText->text().toStdString();
    m_bMatchCase = m_pMatchCase->isChecked();
    m_bWholeWord = m_pWholeWord->isChecked();
    m_nScope = m_pSelection->isChecked() ? SCOPE_SELECTION : SCOPE_WHOLE_FILE;
}

void CEditReplaceDlg::UpdateButtons()
{
    const bool any = !m_pText->text().isEmpty();
    m_pFindNext->setEnabled(any);
    m_pReplace->setEnabled(any);
    m_pReplaceAll->setEnabled(any);
}

int CEditReplaceDlg::exec()
{
    Load();
    return QDialog::exec();
}

bool CEditReplaceDlg::FindNextMatch(bool report)
{
    const unsigned flags = (m_bMatchCase ? FIND_MATCH_CASE : 0) | (m_bWholeWord ? FIND_WHOLE_WORD : 0);
    TextPoint found;
    bool ok = false;
    const bool selection = m_nScope == SCOPE_SELECTION && m_pBuddy->HasSavedReplaceSelection();
    TextRange range = m_pBuddy->SavedReplaceSelection();
    if (!m_sText.empty()) {
        if (selection)
            ok = m_pBuddy->FindTextInRange(m_sText, m_ptFoundAt, range.start, range.end, flags, false, found);
        else
            ok = m_pBuddy->FindText(m_sText, m_ptFoundAt, flags, false, found);
    }
    if (!ok) {
        if (report)
            platform::messageBox(CannotFindStringText(m_sText), QApplication::applicationName().toStdString(),
                                 platform::MB_OK);
        m_ptFoundAt = selection ? range.start : TextPoint{0, 0};
        return false;
    }
    m_ptFoundAt = found;
    m_pBuddy->SelectFoundText(found, static_cast<int>(m_sText.size()));
    return true;
}

void CEditReplaceDlg::OnFindNext()
{
    ReadControls();
    if (!m_bFound)
        m_ptFoundAt = m_ptCurrentPos;
    else
        ++m_ptFoundAt.x; // overlapping matches are found too
    m_bFound = FindNextMatch(true);
}

void CEditReplaceDlg::OnReplace()
{
    ReadControls();
    if (!m_bFound) {
        OnFindNext();
        return;
    }
    m_pBuddy->ReplaceSelection(m_sNewText);
    m_ptFoundAt.x += static_cast<int>(m_sNewText.size());
    m_bFound = FindNextMatch(true);
}

int CEditReplaceDlg::OnReplaceAll()
{
    ReadControls();
    if (m_sText.empty())
        return 0; // nothing to look for: refused
    const bool selection = m_nScope == SCOPE_SELECTION && m_pBuddy->HasSavedReplaceSelection();
    // One pass over the scope from its start: each search goes on after the text just put
    // in, so it is never searched again and the pass ends at the scope's end.
    m_ptFoundAt = selection ? m_pBuddy->SavedReplaceSelection().start : TextPoint{0, 0};
    CTextBuffer* buffer = m_pBuddy->GetBuffer();
    int count = 0;
    if (buffer)
        buffer->StartUndoGroup(false);
    m_pBuddy->HoldUpdates(true); // one repaint after all the rounds
    while (FindNextMatch(false)) {
        if (!m_pBuddy->ReplaceSelection(m_sNewText))
            break;
        ++count;
        m_ptFoundAt.x += static_cast<int>(m_sNewText.size());
    }
    m_pBuddy->HoldUpdates(false);
    if (buffer)
        buffer->CloseUndoGroup(m_pBuddy);
    m_bFound = false;
    if (count == 0)
        platform::messageBox(CannotFindStringText(m_sText), QApplication::applicationName().toStdString(), platform::MB_OK);
    return count;
}

void CEditReplaceDlg::OnCancel()
{
    reject();
    m_pBuddy->setFocus();
}

void CEditReplaceDlg::reject()
{
    ReadControls();
    QDialog::reject();
}
