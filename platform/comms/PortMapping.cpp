#include "platform/comms/PortMapping.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

constexpr int kDefaultComCount = 20;

std::string defaultDevice(int port)
{
    if (port >= 0 && port < 4)
        return "/dev/ttyS" + std::to_string(port);
    if (port >= 4 && port < 12)
        return "/dev/ttyUSB" + std::to_string(port - 4);
    if (port >= 12 && port < kDefaultComCount)
        return "/dev/ttyACM" + std::to_string(port - 12);
    return {};
}

// "COM7" -> 7; anything else -> 0.
int comNumber(std::string_view name)
{
    if (name.size() < 4 || name.size() > 12)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return 0;
    long n = 0;
    for (char c : name.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        n = n * 10 + (c - '0');
        if (n > 1000000)
            return 0;
    }
    return static_cast<int>(n);
}

} // namespace

std::string commPortDevice(int port)
{
    if (port < 0)
        return {};
    if (auto key = RegKey::open(Hive::CurrentUser, kSerialPortsKey)) {
        if (auto mapped = key->readString("COM" + std::to_string(port + 1)); mapped && !mapped->empty())
            return *mapped;
    }
    return defaultDevice(port);
}

std::vector<int> existingCommNumbers()
{
    std::vector<int> candidates;
    for (int n = 1; n <= kDefaultComCount; ++n)
        candidates.push_back(n);
    if (auto key = RegKey::open(Hive::CurrentUser, kSerialPortsKey)) {
        for (const std::string& name : key->valueNames())
            if (int n = comNumber(name); n > 0)
                candidates.push_back(n);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<int> existing;
    for (int n : candidates) {
        const std::string device = commPortDevice(n - 1);
        std::error_code ec;
        if (!device.empty() && std::filesystem::exists(device, ec))
            existing.push_back(n);
    }
    return existing;
}

} // namespace platform
