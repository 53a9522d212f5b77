/*
 * Owns a view's tooltip and follow-up list and keeps them in step with typing and keys. Typed
 * characters update both windows from the word before the caret. Keys reach PreTranslate from the
 * view, or through the event filter when the list has the focus, and the flag inList tells the two
 * paths apart. That flag decides whether a close key is used up.
 */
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

namespace ide {

namespace {

struct KeyPair {
    int qtKey;
    int virtualKey;
};

// Return and Enter both map to VK_RETURN. A key not listed maps to 0, which the hint rules receive
// as it is.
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

// Parented to the view as a QObject, so it is destroyed with the view. Both windows are children
// of the viewport, so their coordinates are viewport client coordinates.
SourceViewHints::SourceViewHints(CSourceView& view)
    : QObject(&view), view_(view), pTooltip_(new CTooltipWnd(view.viewport())),
      pList_(new CPopupList(view.viewport()))
{
    // Routes the list's key presses through eventFilter.
    pList_->installEventFilter(this);
    connect(pList_, &CPopupList::Chosen, &view,
            [&view](const QString& text) { view.OnCompletionChosen(text.toStdString()); });
}

void SourceViewHints::ApplyFont(const QFont& font)
{
    pTooltip_->SetFont(font);
    pList_->SetFont(font);
}

void SourceViewHints::OnCharTyped(const std::string& character)
{
    const COptions* options = view_.GetOptions();
    // A view without options shows no hints at all.
    if (!options || !options->ShowTooltips)
        return;
    if (character == "\x1b") {
        pTooltip_->Hide();
        return;
    }
    const TextPoint caret = view_.GetCursorPos();
    std::string word = WordBeforeCaret(view_.GetLineChars(caret.y), caret.x);
    // Returns before any hiding, so a hint already shown stays up.
    if (word.empty())
        return;
    const QPoint at = view_.TextToClient(caret);
    const int lineHeight = view_.GetLineHeight();

    std::string hint;
    if (view_.GetCompletionHint(word, hint))
        pTooltip_->Show(at.x(), HintTop(at.y(), lineHeight), hint);
    else
        pTooltip_->Hide();

    // The view fills the list's own entry vector in place. Whether the list shows then depends
    // only on whether that vector ended up empty.
    view_.GetCompletionList(word, pList_->GetEntries());
    if (!pList_->GetEntries().empty())
        pList_->ShowAt(at.x(), ListTop(at.y(), lineHeight, view_.viewport()->height()));
    else
        pList_->Hide();
}

bool SourceViewHints::PreTranslateKey(int qtKey)
{
    return PreTranslate(qtKey, false);
}

bool SourceViewHints::PreTranslate(int qtKey, bool inList)
{
    const CompletionDialect dialect = view_.GetHintDialect();
    const int key = VirtualKeyOf(qtKey);
    if (IsHintCloseKey(dialect, key))
        pTooltip_->Hide();
    // Only keys coming from the view move the focus into the list; inside the list, Up and Down
    // move within it.
    if (!inList && (key == VK_UP || key == VK_DOWN) && pList_->isVisible()) {
        pList_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (IsListCloseKey(dialect, key) && pList_->isVisible()) {
        pList_->Hide();
        // In the list the key has done its work; in the view it goes on to move or delete.
        return inList;
    }
    return false;
}

void SourceViewHints::OnKillFocus()
{
    pTooltip_->Hide();
    // The list stays up when the focus went into it, as after Up or Down moved the focus there.
    if (QApplication::focusWidget() != pList_)
        pList_->Hide();
}

void SourceViewHints::HideAll()
{
    pTooltip_->Hide();
    pList_->Hide();
}

bool SourceViewHints::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == pList_ && e->type() == QEvent::KeyPress)
        return PreTranslate(static_cast<QKeyEvent*>(e)->key(), true);
    // Events other than the list's key presses go on unchanged.
    return QObject::eventFilter(watched, e);
}

} // namespace ide
