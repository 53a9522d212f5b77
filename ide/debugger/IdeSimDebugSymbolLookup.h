// The program's symbol-lookup callback for a simulator: function names and bounds from the
// session's debug map. Answers share one buffer for the whole process, valid until the next
// look-up.
#pragma once

#include "contracts/IdeSimInterfaces.h"

namespace ide {

class CIdeDebugMap;

class IdeSimDebugSymbolLookup final : public IdeSimInterfaceSymbolLookupCallback {
public:
    explicit IdeSimDebugSymbolLookup(const CIdeDebugMap* map) : map(map) {}
    virtual ~IdeSimDebugSymbolLookup() = default;

    const char* GetSymbolName(uint32_t address, uint32_t second, int* inside, uint32_t* start,
                              uint32_t* end) override;
    bool IsFunctionStart(uint32_t address) override;
    void Release() override; // deletes the object

private:
    const CIdeDebugMap* map; // not owned; outlives the simulator
};

} // namespace ide
