#include "app/platform/look.h"

#include <cmath>

namespace look {

namespace {

int scaled(double twips, double pixelsPerTwip) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); }

} // namespace

int toPixels(float twips, double pixelsPerTwip) { return scaled(twips, pixelsPerTwip); }

PixelRect toPixels(float left, float top, float width, float height, double pixelsPerTwip)
{
    const int x = scaled(left, pixelsPerTwip);
    const int y = scaled(top, pixelsPerTwip);
    // The far edges are summed in double: in float, left + width could
    // round before it is scaled.
    return { x, y, scaled(double(left) + width, pixelsPerTwip) - x, scaled(double(top) + height, pixelsPerTwip) - y };
}

Colour markOn(Colour background)
{
    // Relative luminance, as the contrast ratios of WCAG reckon it.
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(background.red) + 0.7152 * linear(background.green)
        + 0.0722 * linear(background.blue);
    const double againstBlack = (l + 0.05) / 0.05;
    const double againstWhite = 1.05 / (l + 0.05);
    return againstBlack >= againstWhite ? Colour { 0, 0, 0 } : Colour { 255, 255, 255 };
}

} // namespace look
