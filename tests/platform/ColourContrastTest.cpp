// Colour contrast: the ratio of relative luminances as the accessibility rules give it, which
// backgrounds count as dark, and a colour moved just far enough to read on a background, in
// its own hue, towards white on a dark background and towards black on a light one.
#include "platform/ColourContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using platform::contrastRatio;
using platform::isDark;
using platform::readableOn;
using platform::Rgb;

namespace platform {
void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
} // namespace platform

namespace {

TEST(ColourContrast, RatiosOfKnownPairs)
{
    struct {
        Rgb a;
        Rgb b;
        double ratio;
    } cases[] = {
        {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{61, 61, 61}, {61, 61, 61}, 1.0},
        {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.48}, // the grey the web's rules put at the limit
        {{0, 0, 255}, {255, 255, 255}, 8.59},        // keywords on white
        {{51, 153, 51}, {255, 255, 255}, 3.66},      // comments on white: the lowest of the editor's
        {{255, 0, 0}, {255, 255, 255}, 4.0},
        {{0, 0, 255}, {61, 61, 61}, 1.26},           // keywords on the dark editor users saw
        {{128, 0, 0}, {61, 61, 61}, 1.0},            // numbers there
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << ::testing::PrintToString(c.a) << " on " << ::testing::PrintToString(c.b);
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
}

TEST(ColourContrast, DarkIsWhereWhiteReadsBetterThanBlack)
{
    struct {
        Rgb background;
        bool dark;
    } cases[] = {
        {{0x3d, 0x3d, 0x3d}, true},  {{0x35, 0x35, 0x35}, true},  {{0, 0, 255}, true},    {{0x75, 0x75, 0x75}, true},
        {{0xef, 0xef, 0xef}, false}, {{0xfc, 0xfc, 0xfc}, false}, {{255, 255, 0}, false}, {{0x77, 0x77, 0x77}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDark(c.background), c.dark) << ::testing::PrintToString(c.background);
}

TEST(ColourContrast, TextKeepsTheContrastItHasOnWhiteUpToWhatBodyTextNeeds)
{
    EXPECT_NEAR(platform::textContrastOf({51, 153, 51}), 3.66, 0.01);
    EXPECT_NEAR(platform::textContrastOf({255, 0, 0}), 4.0, 0.01);
    EXPECT_DOUBLE_EQ(platform::textContrastOf({0, 0, 255}), platform::kTextContrast);
    EXPECT_DOUBLE_EQ(platform::textContrastOf({0, 0, 0}), platform::kTextContrast);
}

TEST(ColourContrast, AColourIsMovedJustFarEnoughInItsOwnHue)
{
    struct {
        const char* name;
        Rgb colour;
        Rgb background;
        double contrast;
        bool kept;
    } cases[] = {
        {"readable already: kept", {0, 0, 255}, {255, 255, 255}, 4.5, true},
        {"the Breeze white: comments as they are", {51, 153, 51}, {0xfc, 0xfc, 0xfc}, 3.5, true},
        {"keywords on dark grey: lighter", {0, 0, 255}, {0x3d, 0x3d, 0x3d}, 4.5, false},
        {"numbers on dark grey: lighter", {128, 0, 0}, {0x3d, 0x3d, 0x3d}, 4.5, false},
        {"comments on dark grey: lighter", {51, 153, 51}, {0x3d, 0x3d, 0x3d}, 3.66, false},
        {"a black glyph on a dark toolbar: lighter", {0x23, 0x26, 0x29}, {0x35, 0x35, 0x35}, 3.0, false},
        {"pale yellow on white: darker", {255, 255, 128}, {255, 255, 255}, 3.0, false},
        {"a colour lighter than a light background: darker, past it", {255, 255, 255}, {0xe0, 0xe0, 0xe0}, 3.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgb moved = readableOn(c.colour, c.background, c.contrast);
        EXPECT_GE(contrastRatio(moved, c.background), c.contrast) << ::testing::PrintToString(moved);
        if (c.kept) {
            EXPECT_EQ(moved, c.colour);
            continue;
        }
        // No further than needed: a little less would not do.
        EXPECT_LT(contrastRatio(moved, c.background), c.contrast + 0.2) << ::testing::PrintToString(moved);
        // The strongest part stays the strongest: a blue stays a blue.
        auto strongest = [](Rgb x) { return x.b > std::max(x.r, x.g) ? 'b' : x.r > std::max(x.g, x.b) ? 'r' : x.g > std::max(x.r, x.b) ? 'g' : '='; };
        EXPECT_EQ(strongest(moved), strongest(c.colour)) << ::testing::PrintToString(moved);
        // Lighter on a dark background, darker on a light one.
        EXPECT_EQ(platform::relativeLuminance(moved) > platform::relativeLuminance(c.colour), isDark(c.background));
    }
}

TEST(ColourContrast, AContrastNoColourReachesGivesTheFarEnd)
{
    // On middle grey neither black nor white reaches 7:1; the better of the two is given.
    EXPECT_EQ(readableOn({0, 0, 255}, {0x75, 0x75, 0x75}, 7.0), platform::kWhite);
    EXPECT_EQ(readableOn({255, 255, 0}, {0x77, 0x77, 0x77}, 7.0), platform::kBlack);
}

} // namespace
