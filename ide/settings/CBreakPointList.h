// The project's breakpoints: one entry per (file, line), in the order they were added, with
// the code address and the simulator's id while a debug session has set them. The open
// source documents mirror the list with their breakpoint line flags; the debugger keeps the
// two in step and rebuilds the list from the documents whenever it verifies breakpoints.
// The list lives with the project and is never stored in a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ide {

// One open source document as the breakpoint list sees it: its path and the 1-based lines
// that carry the breakpoint flag, in line order.
struct BreakpointDocument {
    std::string path;
    std::vector<int> lines;
};

class CBreakPointList {
public:
    struct breakPointInfo {
        std::string file;            // the document's full path
        int line = 0;                // 1-based
        uint32_t address = 0xFFFFFFFFu;
        int simulatorId = -1;        // -1 while not set in a simulator
        uint32_t flag = 1;
    };

    virtual ~CBreakPointList() = default;

    // False when (file, line) is there already; files compare exactly.
    bool Add(const std::string& file, int line, uint32_t address);
    // False when absent; else the entry's simulator id is given out and the entry goes.
    bool Remove(const std::string& file, int line, int& simulatorId);
    int Find(const std::string& file, int line) const;     // -1 when absent
    int Contains(const std::string& file, int line) const; // index + 1, 0 when absent

    bool GetBreakPoint(int index, std::string& file, int& line) const;
    bool SetLine(int index, int line);
    bool SetSimulatorId(int index, int id);
    bool SetAddress(int index, uint32_t address);
    void ResetSimulatorIds();
    void RemoveAt(int index);
    void Clear() { entries.clear(); }

    // Empties the list and adds every flagged line of the documents, in their order.
    void RebuildFromDocuments(const std::vector<BreakpointDocument>& documents);

    int GetCount() const { return static_cast<int>(entries.size()); }
    const breakPointInfo& At(int index) const { return entries.at(static_cast<std::size_t>(index)); }

private:
    bool valid(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<breakPointInfo> entries;
};

} // namespace ide
