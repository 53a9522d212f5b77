// What only a real X display has (the primary selection, which Qt's offscreen platform lacks):
// the running test is run again in a child, the same test program with only that test, on an
// X server of its own (Xvfb, started for it and ended after it) under Qt's X11 platform.
#pragma once

#include "tests/common/ProgramRun.h"

#include <string>

namespace testsupport {

struct OwnXServerRun {
    bool available = false; // false: the machine has no X server to start (whyNot says so)
    std::string whyNot;
    ProgramRun child; // the child's end and what it wrote (status 0: the test passed there)
};

// Whether this program is such a child.
bool onOwnXServer();

// Runs the current test as above and waits for it to end.
OwnXServerRun runCurrentTestOnOwnXServer();

} // namespace testsupport
