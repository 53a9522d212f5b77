// A test of the primary selection runs where there is one: here when the platform has it (an
// X display), else again in a child on an X server of its own, whose result this run then
// records, or it is skipped, saying why, on a machine that has no X server to start.
#pragma once

#include "tests/common/OwnXServer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace testsupport {

// Whether the test's body is to run here; when false the test has its result and returns.
inline bool primarySelectionHere()
{
    if (QGuiApplication::clipboard()->supportsSelection())
        return true;
    if (onOwnXServer()) {
        ADD_FAILURE() << "the X display offers no primary selection";
        return false;
    }
    const OwnXServerRun run = runCurrentTestOnOwnXServer();
    if (!run.available) {
        [&run] { GTEST_SKIP() << run.whyNot; }();
        return false;
    }
    EXPECT_EQ(run.child.status, 0) << "on its own X server the test says:\n" << run.child.out << run.child.err;
    return false;
}

} // namespace testsupport
