// An output host for tests: a fixed toolkit, a project lookup that prefixes the name, and a
// record of every document the panes asked to open (the editor's stand-in).
#pragma once

#include "ide/shell/output/IOutputHost.h"

#include <string>
#include <utility>
#include <vector>

namespace ide {

class OutputTestHost : public IOutputHost {
public:
    std::string ToolkitName() override { return toolkit; }
    std::string ResolveLocatedFile(const std::string& file) override { return "/project/" + file; }
    void OpenLocatedLine(const std::string& path, int line) override { opened.emplace_back(path, line); }
    void ClearErrorLines() override { ++clearedErrorLines; }

    std::string toolkit = "SDCC 8051";
    std::vector<std::pair<std::string, int>> opened;
    int clearedErrorLines = 0;
};

} // namespace ide
