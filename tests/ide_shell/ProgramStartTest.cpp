// `ide` started from a shell without a window system: --help and --version answer on standard
// output and end; anything else that needs a window says in one line that there is no display
// to open and ends with status 1, however the display is missing. (A batch build needs none:
// BatchProgramTest.)
#include "tests/common/DisplayCases.h"

#include <gtest/gtest.h>

namespace {

const std::string kNoDisplay = "ide: there is no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n";

std::vector<testsupport::StartCase> cases()
{
    const std::string absent = testsupport::absentDisplay();
    return {
        {"help", {"--help"}, {}, 0,
         {"Usage: ide [FILE]\n", "ide PROJECT.prj\n", "ide PROJECT.prj /cmd=BUILD [/out=REPORT]\n", "--version"}, ""},
        {"version", {"--version"}, {}, 0, {"Tessaly Version 2.22. Build: 378\n"}, ""},
        {"no arguments", {}, {}, 1, {}, kNoDisplay},
        {"a file", {"notes.txt"}, {}, 1, {}, kNoDisplay},
        {"a file named like an option", {"--x"}, {}, 1, {}, kNoDisplay},
        {"help among other arguments is a file", {"--help", "notes.txt"}, {}, 1, {}, kNoDisplay},
        {"a display no server answers", {}, {"DISPLAY=" + absent}, 1, {},
         "ide: cannot open the display \"" + absent + "\" (DISPLAY)\n"},
        {"the X11 platform asked for", {}, {"QT_QPA_PLATFORM=xcb"}, 1, {}, kNoDisplay},
    };
}

class ProgramStartTest : public ::testing::TestWithParam<testsupport::StartCase> {
protected:
    testsupport::ScopedHives hives;
};

TEST_P(ProgramStartTest, AnswersOrSaysThereIsNoDisplay)
{
    ASSERT_TRUE(testsupport::builtInBin({"ide"}));
    testsupport::expectStart("ide", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramStartTest, ::testing::ValuesIn(cases()), testsupport::CaseName());

} // namespace
