// The open documents of the main window as the build and the debugger see them: the active
// source document, the modified ones and saving them; the breakpoint lines of the open
// sources, opening a file to show a line and the execution and breakpoint marks; and, for
// a document's Toggle Breakpoint, the project's breakpoint list and the running session.
#pragma once

#include "ide/debugger/IDebugDocuments.h"
#include "ide/editor/ISourceBreakpoints.h"
#include "ide/build/IBuildDocuments.h"

#include <functional>

namespace platform {
class Document;
}

namespace ide {

class CDocManagerEx;
class CIdeApp;
class CSourceDoc;

class CIdeDocuments : public IBuildDocuments, public IDebugDocuments, public ISourceBreakpoints {
public:
    using ActiveDocument = std::function<platform::Document*()>;
    CIdeDocuments(CIdeApp& app, CDocManagerEx& manager, ActiveDocument active);

    // The build.
    std::optional<std::string> GetActiveSourceDocumentPath() override;
    std::vector<std::string> GetModifiedDocuments(bool activeOnly) override;
    bool SaveDocument(const std::string& path) override;

    // The debug session.
    std::vector<BreakpointDocument> GetBreakpointDocuments() override;
    std::string GetActiveSourcePath() override;
    bool IsOpen(const std::string& path) override;
    bool OpenDocument(const std::string& path, bool readOnly) override;
    bool ReloadIfChanged(const std::string& path) override;
    void SetExecutionLine(const std::string& path, int line) override;
    void ClearExecutionLine(const std::string& path) override;
    void SetBreakpointLine(const std::string& path, int line, bool set) override;

    // Toggle Breakpoint of a source document.
    int CheckBreakpointLine(const std::string& path, int& line) override;
    int ToggleBreakpoint(const std::string& path, int line) override;
    bool HasBreakpoint(const std::string& path, int line) override;
    std::vector<std::pair<std::string, int>> GetBreakpoints() override;

private:
    CSourceDoc* Find(const std::string& path) const;
    CSourceDoc* Active() const;

    CIdeApp& app_;
    CDocManagerEx& manager_;
    ActiveDocument active_;
};

} // namespace ide
