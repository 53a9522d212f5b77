/*
 * Collects COM-number-to-device mappings that have not yet been written. DeviceOf and
 * ExistingNumbers answer as though those mappings were already in place, and Write stores each one
 * and then clears them.
 */
#include "ide/settings/ui/PendingPortMap.h"

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/comms/CComms.h"
#include "platform/comms/PortMapping.h"

#include <algorithm>
#include <filesystem>

namespace ide {

namespace {

constexpr int kMaxPorts = 256;

} // namespace

bool SerialDeviceExists(const std::string& device)
{
    std::error_code ec;
    // An empty device name never exists; a filesystem error also counts as not existing.
    return !device.empty() && std::filesystem::exists(device, ec);
}

void PendingPortMap::Map(int comNumber, const std::string& device)
{
    pending_[comNumber] = device;
}

std::string PendingPortMap::DeviceOf(int port) const
{
    // port counts from zero while the keys are COM numbers: port 0 looks up COM1.
    const auto mapped = pending_.find(port + 1);
    return mapped != pending_.end() ? mapped->second : platform::commPortDevice(port);
}

std::vector<int> PendingPortMap::ExistingNumbers() const
{
    std::vector<int> numbers(kMaxPorts, 0);
    // ListCommPorts fills at most kMaxPorts numbers, and the vector is cut to the count it
    // returns.
    numbers.resize(static_cast<std::size_t>(CComms::ListCommPorts(numbers.data(), kMaxPorts)));
    // A pending name replaces what the hive says of that number.
    std::erase_if(numbers, [this](int n) { return pending_.contains(n); });
    // A pending number is listed only when its device exists, so mapping to a missing device hides
    // that number.
    for (const auto& [n, device] : pending_)
        if (SerialDeviceExists(device))
            numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void PendingPortMap::Write()
{
    for (const auto& [n, device] : pending_)
        if (platform::mapCommPort(n, device) != platform::kRegOk)
            platform::messageBox("COM" + std::to_string(n) + " could not be mapped to " + device +
                                     ": the user's settings cannot be written.",
                                 {}, platform::MB_OK | platform::MB_ICONERROR);
    // Every pending mapping is dropped, including any that failed to write.
    pending_.clear();
}

} // namespace ide
