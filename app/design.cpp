/*
 * Holds the window's design as static data: a palette, the window's own properties, one row per
 * control, the tiles' start-up faces and the more-contrast variant's overrides. Each accessor
 * builds its value once, as a function-local static on its first call, and returns a reference
 * that stays valid for the program's life. MainWindow walks controls() in table order to build the
 * window. moreContrastFor looks up a control by name and index and falls back from an exact index
 * to the array-wide line.
 */
#include "app/design.h"

#include "app/texts.h"

namespace design {

namespace {

// Colours named only here; several rows share one, such as peach for both Label1 elements.
const Colour lavender { 192, 192, 255 };
const Colour periwinkle { 128, 128, 255 };
const Colour peach { 255, 192, 128 };
const Colour lightCyan { 128, 255, 255 };
const Colour green { 0, 255, 0 };
const Colour red { 255, 0, 0 };
const Colour salmon { 255, 128, 128 };
const Colour orange { 255, 128, 0 };
const Colour taupe { 120, 100, 100 };
const Colour black { 0, 0, 0 };
const Colour white { 255, 255, 255 };
// A default Colour, all channels 0; every row using it also sets hasBackColor false, so
// buildDesign never applies it.
const Colour none {};

using K = Control::Kind;

} // namespace

const WindowDesign &window()
{
    // Built once and shared; 6750 and 5190 fill WindowDesign's clientWidth and clientHeight, in
    // twips.
    static const WindowDesign design { texts::windowTitle, 6750, 5190, lavender,
                                       Font { "Times New Roman", 12, 400, false, false, false, 204 } };
    return design;
}

// Row order matters: buildDesign creates controls in this order, so it is the window's child
// order, and Frame1 must come before its options because setContainer is handed the Frame1
// pointer, null until the Frame row is made. Rows with index -1 become single controls, the rest
// array elements. The tabIndex values 0 to 19 each appear once, so that column alone sets the tab
// order. Command1 element 0, the blank, is the only designed tile; the rest are copied from it at
// run time.
const std::vector<ControlDesign> &controls()
{
    // clang-format off
    static const std::vector<ControlDesign> table {
        // kind           name        index  left  top   width height caption                  colour?  colour      visible tab  container centred selected multi locked items
        { K::Frame,        "Frame1",   -1,   5520,  480,  855, 1215, texts::Frame1,             true,  lavender,   true,  16, nullptr,  false, false, false, false, {} },
        { K::OptionButton, "Option1",   2,    120,  900,  615,  300, texts::Option1[2],         true,  periwinkle, true,  19, "Frame1", false, true,  false, false, {} },
        { K::OptionButton, "Option1",   1,    120,  600,  615,  300, texts::Option1[1],         true,  periwinkle, true,  18, "Frame1", false, false, false, false, {} },
        { K::OptionButton, "Option1",   0,    120,  300,  615,  300, texts::Option1[0],         true,  periwinkle, true,  17, "Frame1", false, false, false, false, {} },
        { K::ListBox,      "List2",    -1,    240, 2160,  615,  345, {},                        false, none,       false, 15, nullptr,  false, false, false, false, {} },
        { K::TextBox,      "Text2",    -1,    960, 1680,  735,  405, {},                        false, none,       true,  14, nullptr,  true,  false, false, true,  {} },
        { K::CommandButton,"Command2",  3,    120, 1080, 1575,  375, texts::Command2[3],        true,  orange,     true,  12, nullptr,  true,  false, false, false, {} },
        { K::CommandButton,"Command2",  2,   5280, 2040, 1335,  375, texts::Command2[2],        true,  salmon,     true,  11, nullptr,  true,  false, false, false, {} },
        { K::ListBox,      "List1",     3,    840, 2640,  975,  345, {},                        false, none,       false, 10, nullptr,  false, false, false, false, texts::List1[3] },
        { K::ListBox,      "List1",     2,    600, 2520,  975,  345, {},                        false, none,       false,  9, nullptr,  false, false, false, false, texts::List1[2] },
        { K::ListBox,      "List1",     1,    480, 2400,  975,  345, {},                        false, none,       false,  8, nullptr,  false, false, false, false, texts::List1[1] },
        { K::ListBox,      "List1",     0,    360, 2280,  975,  345, {},                        false, none,       false,  7, nullptr,  false, false, false, false, texts::List1[0] },
        { K::CommandButton,"Command2",  1,   5280, 2520, 1335,  375, texts::Command2[1],        true,  red,        true,   5, nullptr,  true,  false, false, false, {} },
        { K::TextBox,      "Text1",     1,   1320, 3120, 6495, 1575, {},                        false, none,       false,  4, nullptr,  false, false, true,  true,  {} },
        { K::TextBox,      "Text1",     0,    120, 3000, 6495, 2055, texts::description,        false, none,       true,   3, nullptr,  false, false, true,  true,  {} },
        { K::CommandButton,"Command2",  0,    120,  480, 1575,  375, texts::Command2[0],        true,  green,      true,   2, nullptr,  true,  false, false, false, {} },
        { K::CommandButton,"Command1",  0,    120,  120,  500,  500, texts::Command1,           true,  lightCyan,  true,   1, nullptr,  true,  false, false, false, {} },
        { K::Label,        "Label1",    1,    120, 1680,  855,  375, texts::Label1[1],          true,  peach,      true,  13, nullptr,  true,  false, false, false, {} },
        { K::Label,        "Label3",   -1,   2280,  480,  495,  495, {},                        false, none,       false,  6, nullptr,  false, false, false, false, {} },
        { K::Label,        "Label1",    0,   1200,    0, 4695,  375, texts::Label1[0],          true,  peach,      true,   0, nullptr,  true,  false, false, false, {} },
    };
    // clang-format on
    return table;
}

// Taupe for every numbered tile, black for the blank; Form_Load and createTile apply them, and
// recolour returns to them after load.
const TileDesign &tiles()
{
    static const TileDesign design { taupe, black };
    return design;
}

// Command1 element 0 has its own line and -1 covers every other element, so tiles created later
// pick up white on taupe through moreContrastFor's fallback.
const std::vector<VariantColours> &moreContrast()
{
    // Black numbers stand 3.8:1 on the taupe tiles, white ones 5.5:1. The
    // blank keeps no visible text. Every other caption of the design stands
    // at 5.25:1 or more already.
    static const std::vector<VariantColours> table {
        { "Command1", 0, black, black },
        { "Command1", -1, taupe, white },
    };
    return table;
}

const VariantColours *moreContrastFor(const std::string &name, std::int16_t index)
{
    // An exact name-and-index line returns at once, while a -1 line for the same name is only
    // remembered, so an exact line wins wherever it stands. Example: ("Command1", 0) returns the
    // first line; ("Command1", 7) has no exact line and gets the -1 line. A control outside any
    // array (index -1) can match a -1 line only exactly, since the fallback needs index >= 0.
    const VariantColours *found = nullptr;
    for (const VariantColours &line : moreContrast())
        if (name == line.name && line.index == index)
            return &line;
        else if (name == line.name && line.index < 0 && index >= 0)
            found = &line;
    // Null when no line names the control, which then keeps the design's colours.
    return found;
}

} // namespace design
