#pragma once

#include <QRect>

// Twips, the window's unit, to Qt's logical pixels: 1440 twips to the
// logical inch of the screen (15 twips to a pixel at 96 DPI).
namespace twips {

double pixelsPerTwip();
int toPixels(float twips);

// The pixels of a rectangle in twips, rounded as app/platform/look.h says.
QRect toPixels(float left, float top, float width, float height);

} // namespace twips
