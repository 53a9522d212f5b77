// The stand-in simulator library's factory: one family, "Generic", with the devices "8051"
// and "8052"; and the library's export that hands it out.
#pragma once

#include "contracts/IdeSimInterfaces.h"

namespace sim51 {

class Sim51Factory final : public IdeSimFactory {
public:
    const char* GetFamilies() override;
    const char* GetDevices(const char* family) override; // "" for an unknown family
    // Null for an unknown device; its callbacks are released then.
    IdeSimInterface* CreateSimulator(IdeSimInterfaceMessageCallback* messages,
                                     IdeSimInterfaceSymbolLookupCallback* symbols,
                                     IdeSimInterfaceDataPortCallback* dataPort, const char* device,
                                     const char* memory) override;
};

} // namespace sim51

extern "C" __attribute__((visibility("default"))) IdeSimFactory* GetSimFactoryInterface();
