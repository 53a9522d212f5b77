// What only a real X display has (the primary selection, which Qt's offscreen platform lacks):
// the running test is run again in a child, the same test program with only that test, on an
// X server of its own (Xvfb, started for it and ended after it) under Qt's X11 platform.
#pragma once

#include <string>

namespace testsupport {

struct OwnXServerRun {
    bool available = false; // false: the machine has no X server to start (whyNot says so)
    bool ran = false;       // false: the child could not be started (whyNot says why)
    std::string whyNot;
    int exitCode = -1;  // the child's, when it ran (0: the test passed there)
    std::string output; // what the child wrote
};

// Whether this program is such a child.
bool onOwnXServer();

// Runs the current test as above and waits for it to end.
OwnXServerRun runCurrentTestOnOwnXServer();

} // namespace testsupport
