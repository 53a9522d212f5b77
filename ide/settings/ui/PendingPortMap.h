// The COM names given to devices with "Map" while the Options sheet is open: both serial
// pages list them at once, but the user hive learns them only when the sheet applies, so
// Cancel leaves the hive as it was.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ide {

// Whether a device path names something that is there.
bool SerialDeviceExists(const std::string& device);

class PendingPortMap {
public:
    // COM<comNumber> names the device from now on, within the sheet.
    void Map(int comNumber, const std::string& device);
    // The device of port n (0-based): the sheet's mapping, else the user hive's.
    std::string DeviceOf(int port) const;
    // The COM numbers whose device exists, ascending, with the sheet's mappings in place.
    std::vector<int> ExistingNumbers() const;
    // Writes the sheet's mappings into the user hive; each the hive refuses is reported
    // with a message. Afterwards nothing is pending.
    void Write();

private:
    std::map<int, std::string> pending_; // COM number -> device
};

} // namespace ide
