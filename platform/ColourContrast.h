// How well one colour reads on another (the ratio of their relative luminances, as the web's
// accessibility rules measure it, from 1:1 to 21:1), and a colour moved just far enough to
// read on a background: what keeps the programs' fixed colours (syntax colours, changed
// values in red, the strokes of icons) readable on whatever palette the desktop has.
#pragma once

namespace platform {

// An sRGB colour, each part 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// What body text needs to read easily, and what a picture (an icon's strokes, a mark) or a
// large text needs to be made out.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kPictureContrast = 3.0;

// 0 for black to 1 for white.
double relativeLuminance(Rgb colour);
// From 1 (the same luminance) to 21 (black and white), whichever of the two is lighter.
double contrastRatio(Rgb a, Rgb b);
// Whether white reads better on the background than black does.
bool isDark(Rgb background);

// The contrast a text colour chosen for white paper keeps on any other background: what it
// has on white, but no more than body text needs.
double textContrastOf(Rgb colour);

// The colour itself when it has at least the contrast on the background; otherwise the colour
// mixed with white (on a dark background) or black (on a light one), as little as reaches the
// contrast, or that far end itself when nothing less does.
Rgb readableOn(Rgb colour, Rgb background, double contrast);

} // namespace platform
