/*
 * Implements the source document. The buffer's modified flag goes to the document, which mirrors
 * it with a trailing '*' in the title. Opening first offers to finish an interrupted save, then
 * loads the buffer, keeps the file time and restores breakpoint marks. The time kept by load, save
 * and reload is what IsFileUnchanged compares against. The mark setters clamp their line to the
 * text and move pView_, which the views set and clear.
 */
#include "ide/editor/ui/CSourceDoc.h"

#include "ide/editor/ISourceBreakpoints.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/settings/PathHelpers.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/SaveCopy.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"

#include <QApplication>

#include <algorithm>
#include <fstream>

namespace ide {

namespace {

// A save of the file that was cut off (a kill, a crash) while it wrote the file in place
// left a whole copy of the text it was writing: the user may finish that save with it
// before the file opens. Something else at a copy's name is named and never used.
void OfferInterruptedSave(const std::string& path)
{
    const std::string caption = QApplication::applicationName().toStdString();
    const platform::InterruptedSave found = platform::findInterruptedSave(path);
    // A foreign file at a copy's name only draws a warning; the open goes on either way.
    if (found.foreign)
        platform::messageBox(found.foreign->name + " is not a copy Tessaly made of the file (" + found.foreign->what +
                                 "); it is left alone.\n\nThe file opens as it is. Saving it in place (where a new "
                                 "copy could not have its owner, group and names, or its folder takes no new file) "
                                 "needs that name: move that away first.",
                             caption, platform::MB_OK | platform::MB_ICONWARNING);
    // With no copy there is nothing to ask.
    if (found.copy.empty())
        return;
    const std::string question = "The last save of\n" + path +
                                 "\nwas cut off before it ended, so the file may be only partly written. The whole "
                                 "text that save was writing is still in\n" +
                                 found.copy +
                                 "\n\nDo you want to finish that save with it?\n\n(No opens the file as it is; the "
                                 "copy stays until the file is saved again.)";
    // Any answer but Yes opens the file as it is on disk.
    if (platform::messageBox(question, caption, platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
        return;
    std::string cause;
    // A failed finish is reported, and the open still continues with the file as it is.
    if (!platform::finishInterruptedSave(path, &cause))
        platform::messageBox("Cannot finish the save of\n" + path + "\n\n" + cause +
                                 "\n\nThe file opens as it is; the copy stays.",
                             caption, platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace

void CSourceDoc::CIdeTextBuffer::SetModified(bool modified)
{
    // Every buffer change to the modified flag goes through the document, so the title's '*'
    // follows edits and saves.
    doc_.SetModifiedFlag(modified);
}

CSourceDoc::CSourceDoc() : xTextBuffer_(*this)
{
    Commands().on(cmd::EDIT_READ_ONLY, [this] { OnReadOnly(); });
    Commands().onUpdate(cmd::EDIT_READ_ONLY, [this](platform::CommandUpdate& u) {
        u.enable(true);
        u.setCheck(xTextBuffer_.IsReadOnly());
    });
    Commands().on(cmd::TOGGLE_BREAKPOINT, [this] { OnToggleBreakpoint(); });
}

CSourceDoc::~CSourceDoc() = default;

void CSourceDoc::SetPathName(const std::string& path)
{
    // The modified state is taken before the path changes, so the '*' can be put back on the title
    // after the new path is set.
    const bool modified = IsModified();
    platform::Document::SetPathName(path);
    strFileName_ = GetFileNameWithExt(path);
    strBaseName_ = GetFileBaseName(path);
    // The extension is taken from the file name; the views use it to decide the file kind.
    strExtension_ = ide::GetFileExtension(strFileName_);
    if (modified)
        SetTitle(GetTitle() + "*");
}

void CSourceDoc::SetModifiedFlag(bool modified)
{
    // The early return, together with the ends_with checks, keeps a title from getting two stars
    // or losing a character that is not a star.
    if (modified == IsModified())
        return;
    platform::Document::SetModifiedFlag(modified);
    const std::string& title = GetTitle();
    if (modified && !title.ends_with('*'))
        SetTitle(title + "*");
    else if (!modified && title.ends_with('*'))
        SetTitle(title.substr(0, title.size() - 1));
}

void CSourceDoc::DeleteContents()
{
    xTextBuffer_.FreeContents();
}

bool CSourceDoc::OnNewDocument()
{
    if (!platform::Document::OnNewDocument())
        return false;
    // A new document starts with DOS line ends.
    xTextBuffer_.ResetNew(LINE_END_DOS);
    return true;
}

bool CSourceDoc::OnOpenDocument(const std::string& path)
{
    if (!platform::Document::OnOpenDocument(path))
        return false;
    // This runs before the load, so a finished save is the text that loads.
    OfferInterruptedSave(path);
    if (!xTextBuffer_.LoadFromFile(path, -1))
        return false;
    // An open whose file time cannot be read fails, so a document never starts without a kept
    // time.
    if (!GetFileModifiedTime(path, fileTime_))
        return false;
    RestoreBreakpoints(path);
    return true;
}

bool CSourceDoc::OnSaveDocument(const std::string& path)
{
    const std::string ext = platform::lowerCase(ide::GetFileExtension(path));
    // The extension is lowercased, so "Main.PDE" gives "pde" and saves with LINE_END_UNIX; every
    // other extension passes -1.
    const int style = (ext == "sh" || ext == "pde") ? LINE_END_UNIX : -1;
    std::string cause;
    if (!xTextBuffer_.SaveToFile(path, style, true, &cause)) {
        // Every way a document is saved (Save, Save As, Save All, the save before a build,
        // on closing) ends here; the document stays modified.
        platform::messageBox(platform::cannotWriteFileText(path, cause), QApplication::applicationName().toStdString(),
                             platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // The time is refreshed after a successful save so that the document's own write is not later
    // seen as an outside change; a failed read leaves the old time.
    GetFileModifiedTime(path, fileTime_);
    return true;
}

void CSourceDoc::OnCloseDocument()
{
    // pView_ is cleared before the base close, so no mark can move a view that is going away.
    pView_ = nullptr;
    platform::Document::OnCloseDocument();
}

bool CSourceDoc::IsFileUnchanged() const
{
    std::filesystem::file_time_type now;
    // A time that cannot be read counts as changed. ReloadIfChanged then calls Reload, which
    // returns false for that same reason.
    return GetFileModifiedTime(GetPathName(), now) && now <= fileTime_;
}

void CSourceDoc::KeepCurrentFileTime()
{
    std::filesystem::file_time_type now;
    if (GetFileModifiedTime(GetPathName(), now))
        fileTime_ = now;
}

int CSourceDoc::ClampLine(int line) const
{
    // Clamps into 1..line count. For a 10-line text, 0 gives 1 and 25 gives 10; an empty text
    // gives 1 because the upper bound is max(1, 0).
    return std::clamp(line, 1, std::max(1, xTextBuffer_.GetLineCount()));
}

void CSourceDoc::ShowLine(int line, bool focus)
{
    if (!pView_)
        return;
    if (focus)
        pView_->setFocus();
    // GoToLine takes 0-based lines, while the marks use 1-based ones.
    pView_->GoToLine(line - 1);
}

void CSourceDoc::SetErrorLine(int line)
{
    if (xTextBuffer_.GetLineCount() == 0)
        return;
    line = ClampLine(line);
    xTextBuffer_.SetLineFlag(line - 1, LINEFLAG_ERROR, true, true);
    // The error line takes the focus; the execution line below moves the view without it.
    ShowLine(line, true);
}

void CSourceDoc::ClearErrorLine()
{
    if (xTextBuffer_.GetLineCount() > 0)
        xTextBuffer_.SetLineFlag(-1, LINEFLAG_ERROR, false, false);
}

void CSourceDoc::SetExecutionLine(int line)
{
    if (xTextBuffer_.GetLineCount() == 0)
        return;
    line = ClampLine(line);
    xTextBuffer_.SetLineFlag(line - 1, LINEFLAG_EXECUTION, true, true);
    ShowLine(line, false);
}

void CSourceDoc::ClearExecutionLine()
{
    if (xTextBuffer_.GetLineCount() > 0)
        xTextBuffer_.SetLineFlag(-1, LINEFLAG_EXECUTION, false, false);
}

void CSourceDoc::SetBreakpointLine(int line, bool set)
{
    if (xTextBuffer_.GetLineCount() == 0)
        return;
    line = ClampLine(line);
    xTextBuffer_.SetLineFlag(line - 1, LINEFLAG_BREAKPOINT, set, false);
    ShowLine(line, true);
}

void CSourceDoc::RestoreBreakpoints(const std::string& path)
{
    ISourceBreakpoints* breakpoints = GetSourceBreakpoints();
    if (!breakpoints)
        return;
    const std::string name = GetFileNameWithExt(path);
    for (const auto& [file, line] : breakpoints->GetBreakpoints()) {
        // A breakpoint matches by full path or by the same file name, so "a/x.c" also marks a
        // document opened as "b/x.c".
        if (file != path && GetFileNameWithExt(file) != name)
            continue;
        // Breakpoints past the current last line are skipped.
        if (line >= 1 && line <= xTextBuffer_.GetLineCount())
            xTextBuffer_.SetLineFlag(line - 1, LINEFLAG_BREAKPOINT, true, false);
    }
}

bool CSourceDoc::ReloadIfChanged()
{
    if (IsFileUnchanged())
        return true;
    return Reload();
}

bool CSourceDoc::Reload()
{
    const std::string path = GetPathName();
    if (path.empty())
        return false;
    std::filesystem::file_time_type time;
    // The time is read before anything changes, so a file whose time cannot be read leaves the
    // document untouched.
    if (!GetFileModifiedTime(path, time))
        return false;
    if (IsModified()) {
        // The file's text comes in as one edit of the document: Undo brings the user's
        // text back, and the document stays modified.
        CTextBuffer disk;
        if (!disk.LoadFromFile(path, -1))
            return false;
        std::string text;
        int lastLine = disk.GetLineCount() - 1;
        // Copies the disk text from (0, 0) to the end of its last line, which is the whole file.
        disk.GetText(0, 0, lastLine, disk.GetLineLength(lastLine), text);
        int ownLast = xTextBuffer_.GetLineCount() - 1;
        int endLine = 0, endChar = 0;
        // The delete and the insert share one undo group, so a single Undo restores the user's
        // text.
        xTextBuffer_.StartUndoGroup(false);
        bool done = xTextBuffer_.DeleteText(nullptr, 0, 0, ownLast, xTextBuffer_.GetLineLength(ownLast), ACTION_REPLACE) &&
                    xTextBuffer_.InsertText(nullptr, 0, 0, text, endLine, endChar, ACTION_REPLACE);
        xTextBuffer_.CloseUndoGroup();
        // The undo group is closed before this check, so a failed replace still leaves it closed.
        if (!done)
            return false;
    } else {
        // The buffer keeps what it held when the file cannot be read whole.
        if (!xTextBuffer_.LoadFromFile(path, -1))
            return false;
        // Without unsaved edits the loaded text matches the file, so the document is marked clean.
        SetModifiedFlag(false);
    }
    // The time read before the load is kept, so a write made during the load is still seen as a
    // change.
    fileTime_ = time;
    UpdateAllViews(nullptr);
    // Breakpoint marks are set again from the list for the reloaded text.
    RestoreBreakpoints(path);
    return true;
}

bool CSourceDoc::Save()
{
    return DoFileSave();
}

void CSourceDoc::GetFileNameParts(std::string& baseName, std::string& extension) const
{
    baseName = strBaseName_;
    extension = strExtension_;
}

void CSourceDoc::ApplyOptionsToViews()
{
    // Only the views that are source views take the options.
    for (platform::DocumentView* view : GetViews())
        if (auto* source = dynamic_cast<CSourceView*>(view))
            source->ApplyOptions();
}

void CSourceDoc::OnReadOnly()
{
    // The command toggles the state; the message is shown only when read-only is turned on.
    if (xTextBuffer_.IsReadOnly()) {
        xTextBuffer_.SetReadOnly(false);
        return;
    }
    xTextBuffer_.SetReadOnly(true);
    platform::messageBox("Document now read-only!", QApplication::applicationName().toStdString(), platform::MB_OK);
}

void CSourceDoc::OnToggleBreakpoint()
{
    ISourceBreakpoints* breakpoints = GetSourceBreakpoints();
    if (!pView_ || !breakpoints)
        return;
    // The caret line is 0-based, while the breakpoint list uses 1-based lines.
    const int caretLine = pView_->GetCursorPos().y;
    if (caretLine < 0 || caretLine >= xTextBuffer_.GetLineCount())
        return;
    const std::string path = GetPathName();
    int line = caretLine + 1;
    // A nonzero result from either call leaves the mark as it is. The range is checked again after
    // both calls, before the mark is set.
    if (breakpoints->CheckBreakpointLine(path, line) != 0)
        return;
    if (breakpoints->ToggleBreakpoint(path, line) != 0)
        return;
    if (line < 1 || line > xTextBuffer_.GetLineCount())
        return;
    // The mark follows the list, whatever the line showed before.
    xTextBuffer_.SetLineFlag(line - 1, LINEFLAG_BREAKPOINT, breakpoints->HasBreakpoint(path, line), false);
}

std::string CSourceDoc::ProposedFileName() const
{
    // Example: the title "sketch #3*" loses the star, is cut at the space to "sketch", and then
    // gets the part of the template's extension string before its first ';'. An empty name gets no
    // extension.
    std::string name = GetTitle();
    if (name.ends_with('*'))
        name.pop_back();
    size_t cut = name.find_first_of(" #%;/\\");
    if (cut != std::string::npos)
        name.resize(cut);
    std::string extensions;
    if (GetDocTemplate() && GetDocTemplate()->GetDocString(extensions, platform::DocTemplate::filterExt) && !name.empty())
        name += extensions.substr(0, extensions.find(';'));
    return name;
}

} // namespace ide
