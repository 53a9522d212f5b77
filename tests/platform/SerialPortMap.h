// Tests that talk to a device (a pseudo-terminal, a missing file) reach it as a user does:
// through the COM number the user hive maps to it.
#pragma once

#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"

#include <string>

namespace testsupport {

// COM<port + 1> mapped to the device in the user hive; false when the hive refused it.
inline bool mapSerialPort(int port, const std::string& device)
{
    auto key = platform::RegKey::create(platform::Hive::CurrentUser, platform::kSerialPortsKey);
    return key && key->writeString("COM" + std::to_string(port + 1), device) == platform::kRegOk;
}

} // namespace testsupport
