/*
 * Runs the Find dialog for a text view. Load fills the controls from the view's options (case,
 * whole word, direction and history) and from the public fields. Find Next reads the controls
 * back, searches from ptCurrentPos and selects the match. On success it also stores the settings
 * and the text in the options and closes the dialog.
 */
#include "ide/editor/ui/CFindTextDlg.h"

#include "ide/editor/ui/CTextView.h"
#include "ide/editor/ui/TextSearch.h"
#include "ide/editor/ui/TextViewStrings.h"
#include "ide/settings/COptions.h"
#include "platform/MessageBox.h"
#include "platform/ui/TypedTextCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ide {

CFindTextDlg::CFindTextDlg(CTextView* view) : QDialog(view), pBuddy_(view)
{
    RegisterTextViewStrings();
    setWindowTitle(QStringLiteral("Find"));
    pText_ = new QComboBox(this);
    platform::makeTypedTextCombo(pText_);
    pText_->setObjectName(QStringLiteral("FindWhat"));
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(pText_);
    pWholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    pMatchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    pUp_ = new QRadioButton(QStringLiteral("&Up"), direction);
    pDown_ = new QRadioButton(QStringLiteral("&Down"), direction);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(pUp_);
    dirLayout->addWidget(pDown_);
    pFindNext_ = new QPushButton(QStringLiteral("&Find Next"), this);
    pFindNext_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(pText_, 0, 1, 1, 2);
    grid->addWidget(pFindNext_, 0, 3);
    grid->addWidget(pWholeWord_, 1, 0, 1, 2);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(pMatchCase_, 2, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);

    connect(pText_, &QComboBox::editTextChanged, this, [this] { UpdateFindNext(); });
    connect(pText_, &QComboBox::currentIndexChanged, this, [this] { UpdateFindNext(); });
    connect(pFindNext_, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFindTextDlg::Load()
{
    COptions* options = pBuddy_->GetOptions();
    std::vector<std::string> history;
    // Without options the fields keep their values and the history is empty.
    if (options) {
        bMatchCase = options->MatchCase;
        bWholeWord = options->WholeWord;
        // A true searchForward becomes nDirection 1 (Down), and false becomes 0 (Up), matching the
        // radio buttons below.
        nDirection = options->searchForward ? 1 : 0;
        options->GetFindHistory(history);
    }
    pText_->clear();
    for (const std::string& entry : history)
        pText_->addItem(QString::fromStdString(entry));
    // When no text was given, the first history entry is proposed.
    if (sText.empty() && !history.empty())
        sText = history.front();
    pText_->setEditText(QString::fromStdString(sText));
    pMatchCase_->setChecked(bMatchCase);
    pWholeWord_->setChecked(bWholeWord);
    (nDirection == 0 ? pUp_ : pDown_)->setChecked(true);
    UpdateFindNext();
    pText_->setFocus();
}

void CFindTextDlg::ReadControls()
{
    // currentText is the combo's edit text, so typed text counts as well as a chosen history item.
    sText = pText_->currentText().toStdString();
    bMatchCase = pMatchCase_->isChecked();
    bWholeWord = pWholeWord_->isChecked();
    nDirection = pUp_->isChecked() ? 0 : 1;
}

void CFindTextDlg::UpdateFindNext()
{
    pFindNext_->setEnabled(!pText_->currentText().isEmpty());
}

int CFindTextDlg::exec()
{
    Load();
    return QDialog::exec();
}

bool CFindTextDlg::OnFindNext()
{
    ReadControls();
    if (sText.empty())
        return false;
    // nDirection 0 (Up) adds FIND_DIRECTION_UP; searching down needs no flag.
    unsigned flags = (bMatchCase ? FIND_MATCH_CASE : 0) | (bWholeWord ? FIND_WHOLE_WORD : 0) |
                     (nDirection == 0 ? FIND_DIRECTION_UP : 0);
    TextPoint found;
    if (!pBuddy_->FindText(sText, ptCurrentPos, flags, true, found)) {
        platform::messageBox(CannotFindStringText(sText), QApplication::applicationName().toStdString(), platform::MB_OK);
        // After a miss the start goes back to the top of the text, so the next search begins
        // there, and the dialog stays open.
        ptCurrentPos = {0, 0};
        return false;
    }
    pBuddy_->SelectFoundText(found, static_cast<int>(sText.size()));
    // Settings and history are saved only after a successful find; a miss leaves the options
    // untouched.
    if (COptions* options = pBuddy_->GetOptions()) {
        options->MatchCase = bMatchCase;
        options->WholeWord = bWholeWord;
        // nDirection is 0 or 1 here, so searchForward becomes 0 for Up and 1 for Down.
        options->searchForward = static_cast<unsigned char>(nDirection);
        options->AddFindHistory(sText);
    }
    // The dialog closes on the first match, and focus goes back to the view that shows the
    // selection.
    accept();
    pBuddy_->setFocus();
    return true;
}

} // namespace ide
