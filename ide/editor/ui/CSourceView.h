// The view of `ide` on a source document: the editing view on the document's buffer with
// the syntax colouring its file's extension chooses, the context menu, the Go to Line and
// Properties commands, blanks for Tab when the options ask for them, the caret sent to a
// line for the marks, the line and column of the caret in the status bar, and the code
// hints and follow-up list while typing (SourceViewHints).
#pragma once

#include "ide/editor/SourceFileKind.h"
#include "ide/editor/ui/CTextEditView.h"
#include "platform/ui/DocumentView.h"

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace ide {

class CPopupList;
class CSourceDoc;
class CTooltipWnd;
class SourceViewHints;

class CSourceView : public CTextEditView, public platform::DocumentView {
    Q_OBJECT
public:
    explicit CSourceView(QWidget* parent = nullptr);
    ~CSourceView() override;

    CSourceDoc* GetSourceDoc() const;
    QWidget* Widget() override { return this; }
    void OnInitialUpdate() override;
    void OnDetachFromDocument() override;
    CTextBuffer* LocateTextBuffer() override;
    // Colours the line with the parser of the file's kind. The kind and the hint dialect
    // are decided on the first call and kept for the life of the view.
    uint32_t ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks) override;

    // The settings store's tab width and font; the hint window and the follow-up list get
    // the view's normal font.
    virtual void ApplyOptions();
    // Typing, then the hint and the follow-up list of the word before the caret.
    void OnChar(const std::string& character) override;
    // The hint window (the debugger's variable values use it too) and the follow-up list.
    CTooltipWnd* GetTooltipWnd() const;
    CPopupList* GetPopupList() const;
    // The dialect's hint for a word (BASIC lower-cases the word), and the dialect's
    // follow-up words for it (BASIC refills the array; C leaves it alone).
    bool GetCompletionHint(std::string& word, std::string& hint);
    void GetCompletionList(std::string& word, std::vector<std::string>& entries);
    // Caret to the start of the 0-based line, selection empty, line shown.
    void GoToLine(int line);

    // Unset until the first line has been coloured (or a hint asked for the dialect).
    std::optional<SourceFileKind> GetFileKind() const { return nFileKind_; }
    std::optional<CompletionDialect> GetCompletionDialect() const { return nDialect_; }
    // The dialect of the hints; a key or character that comes before the first colouring
    // decides kind and dialect as the colouring would.
    CompletionDialect GetHintDialect();

    // A word chosen from the follow-up list goes in at the caret, after a blank when the
    // character before the caret is neither a blank nor "(": one undo group.
    void OnCompletionChosen(const std::string& text);
    // The debugger calls it after each step, the view on mouse moves without a button held:
    // the place under the mouse is kept for the tool-tip of the variable there.
    void UpdateVariableTooltip();
    QPoint GetLastMousePoint() const { return ptLastMouse_; }
    // The value text the tool-tip shows for an identifier while debugging; none when no
    // session or no variable has it. Set by the application for every source view.
    using VariableValueSource = std::function<std::optional<std::string>(const std::string& identifier)>;
    static void SetVariableValueSource(VariableValueSource source);
    // Where the variable tool-tip stands now (client point), when it was shown.
    QPoint GetVariableTooltipPoint() const { return ptTooltip_; }

    void OnGotoLine();
    void OnProperties();
    // The context menu: Cut, Copy, Paste, Select All, Toggle Breakpoint, Properties.
    QMenu* GetContextMenu() const { return pContextMenu_; }
    // Runs a command of the context menu: this view's, else its document's.
    bool RouteCommand(unsigned id);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void DecideKindAndDialect();
    void BuildContextMenu();
    void UpdateContextMenu();

    QMenu* pContextMenu_ = nullptr;
    SourceViewHints* pHints_ = nullptr;
    std::optional<SourceFileKind> nFileKind_;
    std::optional<CompletionDialect> nDialect_;
    QPoint ptLastMouse_;
    QPoint ptTooltip_;
};

} // namespace ide
