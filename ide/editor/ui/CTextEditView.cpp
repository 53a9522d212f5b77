/*
 * Turns keys, input-method text, middle clicks, drops and command ids into edits of the view's
 * text buffer. Each editing path works out a range from the caret or selection, and opens an undo
 * group where one action makes several changes. It then deletes or inserts through the buffer with
 * an action code and puts the caret after the edit with SetCaretAfterEdit. The constructor
 * registers the command handlers that keyPressEvent reaches through ExecuteCommand, along with the
 * menu updates that name the undo and redo actions. ShowDropMarker, paintEvent and HideDropMarker
 * share the drop-marker fields, and the Replace dialog shares a saved selection that
 * OnBufferUpdate moves along with each edit.
 */
#include "ide/editor/ui/CTextEditView.h"

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/CUpdateContext.h"
#include "ide/editor/LineEnds.h"
#include "ide/editor/ui/CEditDropTargetImpl.h"
#include "ide/editor/ui/CEditReplaceDlg.h"
#include "ide/editor/ui/TextEditCommandIds.h"
#include "ide/editor/ui/TextEditStrings.h"
#include "ide/editor/ui/TextLayout.h"
#include "ide/editor/ui/TextViewKeys.h"
#include "ide/editor/ui/Utf8Chars.h"
#include "ide/editor/ui/WordBoundaries.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ReadableColours.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace ide {

namespace {

// Menu text for Undo or Redo: the default string when nothing can be taken back or done again,
// else the format string with its first "%s" replaced by the action's description. A format such
// as "Undo %s" with the description "Typing" gives "Undo Typing", and a format without "%s" comes
// back unchanged.
std::string FormatMenuText(unsigned formatId, unsigned defaultId, bool available, const std::string& description)
{
    if (!available)
        return platform::loadString(defaultId);
    std::string format = platform::loadString(formatId);
    size_t pos = format.find("%s");
    if (pos != std::string::npos)
        format.replace(pos, 2, description);
    return format;
}

// The characters of one typed text, each as its UTF-8 bytes.
std::vector<std::string> TypedCharacters(const QString& text)
{
    std::vector<std::string> chars;
    for (char32_t c : text.toUcs4()) {
        // Control characters below 32 and DEL are dropped, so Tab, Backspace and Enter never reach
        // OnChar as text here. Each remaining code point is encoded on its own, so "é" gives one
        // entry of two bytes.
        if (c < 32 || c == 0x7f)
            continue;
        chars.push_back(QString::fromUcs4(&c, 1).toStdString());
    }
    return chars;
}

} // namespace

CTextEditView::CTextEditView(QWidget* parent) : CTextView(parent)
{
    RegisterTextEditStrings();
    // Without this attribute Qt sends the widget no input-method events, and composed text would
    // never reach inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    RegisterEditCommands();
    pDropTarget_ = std::make_unique<CEditDropTargetImpl>(this);
}

CTextEditView::~CTextEditView() = default;

void CTextEditView::ResetView()
{
    // A reset view types in insert mode with auto-indent on, whatever the previous document left
    // set.
    bAutoIndent_ = true;
    bOvrMode_ = false;
    CTextView::ResetView();
}

Qt::DropActions CTextEditView::GetDropEffect() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void CTextEditView::OnDropSource(Qt::DropAction effect)
{
    CTextBuffer* buffer = GetBuffer();
    // Called when a drag from this view ends. Only a move removes the dragged text here, recorded
    // as a drag-and-drop action; any other effect leaves the buffer as it is.
    if (effect != Qt::MoveAction || !buffer)
        return;
    TextRange range = DraggedRange();
    if (range.IsEmpty())
        return;
    buffer->DeleteText(this, range.start.y, range.start.x, range.end.y, range.end.x, ACTION_DRAG_DROP);
}

void CTextEditView::OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line)
{
    CTextView::OnBufferUpdate(source, context, flags, line);
    // While the Replace dialog runs, each edit's update context shifts the saved selection so that
    // it still covers the same text when OnEditReplace restores it.
    if (bSelectionPushed_ && context) {
        context->AdjustPoint(ptSavedSelStart_);
        context->AdjustPoint(ptSavedSelEnd_);
    }
}

void CTextEditView::OnEditAction(int action, const std::string& text)
{
    // Only a typed line break in insert mode is indented. Enter goes into the buffer as "\r\n", so
    // that is the text compared here.
    if (!bAutoIndent_ || action != ACTION_TYPING || text != "\r\n" || bOvrMode_)
        return;
    CTextBuffer* buffer = GetBuffer();
    TextPoint caret = GetCursorPos();
    if (!buffer || caret.y == 0)
        return;
    // The leading blanks of the line above are inserted at the caret. For a line above that starts
    // with two tabs and then "x", the two tabs go in and the caret stands after them.
    std::string_view above = GetLineChars(caret.y - 1);
    size_t blanks = 0;
    while (blanks < above.size() && IsBlank(above[blanks]))
        ++blanks;
    if (blanks == 0)
        return;
    int endLine = 0, endChar = 0;
    if (buffer->InsertText(nullptr, caret.y, caret.x, above.substr(0, blanks), endLine, endChar, ACTION_AUTO_INDENT))
        SetCaretAfterEdit({endChar, endLine});
}

bool CTextEditView::CanEdit() const
{
    return GetBuffer() && !GetBuffer()->IsReadOnly();
}

void CTextEditView::SetCaretAfterEdit(TextPoint pt)
{
    // Anchor, selection and caret collapse onto one point, so a later extension of the selection
    // starts there, and the point is scrolled into view.
    SetAnchor(pt);
    SetSelection(pt, pt);
    SetCursorPos(pt);
    EnsureVisible(pt);
}

bool CTextEditView::DeleteSelection()
{
    if (!HasSelection() || !GetBuffer())
        return false;
    TextPoint start, end;
    GetSelection(start, end);
    // The caret moves to the start before the buffer deletes, so it stands where the removed text
    // was.
    SetCaretAfterEdit(start);
    GetBuffer()->DeleteText(this, start.y, start.x, end.y, end.x, ACTION_DELETE_SELECTION);
    return true;
}

bool CTextEditView::ReplaceSelection(const std::string& text)
{
    if (!HasSelection())
        return false;
    // After the delete the caret stands at the old selection's start, which is where the text
    // goes.
    DeleteSelection();
    TextPoint start = GetCursorPos();
    int endLine = start.y, endChar = start.x;
    if (!GetBuffer()->InsertText(this, start.y, start.x, text, endLine, endChar, ACTION_REPLACE))
        return false;
    TextPoint end{endChar, endLine};
    SetAnchor(start);
    SetSelection(start, end);
    SetCursorPos(end);
    EnsureVisible(end);
    return true;
}

void CTextEditView::SetOverwriteMode(bool on)
{
    bOvrMode_ = on;
    UpdateCaret();
}

void CTextEditView::InsertAtCaret(const std::string& text, int action)
{
    TextPoint caret = GetCursorPos();
    int endLine = caret.y, endChar = caret.x;
    // The buffer fills endLine and endChar with the point after the inserted text; the caret moves
    // there only when the insert succeeded.
    if (GetBuffer()->InsertText(this, caret.y, caret.x, text, endLine, endChar, action))
        SetCaretAfterEdit({endChar, endLine});
}

// --- Typing ----------------------------------------------------------------------------------

void CTextEditView::OnChar(const std::string& character)
{
    // While the left or right button pressed on this view is still held, typing is ignored, so
    // keys cannot mix with a mouse selection in progress.
    if (character.empty() || (heldButtons_ & (Qt::LeftButton | Qt::RightButton)))
        return;
    CTextBuffer* buffer = GetBuffer();
    if (character == "\r") {
        TextPoint caret = GetCursorPos();
        // In overwrite mode Enter only moves the caret to the start of the next line and changes
        // nothing; on the last line it goes on to insert a line break.
        if (bOvrMode_ && caret.y < GetLineCount() - 1) {
            SetCaretAfterEdit({0, caret.y + 1});
            return;
        }
        if (!buffer)
            return;
        // The group is opened before the editability check and closed at once when the check
        // fails, so this path leaves no group open.
        buffer->StartUndoGroup(false);
        if (!CanEdit()) {
            buffer->CloseUndoGroup();
            return;
        }
        DeleteSelection();
        InsertAtCaret("\r\n", ACTION_TYPING);
        buffer->CloseUndoGroup(this);
        return;
    }
    // Remaining control bytes are ignored; the first byte of a multi-byte UTF-8 character is 0x80
    // or more, so it passes.
    if (static_cast<unsigned char>(character[0]) < 32 || !CanEdit())
        return;
    buffer->StartUndoGroup(character != " ");
    if (!HasSelection()) {
        TextPoint caret = GetCursorPos();
        // Overwrite removes the whole character under the caret, which may be several bytes,
        // before the new one goes in; at the line end nothing is removed, so typing there
        // lengthens the line.
        if (bOvrMode_ && caret.x < GetLineLength(caret.y)) {
            int next = NextCharBoundary(GetLineChars(caret.y), caret.x);
            buffer->DeleteText(this, caret.y, caret.x, caret.y, next, ACTION_TYPING);
        }
    } else {
        DeleteSelection();
    }
    InsertAtCaret(character, ACTION_TYPING);
    buffer->CloseUndoGroup(this);
}

bool CTextEditView::event(QEvent* e)
{
    // Accepting the override for any key that maps to an edit command keeps application shortcuts
    // from taking it, so the key arrives at keyPressEvent.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (TextEditCommandForKey(key->key(), key->modifiers()) != 0) {
            e->accept();
            return true;
        }
    }
    // Tab and Shift+Tab edit here; they do not move the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Handled before the base class sees the event, because the widget's default Tab
            // handling would move the focus to the next widget.
            keyPressEvent(key);
            return true;
        }
    }
    return CTextView::event(e);
}

void CTextEditView::keyPressEvent(QKeyEvent* e)
{
    // Keys are tried in order: edit commands, then the base view's navigation commands, then
    // Enter, then plain text.
    unsigned id = TextEditCommandForKey(e->key(), e->modifiers());
    if (id != 0) {
        ExecuteCommand(id);
        e->accept();
        return;
    }
    if (TextViewCommandForKey(e->key(), e->modifiers()) != 0) {
        CTextView::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OnChar("\r");
        e->accept();
        return;
    }
    // Ctrl and Alt make commands, not text.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Several characters from one key event are typed one at a time, each in its own undo
        // group.
        std::vector<std::string> chars = TypedCharacters(e->text());
        if (!chars.empty()) {
            for (const std::string& c : chars)
                OnChar(c);
            e->accept();
            return;
        }
    }
    CTextView::keyPressEvent(e);
}

void CTextEditView::mousePressEvent(QMouseEvent* e)
{
    // Kept up to date on press and release, so OnChar can tell whether a button is still down.
    heldButtons_ = e->buttons();
    CTextView::mousePressEvent(e);
}

void CTextEditView::mouseReleaseEvent(QMouseEvent* e)
{
    heldButtons_ = e->buttons();
    // A middle click pastes on release instead of reaching the base view's mouse handling.
    if (e->button() == Qt::MiddleButton) {
        PastePrimarySelection(e->position().toPoint());
        return;
    }
    CTextView::mouseReleaseEvent(e);
}

void CTextEditView::PastePrimarySelection(QPoint point)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a primary selection report false here, and the click then does nothing.
    if (!CanEdit() || !clipboard->supportsSelection())
        return;
    // Taken before the caret moves: the primary selection may be this view's own.
    const std::string text = clipboard->text(QClipboard::Selection).toStdString();
    if (text.empty())
        return;
    // The clicked text point replaces any selection before the insert, so the paste goes in at the
    // click and does not overwrite selected text.
    setFocus(Qt::MouseFocusReason);
    SetCaretAfterEdit(PointFromMouse(point));
    CTextBuffer* buffer = GetBuffer();
    buffer->StartUndoGroup(false);
    InsertAtCaret(InsertableText(text), ACTION_PASTE);
    buffer->CloseUndoGroup(this);
}

void CTextEditView::inputMethodEvent(QInputMethodEvent* e)
{
    // Only committed text is typed; composition still in progress changes nothing in the buffer.
    for (const std::string& c : TypedCharacters(e->commitString()))
        OnChar(c);
    e->accept();
}

// --- Editing commands ------------------------------------------------------------------------

void CTextEditView::OnEditDelete()
{
    if (!CanEdit())
        return;
    TextPoint start, end;
    if (HasSelection()) {
        GetSelection(start, end);
    } else {
        // Without a selection the range is the one character after the caret. At a line end it is
        // the line break, which joins the next line on; at the end of the last line there is
        // nothing to delete.
        start = end = GetCursorPos();
        if (end.x < GetLineLength(end.y))
            end.x = NextCharBoundary(GetLineChars(end.y), end.x);
        else if (end.y < GetLineCount() - 1)
            end = {0, end.y + 1};
        else
            return;
    }
    SetCaretAfterEdit(start);
    GetBuffer()->DeleteText(this, start.y, start.x, end.y, end.x, ACTION_DELETE);
}

void CTextEditView::OnEditDeleteBack()
{
    if (HasSelection()) {
        OnEditDelete();
        return;
    }
    if (!CanEdit())
        return;
    // At column 0 the range starts at the end of the line above, so the line break goes and the
    // two lines join; at the very start of the text nothing happens.
    TextPoint end = GetCursorPos(), start = end;
    if (start.x > 0)
        start.x = PrevCharBoundary(GetLineChars(start.y), start.x);
    else if (start.y > 0)
        start = {GetLineLength(start.y - 1), start.y - 1};
    else
        return;
    SetCaretAfterEdit(start);
    GetBuffer()->DeleteText(this, start.y, start.x, end.y, end.x, ACTION_BACKSPACE);
}

bool CTextEditView::SelectedBlockLines(int& first, int& last) const
{
    TextPoint start, end;
    GetSelection(start, end);
    if (start.y == end.y)
        return false;
    first = start.y;
    last = end.x == 0 ? end.y - 1 : end.y;
    return true;
}

void CTextEditView::SelectBlock(int first, int last)
{
    int lastLine = GetLineCount() - 1;
    // Ending at the start of the next line means SelectedBlockLines finds the same block again, so
    // Tab can be repeated on it. A block that ends on the last line is selected to that line's
    // end, because there is no next line.
    TextPoint end = last < lastLine ? TextPoint{0, last + 1} : TextPoint{GetLineLength(lastLine), lastLine};
    SetAnchor({0, first});
    SetSelection({0, first}, end);
    SetCursorPos(end);
    EnsureVisible(end);
}

void CTextEditView::EditBlockLines(int first, int last, const std::function<void(CTextBuffer&, int)>& edit)
{
    CTextBuffer* buffer = GetBuffer();
    buffer->StartUndoGroup(false);
    // Updates are held during the loop and released after the block is selected again, so a large
    // block repaints once.
    HoldUpdates(true);
    for (int line = first; line <= last; ++line)
        edit(*buffer, line);
    SelectBlock(first, last);
    HoldUpdates(false);
    buffer->CloseUndoGroup(this);
}

void CTextEditView::OnEditTab()
{
    if (!CanEdit())
        return;
    CTextBuffer* buffer = GetBuffer();
    int first = 0, last = 0;
    if (SelectedBlockLines(first, last)) {
        EditBlockLines(first, last, [this](CTextBuffer& b, int line) {
            int endLine = 0, endChar = 0;
            // Each line of the block gets one tab at its start, whatever its current indent.
            b.InsertText(this, line, 0, "\t", endLine, endChar, ACTION_INDENT);
        });
        return;
    }
    TextPoint caret = GetCursorPos();
    std::string_view chars = GetLineChars(caret.y);
    // In overwrite mode Tab only moves the caret to the next tab stop. With tab size 4 and the
    // caret at column 5, steps is 3, so the caret passes at most three characters; a tab character
    // met on the way ends the move just after it.
    if (bOvrMode_ && caret.x < static_cast<int>(chars.size())) {
        int column = CalculateActualOffset(caret.y, caret.x);
        int steps = GetTabSize() - column % GetTabSize();
        int x = caret.x;
        for (int i = 0; i < steps && x < static_cast<int>(chars.size()); ++i) {
            bool tab = chars[static_cast<size_t>(x)] == '\t';
            x = NextCharBoundary(chars, x);
            if (tab)
                break;
        }
        SetCaretAfterEdit({x, caret.y});
        return;
    }
    // With no selection or a selection on one line, the tab replaces the selection or goes in at
    // the caret as one undo step.
    buffer->StartUndoGroup(false);
    DeleteSelection();
    InsertAtCaret("\t", ACTION_TYPING);
    buffer->CloseUndoGroup(this);
}

void CTextEditView::OnEditUntab()
{
    if (!CanEdit())
        return;
    int first = 0, last = 0;
    if (SelectedBlockLines(first, last)) {
        EditBlockLines(first, last, [this](CTextBuffer& b, int line) {
            std::string_view chars = GetLineChars(line);
            int n = 0;
            // At most a tab size of leading spaces is removed, then one tab if that width is not
            // used up. With tab size 4, "  \tx" loses three characters, six spaces lose four, and
            // "\t\tx" loses one.
            while (n < GetTabSize() && n < static_cast<int>(chars.size()) && chars[static_cast<size_t>(n)] == ' ')
                ++n;
            if (n < GetTabSize() && n < static_cast<int>(chars.size()) && chars[static_cast<size_t>(n)] == '\t')
                ++n;
            if (n > 0)
                b.DeleteText(this, line, 0, line, n, ACTION_INDENT);
        });
        return;
    }
    TextPoint caret = GetCursorPos();
    if (caret.x == 0)
        return;
    int column = CalculateActualOffset(caret.y, caret.x);
    // Without a block, Shift+Tab moves the caret back to the previous tab stop and changes
    // nothing. With tab size 4, column 6 gives target 4 and column 4 gives 0; the caret stops at
    // the first character boundary whose column reaches the target.
    int target = (column - 1) / GetTabSize() * GetTabSize();
    std::string_view chars = GetLineChars(caret.y);
    int x = 0;
    while (x < caret.x && CalculateActualOffset(caret.y, x) < target)
        x = NextCharBoundary(chars, x);
    SetCaretAfterEdit({x, caret.y});
}

void CTextEditView::OnEditSwitchOvrmode()
{
    SetOverwriteMode(!bOvrMode_);
}

void CTextEditView::OnEditCut()
{
    if (!CanEdit() || !HasSelection())
        return;
    TextPoint start, end;
    GetSelection(start, end);
    std::string text;
    // The text goes to the clipboard before the buffer deletes it.
    GetText(start, end, text);
    PutToClipboard(text);
    SetCaretAfterEdit(start);
    GetBuffer()->DeleteText(this, start.y, start.x, end.y, end.x, ACTION_CUT);
}

void CTextEditView::OnEditPaste()
{
    if (!CanEdit())
        return;
    CTextBuffer* buffer = GetBuffer();
    // Removing the selection and inserting the clipboard text share one undo group, so one undo
    // brings the replaced text back; an empty clipboard still removes the selection.
    buffer->StartUndoGroup(false);
    DeleteSelection();
    std::string text;
    if (GetFromClipboard(text) && !text.empty())
        InsertAtCaret(InsertableText(text), ACTION_PASTE);
    buffer->CloseUndoGroup(this);
}

void CTextEditView::OnEditUndo()
{
    CTextBuffer* buffer = GetBuffer();
    if (!buffer || !buffer->CanUndo())
        return;
    // A group may be a block edit of a million lines: one repaint at the end.
    HoldUpdates(true);
    TextPoint pt;
    // The buffer reports where the undone change was, and the caret goes there.
    if (buffer->Undo(pt))
        SetCaretAfterEdit(pt);
    HoldUpdates(false);
}

void CTextEditView::OnEditRedo()
{
    CTextBuffer* buffer = GetBuffer();
    if (!buffer || !buffer->CanRedo())
        return;
    HoldUpdates(true);
    TextPoint pt;
    if (buffer->Redo(pt))
        SetCaretAfterEdit(pt);
    HoldUpdates(false);
}

void CTextEditView::OnEditReplace()
{
    if (!CanEdit())
        return;
    // The dialog's options and texts are kept in this profile section from one use to the next.
    static constexpr const char* kSection = "TextEdit\\Replace";
    const platform::Profile* profile = GetProfile();
    CEditReplaceDlg dlg(this);
    if (profile) {
        dlg.bMatchCase = profile->getInt(kSection, "MatchCase", 0) != 0;
        dlg.bWholeWord = profile->getInt(kSection, "WholeWord", 0) != 0;
        dlg.sText = profile->getString(kSection, "FindWhat", "");
        dlg.sNewText = profile->getString(kSection, "ReplaceWith", "");
    }
    TextPoint start, end;
    GetSelection(start, end);
    // A selection on one line supplies both the find and the replace text; any selection also
    // becomes the dialog's scope.
    if (HasSelection() && start.y == end.y) {
        GetText(start, end, dlg.sText);
        dlg.sNewText = dlg.sText;
    }
    if (HasSelection()) {
        // The saved selection follows edits the dialog makes (see OnBufferUpdate) and is restored
        // once the dialog closes.
        SaveReplaceSelection({start, end});
        dlg.bEnableScopeSelection = true;
        dlg.nScope = CEditReplaceDlg::SCOPE_SELECTION;
        dlg.ptCurrentPos = start;
    } else {
        dlg.nScope = CEditReplaceDlg::SCOPE_WHOLE_FILE;
        dlg.ptCurrentPos = GetCursorPos();
    }
    SetFindDialogOpen(true);
    dlg.exec();
    SetFindDialogOpen(false);
    if (bSelectionPushed_) {
        SetAnchor(ptSavedSelStart_);
        SetSelection(ptSavedSelStart_, ptSavedSelEnd_);
        SetCursorPos(ptSavedSelEnd_);
        bSelectionPushed_ = false;
    }
    // The dialog's last values are written back whichever way it closed.
    if (profile) {
        profile->writeInt(kSection, "MatchCase", dlg.bMatchCase ? 1 : 0);
        profile->writeInt(kSection, "WholeWord", dlg.bWholeWord ? 1 : 0);
        profile->writeString(kSection, "FindWhat", dlg.sText);
        profile->writeString(kSection, "ReplaceWith", dlg.sNewText);
    }
}

void CTextEditView::SaveReplaceSelection(TextRange range)
{
    bSelectionPushed_ = true;
    ptSavedSelStart_ = range.start;
    ptSavedSelEnd_ = range.end;
}

void CTextEditView::RegisterEditCommands()
{
    platform::CommandMap& map = Commands();
    map.on(ID_EDIT_DELETE, [this] { OnEditDelete(); });
    map.on(ID_EDIT_DELETE_BACK, [this] { OnEditDeleteBack(); });
    map.on(ID_EDIT_TAB, [this] { OnEditTab(); });
    map.on(ID_EDIT_UNTAB, [this] { OnEditUntab(); });
    map.on(ID_EDIT_SWITCH_OVRMODE, [this] { OnEditSwitchOvrmode(); });
    map.onUpdate(ID_EDIT_SWITCH_OVRMODE, [this](platform::CommandUpdate& u) { u.setCheck(bOvrMode_); });
    // The OVR indicator is shown as enabled only in overwrite mode, and the read indicator only
    // for a read-only buffer.
    map.onUpdate(cmd::INDICATOR_OVR, [this](platform::CommandUpdate& u) { u.enable(bOvrMode_); });
    map.onUpdate(ID_EDIT_INDICATOR_READ, [this](platform::CommandUpdate& u) {
        u.enable(GetBuffer() && GetBuffer()->IsReadOnly());
    });
    map.on(cmd::EDIT_CUT, [this] { OnEditCut(); });
    map.onUpdate(cmd::EDIT_CUT, [this](platform::CommandUpdate& u) { u.enable(HasSelection()); });
    map.on(cmd::EDIT_PASTE, [this] { OnEditPaste(); });
    map.onUpdate(cmd::EDIT_PASTE, [this](platform::CommandUpdate& u) { u.enable(IsClipboardTextAvailable()); });
    map.on(cmd::EDIT_UNDO, [this] { OnEditUndo(); });
    // Undo and Redo name the action they would take back or do again.
    auto historyUpdate = [this](bool redo) {
        return [this, redo](platform::CommandUpdate& u) {
            CTextBuffer* buffer = GetBuffer();
            std::string description;
            const bool can = buffer && (redo ? buffer->CanRedo() : buffer->CanUndo());
            if (can)
                redo ? buffer->GetRedoDescription(description) : buffer->GetUndoDescription(description);
            u.enable(can);
            u.setText(redo ? FormatMenuText(IDS_MENU_REDO_FORMAT, IDS_MENU_REDO_DEFAULT, can, description)
                           : FormatMenuText(IDS_MENU_UNDO_FORMAT, IDS_MENU_UNDO_DEFAULT, can, description));
        };
    };
    map.onUpdate(cmd::EDIT_UNDO, historyUpdate(false));
    map.on(cmd::EDIT_REDO, [this] { OnEditRedo(); });
    map.onUpdate(cmd::EDIT_REDO, historyUpdate(true));
    map.on(cmd::EDIT_REPLACE, [this] { OnEditReplace(); });
    map.onUpdate(cmd::EDIT_REPLACE, [this](platform::CommandUpdate& u) { u.enable(CanEdit()); });
}

// --- Drag and drop ---------------------------------------------------------------------------

void CTextEditView::ShowDropMarker(QPoint point)
{
    if (!bDropPosVisible_) {
        // On first showing, the caret position is saved and the caret hidden; HideDropMarker
        // restores both.
        ptSavedCaretPos_ = GetCursorPos();
        SetCaretHidden(true);
        bDropPosVisible_ = true;
    }
    // Adding half a character width means a point over the right half of a character marks the
    // boundary after it.
    ptDropPos_ = ClientToText(QPoint(point.x() + GetCharWidth() / 2, point.y()));
    viewport()->update();
}

void CTextEditView::paintEvent(QPaintEvent* e)
{
    CTextView::paintEvent(e);
    // The marker is skipped when its column is scrolled out to the left. Otherwise it is drawn as
    // a bar 2 pixels wide and one line high, in grey passed through visiblePicture against the
    // background colour.
    if (!bDropPosVisible_ || CalculateActualOffset(ptDropPos_.y, ptDropPos_.x) < GetOffsetChar())
        return;
    QPainter dc(viewport());
    dc.fillRect(QRect(TextToClient(ptDropPos_), QSize(2, GetLineHeight())),
                platform::visiblePicture(Qt::gray, GetColor(CLR_BACKGROUND)));
}

void CTextEditView::HideDropMarker()
{
    if (!bDropPosVisible_)
        return;
    bDropPosVisible_ = false;
    SetCursorPos(ptSavedCaretPos_);
    SetCaretHidden(false);
    viewport()->update();
}

void CTextEditView::DragScroll(QPoint point)
{
    constexpr int kEdge = 5;
    const QRect area = viewport()->rect();
    bool scroll = true;
    // Within 5 pixels of an edge the view scrolls one line or one character; only one direction
    // per call, vertical first. After a scroll the marker is placed again, because different text
    // now lies under the point.
    if (point.y() < area.top() + kEdge)
        ScrollToLine(GetTopLine() - 1);
    else if (point.y() >= area.bottom() - kEdge)
        ScrollToLine(GetTopLine() + 1);
    else if (point.x() < MARGIN_WIDTH + kEdge)
        ScrollToChar(GetOffsetChar() - 1);
    else if (point.x() >= area.right() - kEdge)
        ScrollToChar(GetOffsetChar() + 1);
    else
        scroll = false;
    if (scroll && bDropPosVisible_)
        ShowDropMarker(point);
}

bool CTextEditView::InsertDroppedText(const QMimeData* data, QPoint point)
{
    if (!data || !data->hasText() || !CanEdit())
        return false;
    TextPoint pt = PointFromMouse(point);
    if (IsDraggingText()) {
        // Dropped on its own text (its ends included): nothing to move, and the source
        // must delete nothing.
        TextRange dragged = DraggedRange();
        if (!PointLess(pt, dragged.start) && !PointLess(dragged.end, pt)) {
            SetCaretAfterEdit(pt);
            return false;
        }
    }
    // The dropped text becomes the selection, with the caret at its end.
    std::string text = InsertableText(data->text().toStdString());
    int endLine = pt.y, endChar = pt.x;
    if (!GetBuffer()->InsertText(this, pt.y, pt.x, text, endLine, endChar, ACTION_DRAG_DROP))
        return false;
    TextPoint end{endChar, endLine};
    SetAnchor(pt);
    SetSelection(pt, end);
    SetCursorPos(end);
    EnsureVisible(end);
    return true;
}

} // namespace ide
