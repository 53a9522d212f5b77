// One command for the debug session's worker: run to an address, run until stopped, a
// single step, a step over or a step out, at source or instruction level.
#pragma once

#include <cstdint>

namespace ide {

struct DebugCommandBlock {
    enum Mode : int { kRunOrStep = 0, kStepOut = 1, kStepOver = 2 };

    int32_t targetAddress = -1; // run to this address; -1 none
    int32_t targetLimit = -1;   // instructions at most on the way there; -1 none
    uint8_t flag1 = 0, flag2 = 0, flag3 = 0; // handed to the run-to-address operation
    int32_t runLimit = -1;      // -1: until a breakpoint or a halt
    int32_t mode = kRunOrStep;
    uint8_t instructionLevel = 0;
};

} // namespace ide
