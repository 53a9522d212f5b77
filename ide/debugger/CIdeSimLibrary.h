// One simulator library, loaded for one debugger record: reaches its factory, lists the
// device families and devices it simulates and creates simulators on it.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/settings/ISimDeviceCatalogue.h"
#include "platform/DynamicLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace ide {

class CIdeSimLibrary : public ISimDevices {
public:
    CIdeSimLibrary(std::string debuggerName, std::string libraryFile);
    ~CIdeSimLibrary() override;
    CIdeSimLibrary(const CIdeSimLibrary&) = delete;
    CIdeSimLibrary& operator=(const CIdeSimLibrary&) = delete;

    // True when the library loaded, has "_GetSimFactoryInterface@0" and that gave a factory.
    bool Load();
    bool IsLoaded() const;

    void GetFamilyList(std::vector<std::string>& families) const override;
    void GetDeviceList(const std::string& family, std::vector<std::string>& devices) const override;

    // Null when not loaded or the library cannot make one. The callbacks belong to the
    // library from this call on.
    IdeSimInterface* CreateSimulator(IdeSimInterfaceMessageCallback* messages,
                                     IdeSimInterfaceSymbolLookupCallback* symbols,
                                     IdeSimInterfaceDataPortCallback* dataPort, const std::string& device,
                                     const std::string& memory) const;

    const std::string& GetDebuggerName() const { return debuggerName; }
    const std::string& GetLibraryFile() const { return libraryFile; }

private:
    std::string debuggerName;
    std::string libraryFile;
    std::optional<platform::DynamicLibrary> module;
    GetSimFactoryInterfaceFunction* factoryFunction = nullptr;
    IdeSimFactory* factory = nullptr;
};

} // namespace ide
