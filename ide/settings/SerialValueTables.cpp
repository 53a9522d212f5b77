/*
 * Converts a link's baud, data, parity and stop values to the indices of the option pages'
 * controls and back, through the header's tables.
 */
#include "ide/settings/SerialValueTables.h"

#include <algorithm>

namespace ide {

namespace {

template <std::size_t N>
int indexOf(const std::array<int, N>& table, int value, int fallback)
{
    const auto it = std::find(table.begin(), table.end(), value);
    // A value not in the table, such as baud 14400, gives the fallback index.
    return it == table.end() ? fallback : static_cast<int>(it - table.begin());
}

template <std::size_t N>
int valueAt(const std::array<int, N>& table, int index)
{
    // An out-of-range index is clamped: -1 gives the first entry, and baud index 12 gives 115200.
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

} // namespace

SerialIndices SerialIndicesOf(const comm_settings& comm)
{
    return {indexOf(kBaudRates, comm.baud, 0), indexOf(kDataBits, comm.data, 1), indexOf(kParities, comm.parity, 0),
            indexOf(kStopBits, comm.stop, 0)};
}

void ApplySerialIndices(const SerialIndices& indices, comm_settings& comm)
{
    comm.baud = valueAt(kBaudRates, indices.baud);
    comm.data = valueAt(kDataBits, indices.data);
    comm.parity = valueAt(kParities, indices.parity);
    comm.stop = valueAt(kStopBits, indices.stop);
}

} // namespace ide
