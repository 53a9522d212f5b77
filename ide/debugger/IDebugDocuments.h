// The open source documents as the debug session sees them: which are open and which lines
// carry breakpoints, opening a file to show a line, and the execution and breakpoint marks.
// The application hands the document manager's face; tests hand a fake. Lines are 1-based.
#pragma once

#include "ide/settings/CBreakPointList.h"

#include <string>
#include <vector>

namespace ide {

class IDebugDocuments {
public:
    virtual ~IDebugDocuments() = default;

    // The open source documents with their breakpoint lines, in the document manager's order.
    virtual std::vector<BreakpointDocument> GetBreakpointDocuments() = 0;
    // The path of the active source document; "" when none is active.
    virtual std::string GetActiveSourcePath() = 0;
    virtual bool IsOpen(const std::string& path) = 0;
    // Opens the file, or activates its open document; the listing opens read-only. False
    // when it cannot be opened.
    virtual bool OpenDocument(const std::string& path, bool readOnly) = 0;
    // Loads an open document again when its file changed on disk; false when that failed.
    virtual bool ReloadIfChanged(const std::string& path) = 0;

    virtual void SetExecutionLine(const std::string& path, int line) = 0;
    virtual void ClearExecutionLine(const std::string& path) = 0;
    virtual void SetBreakpointLine(const std::string& path, int line, bool set) = 0;
};

} // namespace ide
