// Drives the code hints of one source view: after each typed character, the hint for the
// word before the caret in the tool-tip window and the words that may follow it in the
// follow-up list; the keys that close them or move into the list; both hidden when the view
// loses the focus or is clicked. The tables behind it are in ide/editor/CodeHints.h.
#pragma once

#include <QObject>

#include <string>

class QFont;

namespace ide {

class CPopupList;
class CSourceView;
class CTooltipWnd;

class SourceViewHints : public QObject {
    Q_OBJECT
public:
    // Makes the two hidden windows in the view's client area.
    explicit SourceViewHints(CSourceView& view);

    CTooltipWnd* GetTooltip() const { return pTooltip_; }
    CPopupList* GetList() const { return pList_; }
    void ApplyFont(const QFont& font);

    // After the view typed a character (Escape comes as "\x1b"); only while the option
    // "ShowTooltips" is on. Escape hides the hint; otherwise the hint and the follow-up list
    // of the word before the caret are shown at the caret, or hidden when it has none; a
    // place with no word changes nothing.
    void OnCharTyped(const std::string& character);
    // A key for the view, before the view handles it: true when it was used up (Up or Down
    // while the list shows move the focus into the list).
    bool PreTranslateKey(int qtKey);
    // The view lost the focus: the hint hides, and the list too unless it took the focus.
    void OnKillFocus();
    void HideAll();

protected:
    // Keys typed in the list go through the view's key rules first.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool PreTranslate(int qtKey, bool inList);

    CSourceView& view_;
    CTooltipWnd* pTooltip_;
    CPopupList* pList_;
};

} // namespace ide
