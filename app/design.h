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

} // namespace design
