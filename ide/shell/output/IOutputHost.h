// What the output panes need from the rest of `ide`: the toolkit whose error formats the
// Build pane parses, and the documents a located line opens. The application provides it;
// tests provide one that records what was asked.
#pragma once

#include <string>

namespace ide {

class IOutputHost {
public:
    virtual ~IOutputHost() = default;
    // The current project's toolkit name (chooses the error-line parsers).
    virtual std::string ToolkitName() = 0;
    // The source path of a file named by a located line: found in the project, else "".
    virtual std::string ResolveLocatedFile(const std::string& file) = 0;
    // Opens the path as a document; a source document gets its error line set to `line`.
    virtual void OpenLocatedLine(const std::string& path, int line) = 0;
    // Clears the error line of every open source document.
    virtual void ClearErrorLines() = 0;
};

} // namespace ide
