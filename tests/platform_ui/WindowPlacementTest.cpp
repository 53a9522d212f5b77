// Fitting a window's rectangle into a screen's available area, and choosing the screen a
// rectangle belongs to: a window that fits keeps its place and size, one that does not is
// moved in, and shrunk only as far as it must be, with room for the title bar above it.
#include "platform/ui/WindowPlacement.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A 1024x768 screen with a panel of 32 pixels along its top.
const QRect kArea(0, 32, 1024, 736);
const QMargins kTitleBar(0, 24, 0, 0);

struct FitCase {
    const char* name;
    QRect window;
    QRect fitted;
};

const FitCase kFitCases[] = {
    {"inside stays", QRect(100, 100, 640, 480), QRect(100, 100, 640, 480)},
    {"filling the area below its title bar stays", QRect(0, 56, 1024, 712), QRect(0, 56, 1024, 712)},
    {"kept from a 3840x2160 screen shrinks to the area", QRect(200, 150, 2400, 1500), QRect(0, 56, 1024, 712)},
    {"too wide only gets narrower", QRect(300, 100, 1600, 400), QRect(0, 100, 1024, 400)},
    {"too high only gets lower", QRect(300, 100, 400, 900), QRect(300, 56, 400, 712)},
    {"under the panel comes down by the title bar", QRect(100, 40, 640, 480), QRect(100, 56, 640, 480)},
    {"beyond the right edge comes back", QRect(1500, 100, 640, 480), QRect(384, 100, 640, 480)},
    {"partly beyond the right edge comes back", QRect(900, 100, 640, 480), QRect(384, 100, 640, 480)},
    {"below the bottom comes up", QRect(100, 900, 640, 480), QRect(100, 288, 640, 480)},
    {"above and left of the screen comes in", QRect(-3000, -2000, 640, 480), QRect(0, 56, 640, 480)},
    {"on a second screen to the right comes to this one", QRect(1024 + 200, 100, 800, 600), QRect(224, 100, 800, 600)},
};

class FitIntoArea : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoArea, MovesInAndShrinksOnlyWhereItMust)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(platform::fitIntoArea(c.window, kTitleBar, kArea), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitIntoArea, ::testing::ValuesIn(kFitCases), testsupport::CaseName());

struct ScreenCase {
    const char* name;
    QRect window;
    std::size_t screen;
};

// A small screen on the left, a large one to its right.
const std::vector<QRect> kScreens = {QRect(0, 0, 1024, 768), QRect(1024, 0, 3840, 2160)};

const ScreenCase kScreenCases[] = {
    {"inside the first", QRect(100, 100, 400, 300), 0},
    {"inside the second", QRect(2000, 100, 400, 300), 1},
    {"across both, mostly on the second", QRect(900, 100, 2400, 1500), 1},
    {"across both, mostly on the first", QRect(200, 100, 1000, 300), 0},
    {"below the first, on none", QRect(100, 1000, 400, 300), 1},
    {"left of both, on none", QRect(-3000, 100, 400, 300), 1},
};

class AreaFor : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AreaFor, IsTheScreenItLiesOnMostElseTheFallback)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(platform::areaFor(c.window, kScreens, 1), c.screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaFor, ::testing::ValuesIn(kScreenCases), testsupport::CaseName());

} // namespace
