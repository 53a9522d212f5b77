// Which device a serial port number names. Port n (0-based, COM n+1) is the device that the
// value "COM<n+1>" of the user hive's key "Serial Ports" (at the hive's root) names; without
// such a value COM1-COM4 are /dev/ttyS0-3, COM5-COM12 /dev/ttyUSB0-7 and COM13-COM20
// /dev/ttyACM0-7, and other numbers name no device.
#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kSerialPortsKey = "Serial Ports";

// The device path of port n, or "" when it names none.
std::string commPortDevice(int port);
// Port n as the user knows it: "COM5 (/dev/ttyUSB0)", or "COM25" alone when it names no device.
std::string commPortName(int port);
// The COM numbers (port plus one) whose device exists, ascending.
std::vector<int> existingCommNumbers();

// The serial devices in a device folder ("/dev"): ttyS*, ttyUSB* and ttyACM* by kind and
// number, then the links of serial/by-id by name; as paths in that folder.
std::vector<std::string> listSerialDevices(const std::string& deviceFolder = "/dev");
// Maps COM<comNumber> to the device in the user hive: 0, or the registry's result (a
// number outside 1-256 or an empty device: kRegBadName).
int mapCommPort(int comNumber, const std::string& device);
// Reads the map again from the user hive's file, so that what was written there since
// (by hand, by another program) counts.
void refreshCommPortMap();

inline constexpr int kMaxComNumber = 256;

} // namespace platform
