#include "ide/editor/ui/SourceViewHints.h"

#include "ide/editor/CodeHints.h"
#include "ide/editor/HintPlacement.h"
#include "ide/editor/HintWords.h"
#include "ide/editor/ui/CPopupList.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/editor/ui/CTooltipWnd.h"
#include "ide/settings/COptions.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

struct KeyPair {
    int qtKey;
    int virtualKey;
};

constexpr KeyPair kVirtualKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE},
};

// The virtual-key code of a Qt key the hint rules know, else 0.
int VirtualKeyOf(int qtKey)
{
    for (const KeyPair& pair : kVirtualKeys)
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    return 0;
}

} // namespace

SourceViewHints::SourceViewHints(CSourceView& view)
    : QObject(&view), m_view(view), m_pTooltip(new CTooltipWnd(view.viewport())),
      m_pList(new CPopupList(view.viewport()))
{
    m_pList->installEventFilter(this);
    connect(m_pList, &CPopupList::Chosen, &view,
            [&view](const QString& text) { view.OnCompletionChosen(text.toStdString()); });
}

void SourceViewHints::ApplyFont(const QFont& font)
{
    m_pTooltip->SetFont(font);
    m_pList->SetFont(font);
}

void SourceViewHints::OnCharTyped(const std::string& character)
{
    const COptions* options = m_view.GetOptions();
    if (!options || !options->ShowTooltips)
        return;
    if (character == "\x1b") {
        m_pTooltip->Hide();
        return;
    }
    const TextPoint caret = m_view.GetCursorPos();
    std::string word = WordBeforeCaret(m_view.GetLineChars(caret.y), caret.x);
    if (word.empty())
        return;
    const QPoint at = m_view.TextToClient(caret);
    const int lineHeight = m_view.GetLineHeight();

    std::string hint;
    if (m_view.GetCompletionHint(word, hint))
        m_pTooltip->Show(at.x(), HintTop(at.y(), lineHeight), hint);
    else
        m_pTooltip->Hide();

    m_view.GetCompletionList(word, m_pList->GetEntries());
    if (!m_pList->GetEntries().empty())
        m_pList->ShowAt(at.x(), ListTop(at.y(), lineHeight, m_view.viewport()->height()));
    else
        m_pList->Hide();
}

bool SourceViewHints::PreTranslateKey(int qtKey)
{
    return PreTranslate(qtKey, false);
}

bool SourceViewHints::PreTranslate(int qtKey, bool inList)
{
    const CompletionDialect dialect = m_view.GetHintDialect();
    const int key = VirtualKeyOf(qtKey);
    if (IsHintCloseKey(dialect, key))
        m_pTooltip->Hide();
    if (!inList && (key == VK_UP || key == VK_DOWN) && m_pList->isVisible()) {
        m_pList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (IsListCloseKey(dialect, key) && m_pList->isVisible()) {
        m_pList->Hide();
        // In the list the key has done its work; in the view it goes on to move or delete.
        return inList;
    }
    return false;
}

void SourceViewHints::OnKillFocus()
{
    m_pTooltip->Hide();
    if (QApplication::focusWidget() != m_pList)
        m_pList->Hide();
}

void SourceViewHints::HideAll()
{
    m_pTooltip->Hide();
    m_pList->Hide();
}

bool SourceViewHints::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pList && e->type() == QEvent::KeyPress)
        return PreTranslate(static_cast<QKeyEvent*>(e)->key(), true);
    return QObject::eventFilter(watched, e);
}
