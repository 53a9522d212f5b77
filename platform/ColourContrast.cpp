#include "platform/ColourContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// The linear light of each 8-bit sRGB value.
const std::array<double, 256>& linearLight()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[static_cast<size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

int clamped(int part)
{
    return std::clamp(part, 0, 255);
}

// The colour moved step 256ths of the way to the end.
Rgb mixed(Rgb colour, Rgb end, int step)
{
    auto part = [step](int from, int to) { return from + (to - from) * step / 256; };
    return {part(colour.r, end.r), part(colour.g, end.g), part(colour.b, end.b)};
}

} // namespace

double relativeLuminance(Rgb colour)
{
    const auto& light = linearLight();
    return 0.2126 * light[static_cast<size_t>(clamped(colour.r))] + 0.7152 * light[static_cast<size_t>(clamped(colour.g))] +
           0.0722 * light[static_cast<size_t>(clamped(colour.b))];
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(Rgb background)
{
    return contrastRatio(kWhite, background) > contrastRatio(kBlack, background);
}

double textContrastOf(Rgb colour)
{
    return std::min(contrastRatio(colour, kWhite), kTextContrast);
}

Rgb readableOn(Rgb colour, Rgb background, double contrast)
{
    if (contrastRatio(colour, background) >= contrast)
        return colour;
    const Rgb end = isDark(background) ? kWhite : kBlack;
    if (contrastRatio(end, background) < contrast)
        return end;
    // The contrast only grows once the colour has passed the background's luminance, and it
    // is too low before that: the first step that reaches it is found by halving.
    int low = 0, high = 256;
    while (high - low > 1) {
        const int step = (low + high) / 2;
        (contrastRatio(mixed(colour, end, step), background) >= contrast ? high : low) = step;
    }
    return mixed(colour, end, high);
}

} // namespace platform
