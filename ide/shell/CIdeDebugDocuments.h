// The open source documents as the debugger sees them, over the document manager: their
// breakpoint lines, the active one, opening a file to show a line, and the execution and
// breakpoint marks; and the source documents' Toggle Breakpoint, which goes to the running
// debug session or, without one, to the project's breakpoint list.
#pragma once

#include "ide/debugger/IDebugDocuments.h"
#include "ide/editor/ISourceBreakpoints.h"

#include <functional>

class CDocManagerEx;
class CIdeApp;
class CSourceDoc;

namespace platform {
class Document;
}

class CIdeDebugDocuments : public IDebugDocuments, public ISourceBreakpoints {
public:
    using ActiveDocument = std::function<platform::Document*()>;
    CIdeDebugDocuments(CIdeApp& app, CDocManagerEx& manager, ActiveDocument active);

    std::vector<BreakpointDocument> GetBreakpointDocuments() override;
    std::string GetActiveSourcePath() override;
    bool IsOpen(const std::string& path) override { return Find(path) != nullptr; }
    bool OpenDocument(const std::string& path, bool readOnly) override;
    bool ReloadIfChanged(const std::string& path) override;
    void SetExecutionLine(const std::string& path, int line) override;
    void ClearExecutionLine(const std::string& path) override;
    void SetBreakpointLine(const std::string& path, int line, bool set) override;

    int CheckBreakpointLine(const std::string& path, int& line) override;
    int ToggleBreakpoint(const std::string& path, int line) override;
    bool HasBreakpoint(const std::string& path, int line) override;
    std::vector<std::pair<std::string, int>> GetBreakpoints() override;

private:
    CSourceDoc* Find(const std::string& path) const;

    CIdeApp& app_;
    CDocManagerEx& manager_;
    ActiveDocument active_;
};
