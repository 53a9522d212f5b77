/*
 * Exposes four device settings as indexed features: the oscillator frequency, the variant, whether
 * the undefined opcode stops the run, and the machine-cycle count. Get fills a spec_feature with a
 * kind, a name, a text and a value; Set checks the kind and range and then applies the value. Both
 * return 0 on success and 1 for a null feature, an unknown index or a refused value.
 */
#include "outside/sim51/Sim51Features.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace sim51 {

namespace {

constexpr const char* kVariantNames[] = {"8051", "8052"};
constexpr uint32_t kHighestOscillator = 100000000; // 100 MHz

// A text cut to the field it goes into.
template <std::size_t N>
void copyText(char (&field)[N], const char* text)
{
    // Keeps at most N - 1 characters so the terminator always fits, e.g. "Oscillator" in char[8]
    // becomes "Oscilla".
    const std::size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void fill(spec_feature* feature, int kind, const char* name, const char* action, intptr_t value)
{
    feature->kind = kind;
    copyText(feature->name, name);
    copyText(feature->action, action);
    feature->value = value;
}

} // namespace

int Sim51Features::Get(int index, spec_feature* feature)
{
    if (!feature)
        return 1;
    char action[64];
    switch (index) {
    case kOscillator:
        // Elapsed time from 12 oscillator periods per cycle: 1,000,000 cycles at 12 MHz shows
        // 1.000000 s.
        std::snprintf(action, sizeof action, "%.6f s since reset",
                      static_cast<double>(device.cycles) * 12.0 / oscillator);
        fill(feature, 3, "Oscillator (Hz)", action, oscillator);
        return 0;
    case kVariant:
        // Holds the count of names, the chosen index and the names; as a member, the pointer
        // handed out in value stays valid after Get returns.
        variants = {2, device.GetVariant() == Device8051::Variant::k8052 ? 1 : 0, kVariantNames};
        fill(feature, 2, "Device",
             variants.current ? "256 bytes RAM, timer 2" : "128 bytes RAM, timers 0-1",
             reinterpret_cast<intptr_t>(&variants));
        return 0;
    case kStopOnUndefined:
        fill(feature, 1, "Stop at undefined opcode", "0xA5 stops the run, else a NOP",
             device.stopOnUndefined ? 1 : 0);
        return 0;
    case kCycles:
        // The whole 64-bit count: half an hour of a 12 MHz device passes 2^31 cycles.
        fill(feature, 3, "Machine cycles", "since reset; write to set",
             static_cast<intptr_t>(std::min<uint64_t>(device.cycles, std::numeric_limits<intptr_t>::max())));
        return 0;
    default: return 1;
    }
}

int Sim51Features::Set(int index, const spec_feature* feature)
{
    if (!feature)
        return 1;
    const intptr_t value = feature->value;
    switch (index) {
    case kOscillator:
        // Accepts 1 Hz to 100 MHz; a zero would make the time in Get a division by zero.
        if (feature->kind != 3 || value <= 0 || value > kHighestOscillator)
            return 1;
        oscillator = static_cast<uint32_t>(value);
        return 0;
    case kVariant:
        if (feature->kind != 2 || value < 0 || value > 1)
            return 1;
        // Changes the variant and the RAM size the core reaches indirectly, but resets nothing.
        device.SetVariant(value ? Device8051::Variant::k8052 : Device8051::Variant::k8051);
        return 0;
    case kStopOnUndefined:
        if (feature->kind != 1)
            return 1;
        device.stopOnUndefined = value != 0;
        return 0;
    case kCycles:
        if (feature->kind != 3 || value < 0)
            return 1;
        // Negative counts are refused; the time shown by Get follows the new count.
        device.cycles = static_cast<uint64_t>(value);
        return 0;
    default: return 1;
    }
}

} // namespace sim51
