/*
 * Builds the window from the design table, wires its events and keeps the tiles' accessible names
 * and colours in step with the game. The constructor's order matters: the controls must exist
 * before the Board is given references to them, and the board must exist before nameControls asks
 * where each tile stands. Every window event runs through routed, which calls runHandler and then
 * renames all tiles, even when the handler threw. Tiles past the blank are copies of Command1
 * element 0, created and destroyed again as the board size changes.
 */
#include "app/main_window.h"

#include "app/design.h"
#include "app/platform/errors.h"
#include "app/platform/numbers.h"

#include <algorithm>
#include <utility>

// The window icon as C source (scripts/draw_icon.py writes it beside the PNG).
#include "resources/icon-32.xpm"

using numbers::CInt;
using numbers::Val;

MainWindow::MainWindow()
{
    const design::WindowDesign &look = design::window();
    caption = look.caption;
    clientWidth = look.clientWidth;
    clientHeight = look.clientHeight;
    backColor = look.backColor;
    font = look.font;
    icon = icon_32;
    buildDesign();
    // List2, Text2 and Label3 are dereferenced here, so buildDesign must already have made them.
    board = std::make_unique<Board>(Board::Controls { Command1, Option1, List1, *List2, *Text2, *Label3 }, random);
    connectEvents();
    nameControls();
}

MainWindow::~MainWindow() = default;

// Picks the array or single member from kind, name and index: a negative index makes a single
// control and stores its pointer in the matching member, any other joins the array. Command
// buttons split on name alone, and any Frame row becomes Frame1.
Control &MainWindow::makeControl(const design::ControlDesign &d)
{
    const std::string name = d.name;
    switch (d.kind) {
    case Control::Kind::CommandButton:
        return name == "Command1" ? Command1.add(d.index) : Command2.add(d.index);
    case Control::Kind::OptionButton: {
        OptionButton &option = Option1.add(d.index);
        option.setDesignValue(d.selected); // no handler is connected yet
        return option;
    }
    case Control::Kind::Frame:
        return *(Frame1 = &make<Frame>(name));
    case Control::Kind::ListBox: {
        ListBox &list = d.index < 0 ? *(List2 = &make<ListBox>(name)) : List1.add(d.index);
        for (const std::string &item : d.items)
            list.AddItem(item);
        return list;
    }
    case Control::Kind::TextBox: {
        TextBox &box = d.index < 0 ? *(Text2 = &make<TextBox>(name)) : Text1.add(d.index);
        box.multiLine = d.multiLine;
        box.locked = d.locked;
        box.setText(d.caption);
        return box;
    }
    case Control::Kind::Label:
        break;
    }
    // Labels leave the switch to reach here: index -1 becomes Label3, others join Label1. The cast
    // gives both branches the type Control&.
    return d.index < 0 ? static_cast<Control &>(*(Label3 = &make<Label>(name))) : Label1.add(d.index);
}

void MainWindow::buildDesign()
{
    std::vector<std::pair<std::int16_t, Control *>> tabs;
    for (const design::ControlDesign &d : design::controls()) {
        Control &control = makeControl(d);
        control.place(d.left, d.top, d.width, d.height);
        // A text box's caption column is its text, already set by makeControl.
        if (d.kind != Control::Kind::TextBox)
            control.setCaption(d.caption);
        if (d.hasBackColor)
            control.setBackColor(d.backColor);
        control.setVisible(d.visible);
        control.setCentred(d.centred);
        // Any container name is taken as Frame1, the only frame, which is non-null here because
        // its row comes first.
        if (d.container)
            control.setContainer(Frame1);
        tabs.emplace_back(d.tabIndex, &control);
    }
    // Each option's group holds all three options, itself included; setValue skips itself when
    // deselecting.
    for (std::int16_t i : Option1.indexes())
        for (std::int16_t j : Option1.indexes())
            Option1(i)->group.push_back(Option1(j));
    // Sorting by tabIndex makes the tab order follow the design's tabIndex column rather than the
    // table order.
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &tab : tabs)
        appendTab(*tab.second);
}

template <class Handler>
void MainWindow::routed(const char *name, Handler &&handler)
{
    // The destructor runs both on a normal return and while an exception leaves runHandler, so the
    // tiles are renamed in either case.
    struct Namer {
        MainWindow &window;
        ~Namer() { window.nameTiles(); }
    } namer { *this };
    runHandler(name, std::forward<Handler>(handler));
}

void MainWindow::connectEvents()
{
    // NewGameButton through MoveBackButton are taken as one run of Command2 indexes; each lambda
    // captures its own i.
    for (std::int16_t i = Board::NewGameButton; i <= Board::MoveBackButton; ++i)
        Command2(i)->onClick = [this, i] { routed("Command2_Click", [this, i] { Command2_Click(i); }); };
    for (std::int16_t i = 0; i <= 2; ++i)
        Option1(i)->onClick = [this, i] { routed("Option1_Click", [this, i] { Option1_Click(i); }); };
    // Only the blank is wired here; each numbered tile gets its handler in createTile.
    Command1(0)->onClick = [this] { routed("Command1_Click", [this] { Command1_Click(0); }); };
}

void MainWindow::nameControls()
{
    Text2->setAccessibleName("Брой ходове");
    Label1(1)->labelFor = Text2;
    Text1(0)->setAccessibleName("Описание");
    nameTiles();
}

std::string MainWindow::tileName(std::int16_t index) const
{
    // A negative cell means the board has no position for the tile yet, so the name keeps the
    // number alone. Example: row 1, column 2 from cellAt read ", ред 2, колона 3", counted from 1.
    std::string name = index == 0 ? "Празно поле" : "Плочка " + numbers::text(index);
    const std::int16_t cell = board->CellOf(index);
    if (cell < 0)
        return name;
    const Board::Cell at = board->cellAt(cell);
    return name + ", ред " + std::to_string(at.row + 1) + ", колона " + std::to_string(at.column + 1);
}

void MainWindow::nameTiles()
{
    // Names only: a tile that cannot be placed keeps its number for a name.
    for (std::int16_t index : Command1.indexes()) {
        std::string name;
        try {
            name = tileName(index);
        } catch (const RuntimeError &) {
            name = index == 0 ? "Празно поле" : "Плочка " + numbers::text(index);
        }
        Command1(index)->setAccessibleName(name);
    }
}

bool MainWindow::KeyDown(Key key, Control *focus)
{
    switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
        // On a tile the arrow is used up even when no tile lies on that
        // side: it never moves the focus there.
        if (!focus || focus->name() != Command1.name())
            return false;
        static const Board::Arrow arrows[] = { Board::Arrow::Left, Board::Arrow::Right, Board::Arrow::Up,
                                               Board::Arrow::Down };
        // Relies on Key::Left, Right, Up and Down being consecutive in that order, matching
        // arrows; Key::Down takes offset 3.
        slideTile(arrows[int(key) - int(Key::Left)]);
        return true;
    }
    // F2 and Backspace besides the standard keys: the keys of older games.
    case Key::F2:
    case Key::New:
        Command2(Board::NewGameButton)->click();
        return true;
    case Key::Undo:
    case Key::Backspace:
        Command2(Board::MoveBackButton)->click();
        return true;
    case Key::Quit:
        close();
        return true;
    }
    return false;
}

void MainWindow::slideTile(Board::Arrow arrow)
{
    std::int16_t index = -1;
    // Run under runHandler so a RuntimeError from the board is reported rather than escaping
    // KeyDown; index then stays -1.
    runHandler("Command1_KeyDown", [&] { index = board->TileSliding(arrow); });
    // Only a positive index is a tile to move; anything else means nothing slides that way.
    if (index > 0) {
        CommandButton *tile = Command1(index);
        tile->click(); // its own click handler counts and records the move
        if (board->TileMoved == -1)
            tile->SetFocus();
    }
}

void MainWindow::Load()
{
    // m_loaded is set before Form_Load runs, so a second call returns at once even if Form_Load
    // threw, and recolour already treats tile faces as start-up's.
    if (m_loaded)
        return;
    m_loaded = true;
    routed("Form_Load", [this] { Form_Load(); });
    Command1(0)->SetFocus();
}

// Tiles 1 to n*n-1 of the current board size.
void MainWindow::createTiles()
{
    const std::int16_t last = board->lastTile();
    for (int i = 1; i <= last; ++i)
        createTile(std::int16_t(i));
}

void MainWindow::createTile(std::int16_t index)
{
    // Load copies element 0, the blank, and the copy starts hidden.
    CommandButton &tile = Command1.Load(index);
    tile.setToolTipText(numbers::text(index));
    tile.setBackColor(design::tiles().face);
    // Applies the more-contrast line straight away if the variant is on, so a tile made later
    // matches the rest.
    recolour(tile);
    tile.onClick = [this, index] { routed("Command1_Click", [this, index] { Command1_Click(index); }); };
    // New tiles follow the one before them in the tab order.
    insertTab(tile, *Command1(std::int16_t(index - 1)));
}

void MainWindow::Form_Load()
{
    CommandButton *blank = Command1(0);
    blank->setBackColor(design::tiles().blank);
    // The blank keeps its caption for the code but draws none, and is sized to its design row's
    // 500 by 500 twips.
    blank->setCaptionShown(false);
    recolour(*blank);
    blank->setHeight(500);
    blank->setWidth(500);
    // Set before createTiles, since lastTile follows from it: size 4 gives tiles 1 to 15.
    board->BoardSize = 4;
    random.seedFromClock();
    createTiles();
    // The design selects "5", so this is a change of selection: the board
    // is rebuilt at size 4 before the assignment returns.
    Option1(Board::FourByFourOption)->setValue(true);
    board->NewGame();
}

void MainWindow::Option1_Click(std::int16_t index)
{
    // Read before BoardSize changes, so exactly the previous size's tiles are unloaded: going from
    // 4 to 5 unloads 1 to 15, then creates 1 to 24.
    const std::int16_t oldLast = board->lastTile();
    for (int i = 1; i <= oldLast; ++i)
        Command1.Unload(std::int16_t(i));
    // The new size is read as a number from the option's caption.
    board->BoardSize = CInt(Val(Option1(index)->Caption()));
    createTiles();
    board->NewGame();
}

void MainWindow::Command1_Click(std::int16_t index) { board->ClickTile(index); }

void MainWindow::Command2_Click(std::int16_t index) { board->ClickCommand(index); }

void MainWindow::setMoreContrast(bool more)
{
    // An unchanged setting returns early and recolours nothing.
    if (more == moreContrast())
        return;
    Window::setMoreContrast(more);
    for (Control *control : controls())
        recolour(*control);
}

// A control's colours in the window's variant: the more-contrast variant's
// where it has a line for the control, else the design's.
void MainWindow::recolour(Control &control)
{
    const design::VariantColours *variant =
        moreContrast() ? design::moreContrastFor(control.name(), control.index()) : nullptr;
    if (variant) {
        control.setBackColor(variant->face);
        control.setForeColor(variant->text);
        return;
    }
    // Falling back to the design first clears any variant text colour.
    control.clearForeColor();
    if (control.name() == "Command1") {
        // The tiles' faces are start-up's; before it, the design's.
        if (m_loaded || control.index() > 0)
            control.setBackColor(control.index() == 0 ? design::tiles().blank : design::tiles().face);
        else
            control.setBackColor(designedFace(control));
    } else if (control.hasBackColor()) {
        // A control that never had a back colour stays on the platform default.
        control.setBackColor(designedFace(control));
    }
}

Colour MainWindow::designedFace(const Control &control) const
{
    // A tile created at run time has no row here and keeps its current colour.
    for (const design::ControlDesign &d : design::controls())
        if (control.name() == d.name && control.index() == d.index)
            return d.backColor;
    return control.BackColor();
}
