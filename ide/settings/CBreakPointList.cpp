/*
 * Keeps breakpoints in a vector addressed by index. Find scans it for a (file, line) pair, and the
 * index it returns is what the setters, GetBreakPoint and RemoveAt take. Removing an entry shifts
 * every later index down by one, so an index held across a removal no longer names the same
 * breakpoint.
 */
#include "ide/settings/CBreakPointList.h"

namespace ide {

bool CBreakPointList::Add(const std::string& file, int line, uint32_t address)
{
    // Duplicates are refused, so when RebuildFromDocuments meets the same path twice, each line is
    // still added only once.
    if (Find(file, line) >= 0)
        return false;
    entries.push_back({file, line, address, -1, 1});
    return true;
}

bool CBreakPointList::Remove(const std::string& file, int line, int& simulatorId)
{
    const int index = Find(file, line);
    if (index < 0)
        return false;
    // The id is read before the erase, which drops the entry it came from.
    simulatorId = entries[static_cast<std::size_t>(index)].simulatorId;
    RemoveAt(index);
    return true;
}

int CBreakPointList::Find(const std::string& file, int line) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].line == line && entries[i].file == file)
            return static_cast<int>(i);
    return -1;
}

int CBreakPointList::Contains(const std::string& file, int line) const
{
    // Shifts -1 to 0, so the result also works as a truth value.
    return Find(file, line) + 1;
}

bool CBreakPointList::GetBreakPoint(int index, std::string& file, int& line) const
{
    if (!valid(index))
        return false;
    file = entries[static_cast<std::size_t>(index)].file;
    line = entries[static_cast<std::size_t>(index)].line;
    return true;
}

bool CBreakPointList::SetLine(int index, int line)
{
    if (!valid(index))
        return false;
    entries[static_cast<std::size_t>(index)].line = line;
    return true;
}

bool CBreakPointList::SetSimulatorId(int index, int id)
{
    if (!valid(index))
        return false;
    entries[static_cast<std::size_t>(index)].simulatorId = id;
    return true;
}

bool CBreakPointList::SetAddress(int index, uint32_t address)
{
    if (!valid(index))
        return false;
    entries[static_cast<std::size_t>(index)].address = address;
    return true;
}

void CBreakPointList::ResetSimulatorIds()
{
    for (breakPointInfo& entry : entries)
        entry.simulatorId = -1;
}

void CBreakPointList::RemoveAt(int index)
{
    if (valid(index))
        entries.erase(entries.begin() + index);
}

void CBreakPointList::RebuildFromDocuments(const std::vector<BreakpointDocument>& documents)
{
    entries.clear();
    // The address stays unknown until a debug session sets it, and new entries start with no
    // simulator id.
    for (const BreakpointDocument& document : documents)
        for (int line : document.lines)
            Add(document.path, line, 0xFFFFFFFFu);
}

} // namespace ide
