/*
 * Implements the source view on top of the text edit view. It reaches its buffer through the
 * CSourceDoc and colors lines by a file kind and completion dialect, both decided once from the
 * extension and the current project. Typed characters, keys, focus and mouse events are passed to
 * SourceViewHints. The view registers itself as the document's view for line marks and unregisters
 * on detach and on destruction. Context-menu commands go through the view's command map and then
 * the document's. One callback, shared by all views, supplies variable values for the hover
 * tooltip.
 */
#include "ide/editor/ui/CSourceView.h"

#include "ide/editor/CTextBuffer.h"
#include "ide/editor/IdentifierAt.h"
#include "ide/editor/CodeHints.h"
#include "ide/editor/HintWords.h"
#include "ide/editor/ui/CGotoDlg.h"
#include "ide/editor/ui/CTooltipWnd.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/SourceViewHints.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "ide/settings/ui/CPropertiesDlg.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MenuTexts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace ide {

namespace {

struct MenuEntry {
    // When key is nonzero it is shown instead of standard.
    unsigned id; // 0: a separator
    const char* text;
    // The key shown beside the text: a standard one, or a plain key.
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    int key = 0;
};

// The array order is the menu order.
constexpr MenuEntry kContextMenu[] = {
    {cmd::EDIT_CUT, "Cu&t", QKeySequence::Cut},
    {cmd::EDIT_COPY, "&Copy", QKeySequence::Copy},
    {cmd::EDIT_PASTE, "&Paste", QKeySequence::Paste},
    {cmd::EDIT_SELECT_ALL, "Select &All", QKeySequence::SelectAll},
    {0, nullptr},
    {cmd::TOGGLE_BREAKPOINT, "Toggle &Breakpoint", QKeySequence::UnknownKey, Qt::Key_F9},
    {cmd::SOURCE_PROPERTIES, "P&roperties"},
};

} // namespace

CSourceView::CSourceView(QWidget* parent) : CTextEditView(parent)
{
    SetOptions(GetProjectHost().GetOptions());
    Commands().onUpdate(cmd::PANE_LINE_COLUMN, [this](platform::CommandUpdate& u) {
        TextPoint caret = GetCursorPos();
        u.enable(true);
        // Both the line and the column are shown 1-based.
        u.setText("Ln " + std::to_string(caret.y + 1) + ", Col " +
                  std::to_string(CalculateActualOffset(caret.y, caret.x) + 1));
    });
    Commands().on(cmd::EDIT_GOTO_LINE, [this] { OnGotoLine(); });
    Commands().on(cmd::SOURCE_PROPERTIES, [this] { OnProperties(); });
    BuildContextMenu();
    // The hints are created after the menu and before OnInitialUpdate, whose ApplyOptions uses
    // pHints_.
    pHints_ = new SourceViewHints(*this);
}

CSourceView::~CSourceView()
{
    // The document's view is cleared only when it still points to this view, so another view's
    // registration stays.
    if (CSourceDoc* doc = GetSourceDoc(); doc && doc->GetView() == this)
        doc->SetView(nullptr);
}

CSourceDoc* CSourceView::GetSourceDoc() const
{
    return dynamic_cast<CSourceDoc*>(GetDocument());
}

CTextBuffer* CSourceView::LocateTextBuffer()
{
    CSourceDoc* doc = GetSourceDoc();
    return doc ? &doc->GetTextBuffer() : nullptr;
}

uint32_t CSourceView::ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks)
{
    // The kind is decided here rather than in the constructor because the document may not be
    // attached yet when the view is built.
    DecideKindAndDialect();
    // Without a file kind, a line gets state 0 and no blocks.
    if (!nFileKind_)
        return 0;
    const COptions* options = GetOptions();
    return ParseSourceLine(*nFileKind_, state, GetLineChars(line), blocks,
                           options ? options->GetKeywordTable() : nullptr);
}

void CSourceView::DecideKindAndDialect()
{
    CSourceDoc* doc = GetSourceDoc();
    // Once nFileKind_ is set this returns at once, so a later change of the project does not
    // change the kind or the dialect.
    if (nFileKind_ || !doc)
        return;
    std::string extension;
    doc->GetFileExtension(extension);
    const CProject* project = GetCurrentProject();
    // With no project, the asm extension passed is empty and the dialect is COMPLETION_NONE.
    nFileKind_ = SourceFileKindOf(extension, project ? project->GetAsmExtension() : std::string());
    nDialect_ = project ? CompletionDialectOf(project->GetProjectName(), project->GetToolkitName()) : COMPLETION_NONE;
}

CompletionDialect CSourceView::GetHintDialect()
{
    DecideKindAndDialect();
    return nDialect_.value_or(COMPLETION_NONE);
}

void CSourceView::OnInitialUpdate()
{
    AttachToBuffer(nullptr);
    if (CSourceDoc* doc = GetSourceDoc())
        doc->SetView(this);
    ApplyOptions();
}

void CSourceView::OnDetachFromDocument()
{
    if (CSourceDoc* doc = GetSourceDoc(); doc && doc->GetView() == this)
        doc->SetView(nullptr);
    DetachFromBuffer();
}

void CSourceView::ApplyOptions()
{
    COptions* options = GetProjectHost().GetOptions();
    if (!options)
        return;
    // A tab width of 0 keeps the current tab size.
    if (options->TabWidth != 0)
        SetTabSize(options->TabWidth);
    SetFont(options->Font);
    // The hint windows follow the view's font.
    pHints_->ApplyFont(GetFont());
}

void CSourceView::OnChar(const std::string& character)
{
    // The base handler inserts the character first, so the hints see it already in the text.
    CTextEditView::OnChar(character);
    pHints_->OnCharTyped(character);
}

CTooltipWnd* CSourceView::GetTooltipWnd() const
{
    return pHints_->GetTooltip();
}

CPopupList* CSourceView::GetPopupList() const
{
    return pHints_->GetList();
}

bool CSourceView::GetCompletionHint(std::string& word, std::string& hint)
{
    return GetDialectHint(GetHintDialect(), word, hint);
}

void CSourceView::GetCompletionList(std::string& word, std::vector<std::string>& entries)
{
    GetDialectFollowUps(GetHintDialect(), word, entries);
}

void CSourceView::GoToLine(int line)
{
    if (line < 0 || !GetBuffer())
        return;
    // Numbers past the end go to the last line; line is 0-based here.
    line = std::min(line, GetLineCount() - 1);
    // The anchor, selection and caret all collapse to column 0 of the line.
    SetAnchor({0, line});
    SetSelection({0, line}, {0, line});
    SetCursorPos({0, line});
    EnsureVisible({0, line});
}

void CSourceView::OnCompletionChosen(const std::string& text)
{
    CTextBuffer* buffer = GetBuffer();
    if (!CanEdit() || !buffer)
        return;
    buffer->StartUndoGroup(false);
    const TextPoint caret = GetCursorPos();
    const std::string insert = CompletionInsertText(GetLineChars(caret.y), caret.x, text);
    int endLine = caret.y, endChar = caret.x;
    // InsertText sets endLine and endChar to the end of the inserted text, where the caret goes.
    buffer->InsertText(this, caret.y, caret.x, insert, endLine, endChar, ACTION_PASTE);
    const TextPoint end{endChar, endLine};
    SetAnchor(end);
    SetSelection(end, end);
    SetCursorPos(end);
    EnsureVisible(end);
    // The insert and the caret move form one undo step.
    buffer->CloseUndoGroup(this);
}

namespace {

// A function-local static, so one source is shared by every view and is built on first use.
CSourceView::VariableValueSource& variableValueSource()
{
    static CSourceView::VariableValueSource source;
    return source;
}

} // namespace

void CSourceView::SetVariableValueSource(VariableValueSource source)
{
    variableValueSource() = std::move(source);
}

void CSourceView::UpdateVariableTooltip()
{
    const VariableValueSource& source = variableValueSource();
    if (!source || !GetBuffer())
        return;
    const TextPoint at = ClientToText(ptLastMouse_);
    int start = 0;
    // A mouse point below the last line gives no identifier, which hides the tip.
    const std::string identifier =
        at.y < GetLineCount() ? IdentifierAt(GetLineChars(at.y), at.x, start) : std::string();
    CTooltipWnd* tip = GetTooltipWnd();
    if (identifier.empty()) {
        if (tip)
            tip->Hide();
        return;
    }
    // The tip stands on the line above the identifier (below it on the top line). The mouse
    // point stays: the next refresh looks at the same place again.
    const int line = at.y - GetTopLine();
    // Example: with the identifier on view row 3, y is 2 line heights, the row above; on row 0 it
    // is 1 line height, the row below. x is the identifier's column, minus the horizontal scroll,
    // times the character width, plus the margin.
    ptTooltip_ = QPoint(GetCharWidth() * (CalculateActualOffset(at.y, start) - GetOffsetChar()) + MARGIN_WIDTH,
                         GetLineHeight() * (line == 0 ? 1 : line - 1));
    // When there is no value, or no tip window, the tip is left as it is.
    const std::optional<std::string> value = source(identifier);
    if (!value || !tip)
        return;
    tip->Show(ptTooltip_.x(), ptTooltip_.y(), identifier + " = " + *value);
}

void CSourceView::OnGotoLine()
{
    CGotoDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An empty field gives 0. Example: 500 typed in a 120-line text becomes min(500, 120) - 1, so
    // GoToLine(119).
    const int number = dialog.GetLineNumber();
    if (number <= 0 || !GetBuffer())
        return;
    GoToLine(std::min(number, GetLineCount()) - 1);
    setFocus(Qt::OtherFocusReason);
}

void CSourceView::OnProperties()
{
    CSourceDoc* doc = GetSourceDoc();
    if (!doc)
        return;
    CPropertiesDlg dialog(this);
    const std::string& path = doc->GetPathName();
    dialog.SetAbsolutePath(path);
    if (const CProject* project = GetCurrentProject()) {
        // The relative path is set only for a project item with exactly this path; otherwise the
        // dialog gets only the absolute path.
        for (std::size_t i = 0; i < project->GetItemCount(); ++i) {
            if (project->GetItemPath(i) == path) {
                dialog.SetRelativePath(project->GetItemRelativePath(i));
                break;
            }
        }
    }
    dialog.exec();
}

bool CSourceView::RouteCommand(unsigned id)
{
    const platform::Document* doc = GetDocument();
    // The view's command map is tried first, then the document's.
    return platform::routeCommand({commandMap(), doc ? doc->commandMap() : nullptr}, id);
}

void CSourceView::BuildContextMenu()
{
    pContextMenu_ = new QMenu(this);
    for (const MenuEntry& entry : kContextMenu) {
        if (entry.id == 0) {
            pContextMenu_->addSeparator();
            continue;
        }
        const QKeySequence key = entry.key ? QKeySequence(entry.key) : QKeySequence(entry.standard);
        QAction* action = pContextMenu_->addAction(platform::withKey(QString::fromUtf8(entry.text), key));
        // The command id is kept on the action so that UpdateContextMenu can query its state.
        action->setData(entry.id);
        const unsigned id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    }
}

void CSourceView::UpdateContextMenu()
{
    const platform::Document* doc = GetDocument();
    const platform::CommandChain chain{commandMap(), doc ? doc->commandMap() : nullptr};
    for (QAction* action : pContextMenu_->actions()) {
        if (action->isSeparator())
            continue;
        const platform::CommandUpdate update = platform::routeUpdate(chain, action->data().toUInt());
        // A command whose update leaves enabled unset is shown disabled.
        action->setEnabled(update.enabled.value_or(false));
    }
}

void CSourceView::keyPressEvent(QKeyEvent* e)
{
    // The hints see each key first; a key they use goes no further.
    if (pHints_->PreTranslateKey(e->key())) {
        e->accept();
        return;
    }
    // Tab as blanks up to the next tab stop, when the options ask for it.
    const COptions* options = GetOptions();
    if (e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ControlModifier) && !HasSelection() && options &&
        options->ReplaceTabsWithSpaces && CanEdit()) {
        const int tab = GetTabSize();
        // Example: with a tab size of 4, caret x 6 gives 4 - 6 % 4 = 2 blanks, and x 8 gives 4.
        const int blanks = tab - GetCursorPos().x % tab;
        // Going through OnChar lets the hints see each blank as a typed character.
        for (int i = 0; i < blanks; ++i)
            OnChar(" ");
        e->accept();
        return;
    }
    CTextEditView::keyPressEvent(e);
    // Escape types no character into the text, but it is one for the hints.
    if (e->key() == Qt::Key_Escape)
        pHints_->OnCharTyped("\x1b");
}

void CSourceView::focusOutEvent(QFocusEvent* e)
{
    CTextEditView::focusOutEvent(e);
    // The hints close their windows when the view loses focus.
    pHints_->OnKillFocus();
}

void CSourceView::mousePressEvent(QMouseEvent* e)
{
    CTextEditView::mousePressEvent(e);
    // The base handler runs first; left and right clicks then hide every hint window.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        pHints_->HideAll();
}

void CSourceView::mouseMoveEvent(QMouseEvent* e)
{
    CTextEditView::mouseMoveEvent(e);
    // The point is kept for the tooltip refresh, which runs only while no mouse button is held.
    ptLastMouse_ = e->position().toPoint();
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
        UpdateVariableTooltip();
}

void CSourceView::contextMenuEvent(QContextMenuEvent* e)
{
    // Enable states are refreshed each time the menu opens.
    UpdateContextMenu();
    pContextMenu_->exec(e->globalPos());
    e->accept();
}

} // namespace ide
