/*
 * Names one family and its two devices, builds a Sim51Simulator of the matching variant for a
 * device name and hands it the three callbacks. An unknown device gets no simulator.
 */
#include "outside/sim51/Sim51Factory.h"

#include "outside/sim51/Sim51Simulator.h"

#include <cstring>

namespace sim51 {

namespace {
constexpr const char* kFamily = "Generic";
constexpr const char* kDevices = "8051,8052";
} // namespace

const char* Sim51Factory::GetFamilies()
{
    return kFamily;
}

const char* Sim51Factory::GetDevices(const char* family)
{
    // A null or different family gets an empty device list.
    return family && std::strcmp(family, kFamily) == 0 ? kDevices : "";
}

IdeSimInterface* Sim51Factory::CreateSimulator(IdeSimInterfaceMessageCallback* messages,
                                               IdeSimInterfaceSymbolLookupCallback* symbols,
                                               IdeSimInterfaceDataPortCallback* dataPort, const char* device,
                                               const char*)
{
    // Device names must match exactly, including case.
    if (device && std::strcmp(device, "8051") == 0)
        return new Sim51Simulator(Device8051::Variant::k8051, messages, symbols, dataPort);
    if (device && std::strcmp(device, "8052") == 0)
        return new Sim51Simulator(Device8051::Variant::k8052, messages, symbols, dataPort);
    // The callbacks were handed over with the call: ended here when no simulator takes them.
    if (messages)
        messages->Release();
    if (symbols)
        symbols->Release();
    if (dataPort)
        dataPort->Release();
    return nullptr;
}

} // namespace sim51

IdeSimFactory* GetSimFactoryInterface()
{
    // A single factory built on the first call; every call returns its address.
    static sim51::Sim51Factory factory;
    return &factory;
}
