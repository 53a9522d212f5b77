// The editing view: the text view plus typing in insert and overwrite mode, automatic
// indentation after a typed line break, Tab and Shift+Tab on lines and blocks, Delete and
// Backspace, Cut and Paste, Undo and Redo with their menu texts, the Replace dialog, and
// dragging text within and between views. Every change goes through the buffer's recording
// edits, so each user action is one undo group with a described action.
#pragma once

#include "ide/editor/ui/CTextView.h"

#include <functional>
#include <memory>
#include <string>

class QMimeData;

namespace ide {

class CEditDropTargetImpl;

class CTextEditView : public CTextView {
    Q_OBJECT
public:
    explicit CTextEditView(QWidget* parent = nullptr);
    ~CTextEditView() override;

    void ResetView() override;
    Qt::DropActions GetDropEffect() const override;
    void OnDropSource(Qt::DropAction effect) override;
    void OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line) override;
    // Auto-indent after a typed line break (the buffer calls it when a group closes).
    void OnEditAction(int action, const std::string& text) override;
    // A buffer that is there and not read-only.
    virtual bool CanEdit() const;

    // The ordered selection deleted (caret at its start): false without a selection.
    bool DeleteSelection();
    // The selection replaced by the text, which becomes the selection: false without one.
    bool ReplaceSelection(const std::string& text);

    bool GetOverwriteMode() const { return bOvrMode_; }
    void SetOverwriteMode(bool on);
    bool GetAutoIndent() const { return bAutoIndent_; }
    void SetAutoIndent(bool on) { bAutoIndent_ = on; }

    // Typing one character (a key's text, or 13 for Enter), as the keyboard does; the
    // text of one character may be several bytes (UTF-8).
    virtual void OnChar(const std::string& character);

    // Drag and drop.
    void ShowDropMarker(QPoint point);
    void HideDropMarker();
    bool IsDropMarkerShown() const { return bDropPosVisible_; }
    TextPoint GetDropPos() const { return ptDropPos_; }
    void DragScroll(QPoint point);
    // Inserts the offered plain text at the point; false when nothing was inserted (a drop
    // of this view's own dragged text inside its selection).
    bool InsertDroppedText(const QMimeData* data, QPoint point);
    // A middle click at the client point: the desktop's primary selection (where it has one)
    // goes in there as one undo step, the caret after it, whatever the view has selected.
    void PastePrimarySelection(QPoint point);

    // The Replace dialog's saved selection while it runs (it follows the edits).
    bool HasSavedReplaceSelection() const { return bSelectionPushed_; }
    TextRange SavedReplaceSelection() const { return {ptSavedSelStart_, ptSavedSelEnd_}; }
    void SaveReplaceSelection(TextRange range);
    void DropSavedReplaceSelection() { bSelectionPushed_ = false; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // The commands, also reachable through their ids.
    void OnEditDelete();
    void OnEditDeleteBack();
    void OnEditTab();
    void OnEditUntab();
    void OnEditSwitchOvrmode();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    void OnEditRedo();
    void OnEditReplace();

private:
    void RegisterEditCommands();
    // The block of lines a Tab or Shift+Tab with a selection over several lines works on:
    // false when the selection does not span lines.
    bool SelectedBlockLines(int& first, int& last) const;
    // The block's lines selected whole, the caret at the end.
    void SelectBlock(int first, int last);
    // Edits each line of the block in one undo step and selects the block again.
    void EditBlockLines(int first, int last, const std::function<void(CTextBuffer& buffer, int line)>& edit);
    void SetCaretAfterEdit(TextPoint pt);
    void InsertAtCaret(const std::string& text, int action);

    bool bOvrMode_ = false;
    bool bDropPosVisible_ = false;
    TextPoint ptSavedCaretPos_;
    TextPoint ptDropPos_;
    bool bSelectionPushed_ = false;
    TextPoint ptSavedSelStart_;
    TextPoint ptSavedSelEnd_;
    bool bAutoIndent_ = true;
    Qt::MouseButtons heldButtons_; // pressed on this view: typing waits for their release
    std::unique_ptr<CEditDropTargetImpl> pDropTarget_;
};

} // namespace ide
