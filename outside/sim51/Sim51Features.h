// The special features the stand-in simulator offers the program: the oscillator frequency
// (a number, in Hz; the elapsed time it gives is its action text), the device variant (a
// choice of "8051" and "8052"), a switch that stops a run at the undefined opcode, and the
// machine cycles since reset (a number; writing it sets the count, e.g. 0 to time a stretch).
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "outside/sim51/Device8051.h"

namespace sim51 {

class Sim51Features {
public:
    enum Index { kOscillator, kVariant, kStopOnUndefined, kCycles, kCount };

    explicit Sim51Features(Device8051& device) : device(device) {}

    // 0 when the feature exists and was read or written; 1 for an unknown index, a kind that
    // does not match or a value the feature cannot take (nothing is changed then).
    int Get(int index, spec_feature* feature);
    int Set(int index, const spec_feature* feature);
    uint32_t Oscillator() const { return oscillator; }

private:
    Device8051& device;
    uint32_t oscillator = 11059200;
    SpecFeatureChoices variants{};
};

} // namespace sim51
