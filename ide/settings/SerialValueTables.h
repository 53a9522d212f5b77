// The serial value tables of the Terminal and Loader option pages: which list item or radio
// button (its index) stands for which stored value, and the index a value outside the table
// gets.
#pragma once

#include "platform/comms/comm_settings.h"

#include <array>

namespace ide {

inline constexpr std::array<int, 10> kBaudRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr std::array<int, 2> kDataBits = {7, 8};
inline constexpr std::array<int, 3> kParities = {0, 1, 2};
inline constexpr std::array<int, 2> kStopBits = {0, 2};

// The indices of a link's values (echo is its own index), and the values of indices.
struct SerialIndices {
    int baud = 0;
    int data = 1;
    int parity = 0;
    int stop = 0;
};

SerialIndices SerialIndicesOf(const comm_settings& comm);
// Sets baud, data, parity and stop of comm from the indices.
void ApplySerialIndices(const SerialIndices& indices, comm_settings& comm);

} // namespace ide
