/*
 * Maps 0-based serial port numbers to device paths: a non-empty value "COM<n+1>" in the user
 * hive's "Serial Ports" key wins, and otherwise a fixed table of twenty defaults applies. On that
 * lookup it builds user-facing names, the list of COM numbers whose device exists, and a sorted
 * listing of the serial devices in a folder, and it writes or reloads the map. existingCommNumbers
 * checks the twenty default numbers together with every COM number named in the hive.
 */
#include "platform/comms/PortMapping.h"

#include "platform/Registry.h"
#include "platform/StringHelpers.h"
#include "platform/comms/SerialNumberText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <tuple>

namespace platform {

namespace {

// The default table covers COM1-COM20, and existingCommNumbers starts from these same twenty
// numbers.
constexpr int kDefaultComCount = 20;

// For example, port 5 (COM6) falls in the second band and gives "/dev/ttyUSB1"; a negative port,
// or one of 20 and up, gives an empty string.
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

// "COM7" -> 7; anything else, a number outside the map's range too -> 0.
int comNumber(std::string_view name)
{
    // The prefix test ignores case, so "com7" counts too; parseComNumber accepts only plain digits
    // in 1-256, so "COM0" and "COM7a" both give 0.
    if (name.size() < 3 || !equalsNoCase(name.substr(0, 3), "COM"))
        return 0;
    return parseComNumber(name.substr(3)).value_or(0);
}

// "ttyUSB12" of kind "ttyUSB" -> 12; -1 when the name is not the kind and a number.
int deviceNumber(std::string_view name, std::string_view kind)
{
    // At most six digits pass, which keeps n * 10 within int. A longer lookalike such as "ttySAC0"
    // passes the prefix test and is then refused by the digit check.
    if (!name.starts_with(kind) || name.size() == kind.size() || name.size() > kind.size() + 6)
        return -1;
    int n = 0;
    for (char c : name.substr(kind.size())) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::string commPortDevice(int port)
{
    // A negative port has no COM number, so it can have neither a hive value nor a default.
    if (port < 0)
        return {};
    // An empty hive value is treated as absent and falls through to the default table.
    if (auto key = RegKey::open(Hive::CurrentUser, kSerialPortsKey)) {
        if (auto mapped = key->readString("COM" + comNumberText(port)); mapped && !mapped->empty())
            return *mapped;
    }
    return defaultDevice(port);
}

std::string commPortName(int port)
{
    const std::string device = commPortDevice(port);
    // With no hive value, port 4 gives "COM5 (/dev/ttyUSB0)" and port 24 gives "COM25" alone.
    return "COM" + comNumberText(port) + (device.empty() ? std::string() : " (" + device + ")");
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
    // Sorting and removing duplicates checks a hive entry for a default number, such as COM3, only
    // once, and yields the ascending order the caller gets.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<int> existing;
    for (int n : candidates) {
        // n is a COM number, but the lookup takes the 0-based port.
        const std::string device = commPortDevice(n - 1);
        std::error_code ec;
        // The error_code overload does not throw; a path whose existence cannot be checked counts
        // as missing.
        if (!device.empty() && std::filesystem::exists(device, ec))
            existing.push_back(n);
    }
    return existing;
}

std::vector<std::string> listSerialDevices(const std::string& deviceFolder)
{
    namespace fs = std::filesystem;
    static constexpr std::string_view kinds[] = {"ttyS", "ttyUSB", "ttyACM"};
    const fs::path folder(deviceFolder);
    // (kind, number, path): "ttyS2" before "ttyS10", every ttyS before the first ttyUSB.
    std::vector<std::tuple<size_t, int, std::string>> numbered;
    std::error_code ec;
    // An unreadable folder, or an error during the scan, ends the loop with whatever was collected
    // so far instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (size_t k = 0; k < std::size(kinds); ++k)
            if (int n = deviceNumber(name, kinds[k]); n >= 0)
                numbered.emplace_back(k, n, it->path().string());
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> devices;
    for (auto& entry : numbered)
        devices.push_back(std::move(std::get<2>(entry)));
    std::vector<std::string> links;
    // The by-id links are kept as link paths, not resolved, and sorted as text; a missing by-id
    // folder adds nothing.
    for (fs::directory_iterator it(folder / "serial" / "by-id", ec), end; !ec && it != end; it.increment(ec))
        links.push_back(it->path().string());
    std::sort(links.begin(), links.end());
    devices.insert(devices.end(), links.begin(), links.end());
    return devices;
}

int mapCommPort(int comNumber, const std::string& device)
{
    // Checks the arguments before the hive is touched, so a bad call creates no key.
    if (comNumber < 1 || comNumber > kMaxComNumber || device.empty())
        return kRegBadName;
    int result = kRegOk;
    // create opens the key or makes it; when it fails, result holds the registry's code.
    auto key = RegKey::create(Hive::CurrentUser, kSerialPortsKey, &result);
    if (!key)
        return result;
    // Writes the same value name that commPortDevice reads, e.g. COM number 7 becomes "COM7" and
    // maps port 6.
    return key->writeString("COM" + std::to_string(comNumber), device);
}

void refreshCommPortMap()
{
    refreshHive(Hive::CurrentUser);
}

} // namespace platform
