// The debug session's part of the variables window: the rows of a stop with their values,
// and the writes of values typed into it.
#include "ide/debugger/CIdeDebug.h"

#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/WatchVariableRules.h"
#include "ide/settings/CProject.h"

#include <array>

namespace ide {

namespace {

// The size of every memory space the simulator has (0 for one it has not).
std::vector<uint32_t> spaceSizes(IdeSimInterface& simulator)
{
    std::vector<uint32_t> sizes(static_cast<std::size_t>(std::max(0, simulator.GetMemorySpaceCount())), 0);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        uint32_t size = 0;
        if (simulator.GetMemorySpaceInfo(static_cast<int>(i), nullptr, &size) == 1)
            sizes[i] = size;
    }
    return sizes;
}

// Whether count bytes at the address lie inside the space.
bool inside(const std::vector<uint32_t>& sizes, int space, uint32_t address, uint32_t count)
{
    if (space < 0 || static_cast<std::size_t>(space) >= sizes.size() || count == 0)
        return false;
    const uint64_t end = uint64_t{address} + count;
    return end <= sizes[space];
}

// ARM values lie in space 1; an address above 0x3FFFFFFF names space 0 from 0x40000000 on.
void armSpace(uint32_t& address, int& space)
{
    space = 1;
    if (address > 0x3FFFFFFF) {
        address -= 0x40000000;
        space = 0;
    }
}

} // namespace

WatchContext CIdeDebug::GetWatchContext() const
{
    return {project.GetToolkitName(), library ? library->GetDebuggerName() : project.GetDebuggerName()};
}

void CIdeDebug::RefreshVariables(bool clear, bool reloadNames)
{
    IDebugVariablesWindow* window = host.GetWindows().Variables();
    if (!window || !simulator || IsBusy())
        return;
    if (reloadNames) {
        window->SetMemoryTypeName(-1, "");
        for (int i = 0; i < simulator->GetMemorySpaceCount(); ++i) {
            const char* name = nullptr;
            uint32_t size = 0;
            if (simulator->GetMemorySpaceInfo(i, &name, &size) == 1)
                window->SetMemoryTypeName(i, name ? name : "");
        }
    }
    if (clear)
        return;
    uint32_t pc = 0, frame = 0;
    if (simulator->GetPCAndFrame(&pc, &frame) != 0)
        return;
    const WatchContext context = GetWatchContext();
    const std::vector<uint32_t> sizes = spaceSizes(*simulator);
    std::vector<IDE_WatchVariable> rows;
    map->GetWatchVariables(pc, context, rows, {window->GetOpenArrays(), sizes});

    const bool arm = watchrules::IsGnuArm7(context);
    const bool family8051 = watchrules::Is8051Family(context);
    const bool frame6808 = context.debuggerName.find("6808") != std::string::npos;
    uint32_t stackBase = 0;
    if (family8051) {
        uint8_t base[2] = {};
        uint32_t read = 0;
        if (inside(sizes, 2, 8, 2) && simulator->ReadMemory(8, base, 2, &read, 2) == 0 && read == 2)
            stackBase = base[0] + 256u * base[1];
    }

    for (IDE_WatchVariable& row : rows) {
        row.displayName = row.parent >= 0 && (row.type & 0x30) == IDE_WATCH_KIND_MEMBER
                              ? rows[row.parent].displayName + "." + row.name
                              : row.name;
        row.valueSize = 0;
        uint32_t address = static_cast<uint32_t>(row.offset);
        int space = row.space;
        if (arm) {
            const bool inRegister = (row.type & IDE_WATCH_IN_REGISTER) != 0;
            if (inRegister) {
                row.value = simulator->GetRegister(GetArmRegisterName(row.offset).c_str());
                row.valueSize = 4;
                row.size = 4;
                row.address = 0;
                continue;
            }
            if (row.frameRelative)
                address = simulator->GetRegister(GetArmRegisterName(row.space).c_str()) + row.offset;
        } else if (family8051 && row.frameRelative && row.space == 3) {
            address = static_cast<uint32_t>(row.offset) + stackBase;
        } else if (row.frameRelative) {
            address += frame + (frame6808 ? 1 : 0);
        }
        row.address = address;
        if (arm)
            armSpace(address, space);
        // A row whose place is not in its space (a local at a stack offset) has no address.
        if (!inside(sizes, space, address, 1)) {
            row.address = IDE_WATCH_NO_ADDRESS;
            continue;
        }
        if (row.IsArray()) {
            row.value = address;
            row.valueSize = 2;
            continue;
        }
        // Nothing is read of a value that does not lie whole inside its space.
        std::array<uint8_t, 8> bytes{};
        uint32_t read = 0;
        if (row.size == 0 || row.size > bytes.size() || !inside(sizes, space, address, row.size))
            continue;
        if (simulator->ReadMemory(address, bytes.data(), row.size, &read, space) != 0 || read != row.size)
            continue;
        watchrules::DecodeValue(row, bytes.data(), row.size, context);
    }
    window->SetVariables(std::move(rows));
}

int CIdeDebug::WriteVariable(IDE_WatchVariable& row, uint64_t value)
{
    if (!simulator)
        return kDebugNoSimulator;
    if (IsBusy())
        return kDebugWriteBusy;
    const WatchContext context = GetWatchContext();
    const uint32_t count = row.valueSize & 0xFF;
    // ARM register values are shown, not written: their address is no memory.
    if (count == 0 || count > 8 || row.IsArray() || (watchrules::IsGnuArm7(context) && (row.type & IDE_WATCH_IN_REGISTER)))
        return kDebugWriteRefused;
    int space = row.space;
    uint32_t address = row.address;
    if (watchrules::IsGnuArm7(context))
        armSpace(address, space);
    if (!inside(spaceSizes(*simulator), space, address, count))
        return kDebugWriteRefused;
    uint8_t bytes[8] = {};
    watchrules::EncodeValue(row, value, context, bytes);
    const int result = WriteMemory(address, bytes, count, space, kVariables);
    if (result != 0)
        return result;
    // The row shows what the space holds now, which may differ from what was written (a bit
    // takes 0 or 1).
    uint32_t read = 0;
    if (simulator->ReadMemory(address, bytes, count, &read, space) == 0 && read == count) {
        watchrules::DecodeValue(row, bytes, count, context);
        return 0;
    }
    row.value = static_cast<uint32_t>(value);
    row.value8[0] = static_cast<uint32_t>(value);
    row.value8[1] = static_cast<uint32_t>(value >> 32);
    return 0;
}

} // namespace ide
