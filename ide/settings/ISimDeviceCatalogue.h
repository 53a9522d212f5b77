// The device families and devices that the debuggers' simulator libraries offer, for the
// pages where a project chooses its device. The debugger implements it over its simulator
// libraries, so the pages list what a library offers without knowing how it is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ide {

// The families and devices of one loaded simulator library.
class ISimDevices {
public:
    virtual ~ISimDevices() = default;
    virtual void GetFamilyList(std::vector<std::string>& families) const = 0;
    virtual void GetDeviceList(const std::string& family, std::vector<std::string>& devices) const = 0;
};

class ISimDeviceCatalogue {
public:
    virtual ~ISimDeviceCatalogue() = default;
    // The simulator library of a debugger record, loaded; null when it does not load or
    // offers no simulator.
    virtual std::unique_ptr<ISimDevices> Open(const std::string& debuggerName, const std::string& libraryFile) const = 0;
};

} // namespace ide
