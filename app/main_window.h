#pragma once

#include "app/platform/control_array.h"
#include "app/platform/controls.h"
#include "app/platform/random.h"
#include "app/platform/window.h"
#include "puzzle/board.h"

#include <cstdint>
#include <memory>
#include <string>

// The program's one window, whatever shows it. The constructor builds every
// control of the design (app/design.h) and raises no event; a front end
// then shows it and raises Load once, before the window is first shown,
// which runs Form_Load and puts the focus on the blank tile.
//
// The controls keep their design names. Command1 holds the tiles, element 0
// the blank; elements 1 to n*n-1 are created and destroyed by Form_Load and
// Option1_Click. The four handlers route the window's events to the game
// (puzzle/board.h). They are public so that tests can raise an event
// directly; raised that way, a RuntimeError reaches the caller. Raised by the
// window's own events, it ends that handler, is reported and the window
// goes on.
//
// The keyboard (KeyDown): on a tile, an arrow key slides the tile beside the
// blank that way, as a click on that tile does, and the focus follows the
// tile; F2 and the New key click "Нова игра", the Undo key and Backspace
// "Ход назад", wherever the focus is; the Quit key closes the window.
//
// What screen readers call the controls is set here, for every front end:
// tile k is "Плочка k, ред r, колона c" and the blank "Празно поле, ред r,
// колона c", rows and columns counted from 1 where the tile stands now (only
// the number before the board is laid out); the counter is "Брой ходове",
// named by its label too, and the description "Описание". The other
// controls are read by their captions.
namespace design {
struct ControlDesign;
}

class MainWindow : public Window {
public:
    MainWindow();
    ~MainWindow() override;

    // Runs Form_Load if it has not run yet.
    void Load() override;
    bool isLoaded() const { return m_loaded; }
    bool KeyDown(Key key, Control *focus) override;
    // The more-contrast variant on or off: every control in its colours
    // (app/design.h), tiles made later included.
    void setMoreContrast(bool more) override;

    void Form_Load();
    void Command1_Click(std::int16_t index);
    void Command2_Click(std::int16_t index);
    void Option1_Click(std::int16_t index);

    // The controls by their design names, the game and its generator.
    ControlArray<CommandButton> Command1 { *this, "Command1" };
    ControlArray<CommandButton> Command2 { *this, "Command2" };
    ControlArray<OptionButton> Option1 { *this, "Option1" };
    ControlArray<ListBox> List1 { *this, "List1" };
    ControlArray<TextBox> Text1 { *this, "Text1" };
    ControlArray<Label> Label1 { *this, "Label1" };
    Frame *Frame1 = nullptr;
    ListBox *List2 = nullptr;
    TextBox *Text2 = nullptr;
    Label *Label3 = nullptr;
    Random random;
    std::unique_ptr<Board> board; // made once the controls exist

    // The accessible name of tile index where it stands now.
    std::string tileName(std::int16_t index) const;

private:
    void buildDesign();
    Control &makeControl(const design::ControlDesign &d);
    void connectEvents();
    void nameControls();
    void nameTiles();
    void createTiles();
    void createTile(std::int16_t index);
    void slideTile(Board::Arrow arrow);
    void recolour(Control &control);
    Colour designedFace(const Control &control) const;
    // Runs an event's handler and names the tiles afresh, whatever it did.
    template <class Handler>
    void routed(const char *name, Handler &&handler);

    bool m_loaded = false;
};
