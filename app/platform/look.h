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

// WCAG 2's contrast ratio of two colours, from 1 to 21.
double contrast(Colour a, Colour b);

// How a command button is drawn, alike on every platform: its face, its
// edge, its caption (if any) and the colour of its focus mark.
struct ButtonLook {
    enum class Edge {
        Raised, // a classic button's bevel, lit from the top left
        Sunken, // pressed
        Flat, // a one-pixel line in the caption's colour: a disabled button
              // of the more-contrast variant
    };
    Colour face;
    Edge edge;
    bool caption; // drawn at all
    Colour text;
    // A disabled button of the design: a light copy of the caption one
    // pixel below right, under the caption in the disabled grey.
    bool embossed;
    Colour emboss;
    Colour mark;
};
// A button's look, pressed or not, in the design or in its more-contrast
// variant. Without a colour of its own a button's face is light grey. A
// disabled button of the variant keeps its caption's colour and shows it is
// disabled by its flat edge, never by faint text.
ButtonLook buttonLook(const CommandButton &button, bool pressed, bool moreContrast);

} // namespace look
