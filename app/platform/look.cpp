#include "app/platform/look.h"

#include <algorithm>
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

namespace {

// Relative luminance, as the contrast ratios of WCAG reckon it.
double luminance(Colour colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

} // namespace

double contrast(Colour a, Colour b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour markOn(Colour background)
{
    const Colour black { 0, 0, 0 }, white { 255, 255, 255 };
    return contrast(background, black) >= contrast(background, white) ? black : white;
}

ButtonLook buttonLook(const CommandButton &button, bool pressed, bool moreContrast)
{
    // The grey of a button without a colour, and the disabled caption's
    // grey and light copy: a classic desktop's.
    const Colour face = button.hasBackColor() ? button.BackColor() : Colour { 0xef, 0xef, 0xef };
    const Colour text = button.hasForeColor() ? button.ForeColor() : Colour { 0, 0, 0 };
    ButtonLook look { face, pressed ? ButtonLook::Edge::Sunken : ButtonLook::Edge::Raised, button.captionShown(), text,
                      false, Colour { 255, 255, 255 }, markOn(face) };
    if (!button.Enabled()) {
        if (moreContrast) {
            look.edge = ButtonLook::Edge::Flat;
        } else {
            look.embossed = true;
            look.text = Colour { 0xbe, 0xbe, 0xbe };
        }
    }
    return look;
}

} // namespace look
