/*
 * Answers the simulator's symbol questions from the debug map, writing the name into one static
 * buffer that each call overwrites.
 */
#include "ide/debugger/IdeSimDebugSymbolLookup.h"

#include "ide/debugger/CIdeDebugMap.h"

#include <cstdio>
#include <string>

namespace ide {

namespace {
char answer[256]; // one per process, by contract with the simulators
}

const char* IdeSimDebugSymbolLookup::GetSymbolName(uint32_t address, uint32_t second, int* inside,
                                                   uint32_t* start, uint32_t* end)
{
    std::string name;
    uint32_t first = CIdeDebugMap::kNoAddress;
    uint32_t last = CIdeDebugMap::kNoAddress;
    if (map)
        map->FindFunctionAt(address, name, first, last);
    // Inside only when the map gave both bounds and the second address lies between them, ends
    // included; e.g. first 0x100, last 0x1FF, second 0x1FF gives 1.
    const bool within = first != CIdeDebugMap::kNoAddress && last != CIdeDebugMap::kNoAddress &&
                        first <= second && second <= last;
    if (inside)
        *inside = within ? 1 : 0;
    if (start)
        *start = first;
    if (end)
        *end = last;
    if (!name.empty())
        std::snprintf(answer, sizeof answer, "%.255s", name.c_str());
    else
        std::snprintf(answer, sizeof answer, "0x%04X", address);
    return answer;
}

bool IdeSimDebugSymbolLookup::IsFunctionStart(uint32_t address)
{
    return map && map->IsFunctionStart(address);
}

void IdeSimDebugSymbolLookup::Release()
{
    delete this;
}

} // namespace ide
