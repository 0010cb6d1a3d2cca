#pragma once

#include "app/platform/controls.h"

// What every front end draws alike, whatever its toolkit.
namespace look {

// Twips to whole pixels at pixelsPerTwip (1/15 at 96 DPI, and for CSS
// pixels), rounded to the nearest.
int toPixels(float twips, double pixelsPerTwip);

// A rectangle in whole pixels.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;
};
// A rectangle in twips to pixels: its right and bottom edges are rounded
// like its left and top, so that controls that meet in twips meet in pixels.
PixelRect toPixels(float left, float top, float width, float height, double pixelsPerTwip);

// The colour of a focus mark drawn on a background: black or white,
// whichever contrasts more with it (dark on the light command buttons,
// light on the tiles and the black blank).
Colour markOn(Colour background);

} // namespace look
