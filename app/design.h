#pragma once

#include "app/platform/controls.h"
#include "app/platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

// The window's design, as one table: what every control is and how it
// stands before any event code runs. The form builds the window from it,
// and nothing else holds these values.
namespace design {

// The window's own properties.
struct WindowDesign {
    std::string caption;
    float clientWidth;
    float clientHeight;
    Colour backColor;
    Font font;
};
const WindowDesign &window();

// One control. Positions and sizes in twips, from the client area's
// top-left corner, or the frame's for a control inside one (container).
// tabIndex orders the controls that can take the focus; the window's
// order of its children is the table's order.
struct ControlDesign {
    Control::Kind kind;
    const char *name;
    std::int16_t index; // -1 for a control outside any array
    float left, top, width, height;
    std::string caption; // the caption, or a text box's text
    bool hasBackColor;
    Colour backColor;
    bool visible;
    std::int16_t tabIndex;
    const char *container; // the frame's name, or nullptr
    bool centred;
    bool selected; // an option selected by the design
    bool multiLine; // text boxes: many lines, wrapped, a vertical scroll bar
    bool locked; // text boxes: no typing
    std::vector<std::string> items; // list boxes' items
};
const std::vector<ControlDesign> &controls();

// The tiles' faces, which start-up gives them: every numbered tile one
// colour, the blank black.
struct TileDesign {
    Colour face;
    Colour blank;
};
const TileDesign &tiles();

// The more-contrast variant of the window, shown where the user asks the
// platform for more contrast (Window::setMoreContrast): the face and text
// colours that differ from the design's, where its text would stand under
// 4.5:1 against its face. Index -1 stands for every element of the array
// that has no line of its own. Everything else stays as designed.
struct VariantColours {
    const char *name;
    std::int16_t index;
    Colour face;
    Colour text;
};
const std::vector<VariantColours> &moreContrast();
// The variant's line for a control, or null where it keeps the design's.
const VariantColours *moreContrastFor(const std::string &name, std::int16_t index);

} // namespace design
