/*
 * Lets the build, the debug session and the editor's Toggle Breakpoint reach the open documents.
 * It walks the document manager's list, picks out source documents by dynamic_cast, and asks the
 * caller-supplied callback for the active one. Path lookups compare the document's path name
 * exactly. Breakpoint toggling and queries go to the current project's breakpoint list and the
 * application's debug session.
 */
#include "ide/shell/app/CIdeDocuments.h"

#include "ide/debugger/BreakpointCommands.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/CBreakPointList.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"

namespace ide {

CIdeDocuments::CIdeDocuments(CIdeApp& app, CDocManagerEx& manager, ActiveDocument active)
    : app_(app), manager_(manager), active_(std::move(active))
{
}

CSourceDoc* CIdeDocuments::Find(const std::string& path) const
{
    for (platform::Document* doc : manager_.GetDocuments())
        if (auto* source = dynamic_cast<CSourceDoc*>(doc); source && source->GetPathName() == path)
            return source;
    return nullptr;
}

CSourceDoc* CIdeDocuments::Active() const
{
    // The result is null with no callback, with no active document, or when the active document is
    // not a source document.
    return dynamic_cast<CSourceDoc*>(active_ ? active_() : nullptr);
}

std::optional<std::string> CIdeDocuments::GetActiveSourceDocumentPath()
{
    CSourceDoc* doc = Active();
    if (!doc)
        return std::nullopt;
    return doc->GetPathName();
}

std::vector<std::string> CIdeDocuments::GetModifiedDocuments(bool activeOnly)
{
    std::vector<std::string> paths;
    // With activeOnly set, only the active source document is reported, if it is modified.
    // Otherwise every modified document in the manager is listed, source or not.
    if (activeOnly) {
        if (CSourceDoc* doc = Active(); doc && doc->IsModified())
            paths.push_back(doc->GetPathName());
        return paths;
    }
    for (platform::Document* doc : manager_.GetDocuments())
        if (doc->IsModified())
            paths.push_back(doc->GetPathName());
    return paths;
}

bool CIdeDocuments::SaveDocument(const std::string& path)
{
    // Only the first modified document with this path is saved. A path that is not open, or not
    // modified, counts as saved.
    for (platform::Document* doc : manager_.GetDocuments())
        if (doc->IsModified() && doc->GetPathName() == path)
            return doc->DoFileSave();
    return true;
}

std::vector<BreakpointDocument> CIdeDocuments::GetBreakpointDocuments()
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

std::string CIdeDocuments::GetActiveSourcePath()
{
    CSourceDoc* doc = Active();
    return doc ? doc->GetPathName() : std::string();
}

bool CIdeDocuments::IsOpen(const std::string& path)
{
    return Find(path) != nullptr;
}

bool CIdeDocuments::OpenDocument(const std::string& path, bool readOnly)
{
    // A document the user already has open stays as editable as it was.
    const bool wasOpen = Find(path) != nullptr;
    auto* doc = dynamic_cast<CSourceDoc*>(manager_.OpenDocumentFile(path));
    if (doc && readOnly && !wasOpen)
        doc->GetTextBuffer().SetReadOnly(true);
    return doc != nullptr;
}

bool CIdeDocuments::ReloadIfChanged(const std::string& path)
{
    CSourceDoc* doc = Find(path);
    // A path that is not open counts as up to date.
    return !doc || doc->ReloadIfChanged();
}

void CIdeDocuments::SetExecutionLine(const std::string& path, int line)
{
    if (CSourceDoc* doc = Find(path))
        doc->SetExecutionLine(line);
}

void CIdeDocuments::ClearExecutionLine(const std::string& path)
{
    if (CSourceDoc* doc = Find(path))
        doc->ClearExecutionLine();
}

void CIdeDocuments::SetBreakpointLine(const std::string& path, int line, bool set)
{
    if (CSourceDoc* doc = Find(path))
        doc->SetBreakpointLine(line, set);
}

int CIdeDocuments::CheckBreakpointLine(const std::string& path, int& line)
{
    // line is passed on by reference, so whatever the check writes to it reaches the caller.
    return ide::CheckBreakpointLine(app_.GetDebugSession(), path, line);
}

int CIdeDocuments::ToggleBreakpoint(const std::string& path, int line)
{
    CProject* project = app_.GetCurrentProject();
    // Without a project there is no breakpoint list, which is reported as kDebugNoCode.
    if (!project)
        return kDebugNoCode;
    return ide::ToggleBreakpoint(app_.GetDebugSession(), project->breakpoints, path, line);
}

bool CIdeDocuments::HasBreakpoint(const std::string& path, int line)
{
    CProject* project = app_.GetCurrentProject();
    // No current project means no breakpoint on any line.
    return project && project->breakpoints.Contains(path, line) != 0;
}

std::vector<std::pair<std::string, int>> CIdeDocuments::GetBreakpoints()
{
    std::vector<std::pair<std::string, int>> entries;
    CProject* project = app_.GetCurrentProject();
    if (!project)
        return entries;
    for (int i = 0; i < project->breakpoints.GetCount(); ++i) {
        std::string file;
        int line = 0;
        // Entries that GetBreakPoint fails to read are skipped, so the result can be shorter than
        // GetCount.
        if (project->breakpoints.GetBreakPoint(i, file, line))
            entries.emplace_back(file, line);
    }
    return entries;
}

} // namespace ide
