#pragma once

#include <QRect>

// Twips, the window's unit, to Qt's logical pixels: 1440 twips to the
// logical inch of the screen (15 twips to a pixel at 96 DPI).
namespace twips {

double pixelsPerTwip();
int toPixels(float twips);

// The pixels of a rectangle in twips: its right and bottom edges rounded
// like its left and top, so that controls that meet in twips meet in pixels.
QRect toPixels(float left, float top, float width, float height);

} // namespace twips
