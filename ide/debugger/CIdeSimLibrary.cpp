/*
 * Loads one simulator library on request and reaches its factory: Load opens the module, looks up
 * the factory function and calls it once. The three pointers it fills together decide IsLoaded.
 * The family list, the device list and CreateSimulator all go through that factory, and they give
 * empty lists or null until every step of Load has succeeded.
 */
#include "ide/debugger/CIdeSimLibrary.h"

#include "ide/debugger/SimNameList.h"

#include <utility>

namespace ide {

CIdeSimLibrary::CIdeSimLibrary(std::string debuggerName, std::string libraryFile)
    : debuggerName(std::move(debuggerName)), libraryFile(std::move(libraryFile))
{
}

CIdeSimLibrary::~CIdeSimLibrary()
{
    // The factory belongs to the library: it is forgotten, never released.
    factory = nullptr;
    factoryFunction = nullptr;
    // The module is reset last, after the pointers obtained from it have been dropped.
    module.reset();
}

bool CIdeSimLibrary::Load()
{
    if (libraryFile.empty())
        return false;
    module = platform::DynamicLibrary::load(libraryFile);
    if (!module)
        return false;
    // A missing symbol leaves the module open, but IsLoaded stays false because factoryFunction is
    // null.
    factoryFunction = module->function<GetSimFactoryInterfaceFunction>("_GetSimFactoryInterface@0");
    if (!factoryFunction)
        return false;
    // A null factory makes Load return false even though module and factoryFunction stay set.
    factory = factoryFunction();
    return factory != nullptr;
}

bool CIdeSimLibrary::IsLoaded() const
{
    return module && factoryFunction && factory;
}

void CIdeSimLibrary::GetFamilyList(std::vector<std::string>& families) const
{
    families.clear();
    if (!IsLoaded())
        return;
    // Copied before splitting: the library owns its text.
    if (const char* text = factory->GetFamilies())
        AppendSimNames(std::string(text), families);
}

void CIdeSimLibrary::GetDeviceList(const std::string& family, std::vector<std::string>& devices) const
{
    devices.clear();
    if (!IsLoaded())
        return;
    if (const char* text = factory->GetDevices(family.c_str()))
        AppendSimNames(std::string(text), devices);
}

IdeSimInterface* CIdeSimLibrary::CreateSimulator(IdeSimInterfaceMessageCallback* messages,
                                                 IdeSimInterfaceSymbolLookupCallback* symbols,
                                                 IdeSimInterfaceDataPortCallback* dataPort,
                                                 const std::string& device, const std::string& memory) const
{
    if (!IsLoaded())
        return nullptr;
    return factory->CreateSimulator(messages, symbols, dataPort, device.c_str(), memory.c_str());
}

} // namespace ide
