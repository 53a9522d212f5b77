// A simulator library for the binding tests whose answers the test chooses: the family
// and device texts, whether a factory is handed out at all, and a count of the simulators
// asked for. Built without its export (NO_FACTORY_EXPORT) it stands for a library that
// lacks one.
#include "contracts/IdeSimInterfaces.h"

#include <string>

namespace {

std::string families;
std::string devices;
bool handOutFactory = true;
int createCalls = 0;

class FakeFactory final : public IdeSimFactory {
public:
    const char* GetFamilies() override { return families.c_str(); }
    const char* GetDevices(const char* family) override
    {
        lastFamily = family;
        return devices.c_str();
    }
    IdeSimInterface* CreateSimulator(IdeSimInterfaceMessageCallback* messages, IdeSimInterfaceSymbolLookupCallback* symbols,
                                     IdeSimInterfaceDataPortCallback* dataPort, const char*, const char*) override
    {
        ++createCalls;
        messages->Release();
        symbols->Release();
        dataPort->Release();
        return nullptr;
    }
    std::string lastFamily;
};

FakeFactory factory;

} // namespace

extern "C" {
#ifndef NO_FACTORY_EXPORT
__attribute__((visibility("default"))) IdeSimFactory* GetSimFactoryInterface()
{
    return handOutFactory ? &factory : nullptr;
}
#endif
__attribute__((visibility("default"))) void FakeSimSet(const char* familyText, const char* deviceText, bool factoryOut)
{
    families = familyText;
    devices = deviceText;
    handOutFactory = factoryOut;
    createCalls = 0;
}
__attribute__((visibility("default"))) int FakeSimCreateCalls()
{
    return createCalls;
}
__attribute__((visibility("default"))) const char* FakeSimLastFamily()
{
    return factory.lastFamily.c_str();
}
}
