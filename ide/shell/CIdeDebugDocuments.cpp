/*
 * Serves the debugger and the source editor's breakpoint commands over the document manager's open
 * documents, using only those that are CSourceDoc. Documents are looked up by exact path through
 * Find, and each mark call on a path that is not open does nothing. Breakpoint changes go to the
 * debug session and the current project's breakpoint list held by the application. The active
 * document comes from a callback supplied by the owner.
 */
#include "ide/shell/CIdeDebugDocuments.h"

#include "ide/debugger/BreakpointCommands.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/CDocManagerEx.h"
#include "ide/shell/CIdeApp.h"

CIdeDebugDocuments::CIdeDebugDocuments(CIdeApp& app, CDocManagerEx& manager, ActiveDocument active)
    : app_(app), manager_(manager), active_(std::move(active))
{
}

// A linear search with an exact, case-sensitive path comparison; documents that are not source
// documents are passed over, and the first match wins.
CSourceDoc* CIdeDebugDocuments::Find(const std::string& path) const
{
    for (platform::Document* doc : manager_.GetDocuments())
        if (auto* source = dynamic_cast<CSourceDoc*>(doc); source && source->GetPathName() == path)
            return source;
    return nullptr;
}

// Every open source document gets an entry, even one with no breakpoints, whose list is then
// empty.
std::vector<BreakpointDocument> CIdeDebugDocuments::GetBreakpointDocuments()
{
    std::vector<BreakpointDocument> documents;
    for (platform::Document* doc : manager_.GetDocuments()) {
        auto* source = dynamic_cast<CSourceDoc*>(doc);
        if (!source)
            continue;
        BreakpointDocument entry{source->GetPathName(), {}};
        const CTextBuffer& buffer = source->GetTextBuffer();
        for (int line = 0; line < buffer.GetLineCount(); ++line)
            if (buffer.GetLineFlags(line) & LINEFLAG_BREAKPOINT)
                entry.lines.push_back(line + 1);
        documents.push_back(std::move(entry));
    }
    return documents;
}

std::string CIdeDebugDocuments::GetActiveSourcePath()
{
    // An unset callback, no active document or a non-source document gives an empty path.
    auto* source = dynamic_cast<CSourceDoc*>(active_ ? active_() : nullptr);
    return source ? source->GetPathName() : std::string();
}

bool CIdeDebugDocuments::OpenDocument(const std::string& path, bool readOnly)
{
    // Whether the file was open must be known before OpenDocumentFile, which makes it open.
    const bool wasOpen = Find(path) != nullptr;
    auto* source = dynamic_cast<CSourceDoc*>(manager_.OpenDocumentFile(path));
    if (!source)
        return false;
    // Only a newly opened document is made read-only; one the user already has open keeps its
    // state.
    if (readOnly && !wasOpen)
        source->GetTextBuffer().SetReadOnly(true);
    return true;
}

bool CIdeDebugDocuments::ReloadIfChanged(const std::string& path)
{
    CSourceDoc* source = Find(path);
    // A path that is not open counts as success, since there is nothing to reload.
    return !source || source->ReloadIfChanged();
}

void CIdeDebugDocuments::SetExecutionLine(const std::string& path, int line)
{
    if (CSourceDoc* source = Find(path))
        source->SetExecutionLine(line);
}

void CIdeDebugDocuments::ClearExecutionLine(const std::string& path)
{
    if (CSourceDoc* source = Find(path))
        source->ClearExecutionLine();
}

void CIdeDebugDocuments::SetBreakpointLine(const std::string& path, int line, bool set)
{
    if (CSourceDoc* source = Find(path))
        source->SetBreakpointLine(line, set);
}

int CIdeDebugDocuments::CheckBreakpointLine(const std::string& path, int& line)
{
    // The session may move the line, which is passed by reference, to where a breakpoint can
    // stand.
    return ::CheckBreakpointLine(app_.GetDebugSession(), path, line);
}

int CIdeDebugDocuments::ToggleBreakpoint(const std::string& path, int line)
{
    CProject* project = app_.GetCurrentProject();
    // Without a current project there is no breakpoint list to change, and the fixed code 1164 is
    // returned.
    if (!project)
        return 1164;
    return ::ToggleBreakpoint(app_.GetDebugSession(), project->breakpoints, path, line);
}

bool CIdeDebugDocuments::HasBreakpoint(const std::string& path, int line)
{
    CProject* project = app_.GetCurrentProject();
    return project && project->breakpoints.Contains(path, line) != 0;
}

std::vector<std::pair<std::string, int>> CIdeDebugDocuments::GetBreakpoints()
{
    std::vector<std::pair<std::string, int>> out;
    if (CProject* project = app_.GetCurrentProject())
        for (int i = 0; i < project->breakpoints.GetCount(); ++i)
            out.emplace_back(project->breakpoints.At(i).file, project->breakpoints.At(i).line);
    return out;
}
