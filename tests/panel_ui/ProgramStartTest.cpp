// Brevik started from a shell without a window system: --help and --version answer on
// standard output and end; anything else says in one line that there is no display to open
// and ends with status 1, however the display is missing.
#include "tests/common/DisplayCases.h"

#include <gtest/gtest.h>

namespace {

const std::string kNoDisplay = "Brevik: there is no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n";

std::vector<testsupport::StartCase> cases()
{
    const std::string absent = testsupport::absentDisplay();
    return {
        {"help", {"--help"}, {}, 0, {"Usage: Brevik [SCRIPT]\n", "--version", "varsmap.xml"}, ""},
        {"version", {"--version"}, {}, 0, {"Brevik 1.01.012 (23 February 2010)\n"}, ""},
        {"no arguments", {}, {}, 1, {}, kNoDisplay},
        {"a script", {"board-env.sh"}, {}, 1, {}, kNoDisplay},
        {"version among other arguments is a script", {"--version", "board-env.sh"}, {}, 1, {}, kNoDisplay},
        {"a display no server answers", {}, {"DISPLAY=" + absent}, 1, {},
         "Brevik: cannot open the display \"" + absent + "\" (DISPLAY)\n"},
        {"the X11 platform asked for", {}, {"QT_QPA_PLATFORM=xcb"}, 1, {}, kNoDisplay},
    };
}

class ProgramStartTest : public ::testing::TestWithParam<testsupport::StartCase> {
protected:
    testsupport::ScopedHives hives;
};

TEST_P(ProgramStartTest, AnswersOrSaysThereIsNoDisplay)
{
    ASSERT_TRUE(testsupport::builtInBin({"Brevik"}));
    testsupport::expectStart("Brevik", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramStartTest, ::testing::ValuesIn(cases()), testsupport::CaseName());

} // namespace
