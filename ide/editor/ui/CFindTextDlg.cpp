#include "ide/editor/ui/CFindTextDlg.h"

#include "ide/editor/ui/CTextView.h"
#include "ide/editor/ui/TextSearch.h"
#include "ide/editor/ui/TextViewStrings.h"
#include "ide/settings/COptions.h"
#include "platform/MessageBox.h"
#include "platform/ui/WholeValueEdit.h"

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

CFindTextDlg::CFindTextDlg(CTextView* view) : QDialog(view), m_pBuddy(view)
{
    RegisterTextViewStrings();
    setWindowTitle(QStringLiteral("Find"));
    m_pText = new QComboBox(this);
    m_pText->setEditable(true);
    platform::takeValuesOfAnyLength(m_pText->lineEdit());
    m_pText->setObjectName(QStringLiteral("FindWhat"));
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(m_pText);
    m_pWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_pUp = new QRadioButton(QStringLiteral("&Up"), direction);
    m_pDown = new QRadioButton(QStringLiteral("&Down"), direction);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_pUp);
    dirLayout->addWidget(m_pDown);
    m_pFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_pFindNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pText, 0, 1, 1, 2);
    grid->addWidget(m_pFindNext, 0, 3);
    grid->addWidget(m_pWholeWord, 1, 0, 1, 2);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(m_pMatchCase, 2, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);

    connect(m_pText, &QComboBox::editTextChanged, this, [this] { UpdateFindNext(); });
    connect(m_pText, &QComboBox::currentIndexChanged, this, [this] { UpdateFindNext(); });
    connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFindTextDlg::Load()
{
    COptions* options = m_pBuddy->GetOptions();
    std::vector<std::string> history;
    if (options) {
        m_bMatchCase = options->MatchCase;
        m_bWholeWord = options->WholeWord;
        m_nDirection = options->searchForward ? 1 : 0;
        options->GetFindHistory(history);
    }
    m_pText->clear();
    for (const std::string& entry : history)
        m_pText->addItem(QString::fromStdString(entry));
    if (m_sText.empty() && !history.empty())
        m_sText = history.front();
    m_pText->setEditText(QString::fromStdString(m_sText));
    m_pMatchCase->setChecked(m_bMatchCase);
    m_pWholeWord->setChecked(m_bWholeWord);
    (m_nDirection == 0 ? m_pUp : m_pDown)->setChecked(true);
    UpdateFindNext();
    m_pText->setFocus();
}

void CFindTextDlg::ReadControls()
{
    m_sText = m_pText->currentText().toStdString();
    m_bMatchCase = m_pMatchCase->isChecked();
    m_bWholeWord = m_pWholeWord->isChecked();
    m_nDirection = m_pUp->isChecked() ? 0 : 1;
}

void CFindTextDlg::UpdateFindNext()
{
    m_pFindNext->setEnabled(!m_pText->currentText().isEmpty());
}

int CFindTextDlg::exec()
{
    Load();
    return QDialog::exec();
}

bool CFindTextDlg::OnFindNext()
{
    ReadControls();
    if (m_sText.empty())
        return false;
    unsigned flags = (m_bMatchCase ? FIND_MATCH_CASE : 0) | (m_bWholeWord ? FIND_WHOLE_WORD : 0) |
                     (m_nDirection == 0 ? FIND_DIRECTION_UP : 0);
    TextPoint found;
    if (!m_pBuddy->FindText(m_sText, m_ptCurrentPos, flags, true, found)) {
        platform::messageBox(CannotFindStringText(m_sText), QApplication::applicationName().toStdString(), platform::MB_OK);
        m_ptCurrentPos = {0, 0};
        return false;
    }
    m_pBuddy->SelectFoundText(found, static_cast<int>(m_sText.size()));
    if (COptions* options = m_pBuddy->GetOptions()) {
        options->MatchCase = m_bMatchCase;
        options->WholeWord = m_bWholeWord;
        options->searchForward = static_cast<unsigned char>(m_nDirection);
        options->AddFindHistory(m_sText);
    }
    accept();
    m_pBuddy->setFocus();
    return true;
}
