// The game alone: its controls made here, as the window's design makes them,
// on a plain widget, and handed to the game. No window is involved; the
// board is read back from where the tile buttons stand (tests/board_state.h).

#include "tests/board_state.h"
#include "app/platform/random.h"
#include "app/qt/peers.h"
#include "app/qt/qt_window.h"
#include "puzzle/board.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

using board_state::arrangement;
using board_state::items;

namespace {

// The index is the cell and the value the tile standing there, the same shape `arrangement`
// returns: tiles 1 to 15 in reading order, with the blank, tile 0, in the last cell.
const std::vector<int> solved { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0 };
// Differs from `solved` only by 15 and 14 trading cells 13 and 14. One swap flips the
// permutation's parity, so sliding moves can never reach `solved` from here.
const std::vector<int> unsolvable { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0 };
// Both lists are in text form and are loaded into List1(2) and List1(3) below. Tiles under 10 are
// padded to two digits; read back with `std::stoi`, "01" still gives 1.
const QStringList solvedItems { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "0" };
const QStringList unsolvableItems { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "15", "14", "0" };

// The game's controls, in a window of their own that the Qt front end
// shows. The tiles of each board size are made as copies of the blank and
// removed again, as the program's window does when an option becomes
// selected; a click on a tile reaches the game as the window routes it.
class Table : public Window {
public:
    // Members are initialised before this body runs, so `board` is built around arrays that are
    // still empty. The body then fills them in the window's design order.
    Table()
    {
        clientWidth = 6750;
        clientHeight = 5190;
        // Index 0 is the blank and also the template for every tile that `resize` loads. Its width
        // of 500 against the 495 pitch makes neighbouring tiles overlap by 5 twips.
        CommandButton &blank = Command1.add(0);
        blank.place(120, 120, 500, 500);
        blank.setCaption("1");
        // The blank is wired like any other tile, so a click on it still reaches `ClickTile(0)`;
        // `blankIsIgnored` depends on this.
        connectTile(0);
        // Option i selects a board of i + 3 per row. `i` is captured by value, so each option
        // keeps its own size.
        for (std::int16_t i = 0; i <= 2; ++i) {
            OptionButton &option = Option1.add(i);
            option.setCaption(std::to_string(i + 3));
            option.onClick = [this, i] { resize(i + 3); };
        }
        // Each option's group receives all three options, itself included.
        for (std::int16_t i : Option1.indexes())
            for (std::int16_t j : Option1.indexes())
                Option1(i)->group.push_back(Option1(j));
        // The tests use List1(0) (expected empty after a deal), List1(1) (the dealt arrangement),
        // and List1(2) and List1(3) (the two presets).
        for (std::int16_t i = 0; i <= 3; ++i)
            List1.add(i);
        for (const QString &item : solvedItems)
            List1(2)->AddItem(item.toStdString());
        for (const QString &item : unsolvableItems)
            List1(3)->AddItem(item.toStdString());
        List2.setVisible(false);
        // Label3 is the grid template: its corner and size match the `Grid` defaults. Tests that
        // move or resize it must read cells back with a matching `Grid`.
        Label3.place(2280, 480, 495, 495);
        // Selecting 4 runs `resize(4)`. Later tests expect 16 dealt tiles straight after
        // construction, with no further setup.
        Option1(1)->setValue(true);
        m_front = std::make_unique<QtWindow>(*this);
    }

    void Load() override {}
    bool KeyDown(Key, Control *) override { return false; }

    // Shown, so that real clicks reach the tiles.
    bool show()
    {
        // Returns whether the window became exposed. Tests check this with `QVERIFY` before
        // sending real mouse clicks.
        m_front->show();
        return QTest::qWaitForWindowExposed(m_front.get());
    }

    // Reads the default grid, so it gives an empty vector once the template has moved or tiles
    // overlap.
    std::vector<int> shown() const { return arrangement(Command1); }
    // Also reads the default grid; tests that change Label3 call `board_state::cellOf` with their
    // own `Grid`.
    std::optional<int> cellOf(std::int16_t tile) const { return board_state::cellOf(Command1, tile); }
    // Listed in cell order, so `front()` is the neighbour in the lowest-numbered cell. The list
    // must be asked for again after every move.
    std::vector<std::int16_t> neighbours() const { return board_state::neighboursOfBlank(Command1); }
    QString counter() const { return QString::fromStdString(Text2.Text()); }
    // Returns true for an empty array, since no tile can contradict it.
    bool allEnabled(bool enabled) const
    {
        for (std::int16_t i : Command1.indexes())
            if (Command1(i)->Enabled() != enabled)
                return false;
        return true;
    }

    ControlArray<CommandButton> Command1 { *this, "Command1" };
    ControlArray<OptionButton> Option1 { *this, "Option1" };
    ControlArray<ListBox> List1 { *this, "List1" };
    ListBox &List2 = make<ListBox>("List2");
    TextBox &Text2 = make<TextBox>("Text2");
    Label &Label3 = make<Label>("Label3");
    Random random;
    // Declared after every control and `random` that it takes, because members are initialised in
    // declaration order.
    Board board { { Command1, Option1, List1, List2, Text2, Label3 }, random };

private:
    // Only the blank survives the unload, since new tiles are loaded as its copies. `BoardSize`
    // must be set before `NewGame` so the deal uses the new size.
    void resize(int n)
    {
        for (std::int16_t i : Command1.indexes())
            if (i != 0)
                Command1.Unload(i);
        board.BoardSize = std::int16_t(n);
        // For n = 5 this loads indexes 1 to 24, giving 25 tiles counting the blank.
        for (std::int16_t i = 1; i < n * n; ++i) {
            Command1.Load(i);
            connectTile(i);
        }
        board.NewGame();
    }

    void connectTile(std::int16_t k)
    {
        // `k` is captured by value, so each tile reports its own index.
        Command1(k)->onClick = [this, k] { board.ClickTile(k); };
    }

    std::unique_ptr<QtWindow> m_front; // made last: it shows the controls above
};

// Takes its argument by value and sorts the copy; paired with `range`, it checks that cells hold a
// permutation.
std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// For example, range(9) gives 0 to 8.
std::vector<int> range(int count)
{
    std::vector<int> v(std::size_t(count), 0);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Presses and releases the left button on the control's Qt widget, 4 pixels in from its corner.
// The click therefore follows the window's route to `onClick`, unlike a direct `ClickTile`.
void click(const Control *control) { QTest::mouseClick(qtpeers::widgetOf(*control), Qt::LeftButton, {}, QPoint(4, 4)); }

} // namespace

class tst_Board : public QObject {
    Q_OBJECT

private slots:
    // Board setup and new game
    void layOutArrangement_data();
    void layOutArrangement();
    void templateMovesTheBoard();
    void firstDraw_data();
    void firstDraw();
    void twoItemsLeft_data();
    void twoItemsLeft();
    void newGameAtEachSize_data();
    void newGameAtEachSize();
    void newGameMidGameStartsAfresh();
    void newGameAfterSolvedEnablesEveryTile();

    // Tile moves
    void neighbourMoves_data();
    void neighbourMoves();
    void nonNeighboursStay_data();
    void nonNeighboursStay();
    void touchTolerance_data();
    void touchTolerance();
    void edgeDistanceUsesTheLeftButtonsWidth();
    void blankIsIgnored();
    void counterAndHistoryText();
    void moveBackRightAfter();
    void tileSliding_data();
    void tileSliding();

    // Undo
    void undoWithNothingToTakeBack();
    void undoTakesBackInReverse();
    void thereAndBackIsRecordedTwice();
    void undoKeepsAnEntryThatDoesNotMove();

    // Preset arrangements
    void solvedFromEverySize_data();
    void solvedFromEverySize();
    void solvedFreezesTheBoard();
    void unsolvableAfterSolved();
    void presetsTwice_data();
    void presetsTwice();
    void sizeChangeAfterSolvedEnablesEveryTile();
    void otherCommandIndexesDoNothing();
    void unsolvablePlayAndTakeBack();

    // Drives thousands of seeded random actions and checks the invariants after each one.
    void randomPlayKeepsTheBoardConsistent();
};

// ---- Board setup and new game

void tst_Board::layOutArrangement_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cell");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    // Cell 6 of a 4x4 board is row 1, column 2, so Left is 2280 + 2*495 = 3270 and Top is 480 +
    // 495 = 975.
    QTest::newRow("4x4 cell 0") << 4 << 0 << 2280.0f << 480.0f;
    QTest::newRow("4x4 cell 6") << 4 << 6 << 3270.0f << 975.0f;
    // Cell 15 is row 3, column 3: 2280 + 3*495 = 3765 and 480 + 3*495 = 1965.
    QTest::newRow("4x4 cell 15") << 4 << 15 << 3765.0f << 1965.0f;
    // Cell 24 of a 5x5 board is row 4, column 4: 2280 + 1980 = 4260 and 480 + 1980 = 2460.
    QTest::newRow("5x5 cell 24") << 5 << 24 << 4260.0f << 2460.0f;
    // Row 1, column 2 on a 3x3 board lands where 4x4 cell 6 does, because the pitch does not
    // depend on the board size.
    QTest::newRow("3x3 cell 5") << 3 << 5 << 3270.0f << 975.0f;
    QTest::newRow("5x5 cell 4") << 5 << 4 << 4260.0f << 480.0f;
    QTest::newRow("5x5 cell 9") << 5 << 9 << 4260.0f << 975.0f;
}

void tst_Board::layOutArrangement()
{
    QFETCH(int, size);
    QFETCH(int, cell);
    QFETCH(float, left);
    QFETCH(float, top);
    Table t;
    // Option index size - 3 selects that size.
    t.Option1(std::int16_t(size - 3))->setValue(true);
    QCOMPARE(int(t.board.BoardSize), size);
    // Tile 3 is first put into a state the layout would have to undo, with a tooltip as a marker
    // that nothing else changes. This shows which properties `LayOutArrangement` touches.
    CommandButton *tile = t.Command1(3);
    tile->setVisible(false);
    tile->setCaption("x");
    tile->setEnabled(false);
    tile->setToolTipText("3");
    // Places tile 3 in the given cell; the cell comes first and the tile second.
    t.board.LayOutArrangement(std::int16_t(cell), 3);
    QCOMPARE(tile->Left(), left);
    QCOMPARE(tile->Top(), top);
    QVERIFY(tile->Visible());
    // Checks the Qt widget too, so the front end follows the control's visibility.
    QVERIFY(!qtpeers::widgetOf(*tile)->isHidden());
    QCOMPARE(tile->Caption(), std::string("3"));
    // Only place, visibility and caption change.
    QVERIFY(!tile->Enabled());
    QCOMPARE(tile->Width(), 500.0f);
    QCOMPARE(tile->ToolTipText(), std::string("3"));
}

void tst_Board::templateMovesTheBoard()
{
    Table t;
    // Only the width changes to 520, and the height stays 495, so a mistake that swapped the two
    // pitches would show.
    t.Label3.setLeft(1000);
    t.Label3.setTop(100);
    t.Label3.setWidth(520);
    t.board.ClickCommand(Board::NewGameButton);
    // Finding all 16 cells proves that every tile sits exactly on the moved grid.
    const std::vector<int> cells = arrangement(t.Command1, { 1000, 100, 520, 495 });
    QCOMPARE(cells.size(), std::size_t(16));
    const std::int16_t inCell6 = std::int16_t(cells[6]);
    // Cell 6 is row 1, column 2: 1000 + 2*520 = 2040 and 100 + 495 = 595.
    QCOMPARE(t.Command1(inCell6)->Left(), 1000.0f + 2 * 520);
    QCOMPARE(t.Command1(inCell6)->Top(), 100.0f + 495);
}

void tst_Board::firstDraw_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<int>("tile");
    // Each `u` is scaled by 100 and rounded, and the tile is the remainder mod 16. Row names give
    // the arithmetic: 0.995 gives 99.5, which rounds to 100, and 100 mod 16 = 4.
    QTest::newRow("r 99.5 gives 100, 100 mod 16 = 4") << 0.995f << 4;
    QTest::newRow("r 99.9 gives 100") << 0.999f << 4;
    QTest::newRow("r 99 gives 99 mod 16 = 3") << 0.99f << 3;
    // Halves go to the even neighbour: 0.5 gives 0, 2.5 gives 2, 3.5 gives 4.
    QTest::newRow("r 0.5 gives 0") << 0.005f << 0;
    QTest::newRow("r 2.5 gives 2") << 0.025f << 2;
    QTest::newRow("r 3.5 gives 4") << 0.035f << 4;
    QTest::newRow("r 15 gives 15") << 0.15f << 15;
    QTest::newRow("r 16 gives 0") << 0.16f << 0;
    // The largest float below 1 scales to about 99.99999, which rounds to 100 and so gives 4.
    QTest::newRow("largest value below 1") << 0.99999994f << 4;
}

void tst_Board::firstDraw()
{
    QFETCH(float, u);
    QFETCH(int, tile);
    Table t;
    // Queued values are drawn in order, and the first one decides the tile for cell 0.
    t.random.feed({ u });
    t.board.ClickCommand(Board::NewGameButton);
    // The list item and the button standing in cell 0 must agree.
    QCOMPARE(t.List1(1)->List(0), std::to_string(tile));
    QCOMPARE(t.shown()[0], tile);
}

void tst_Board::twoItemsLeft_data()
{
    QTest::addColumn<float>("u");
    QTest::addColumn<QStringList>("lastTwo");
    QTest::newRow("R 2 even: first") << 0.02f << QStringList({ "7", "8" });
    // With two items left, the rounded value's parity picks one: 0.03 gives 3, which is odd, so
    // the second item is taken.
    QTest::newRow("R 3 odd: second") << 0.03f << QStringList({ "8", "7" });
    QTest::newRow("R 100 even: first") << 0.9999f << QStringList({ "7", "8" });
}

void tst_Board::twoItemsLeft()
{
    QFETCH(float, u);
    QFETCH(QStringList, lastTwo);
    Table t;
    // A 3x3 board has 9 items, so 8 draws fill the first 8 cells.
    t.Option1(0)->setValue(true);
    // Seven draws of 0 take "0" to "6" in order; the eighth chooses between
    // "7" and "8"; the last is moved without a draw.
    std::deque<float> values(7, 0.0f);
    values.push_back(u);
    values.push_back(0.5f); // must stay unused
    t.random.feed(values);
    // Counting from here ignores the draws made by the constructor's own deal.
    const std::uint64_t before = t.random.drawn();
    t.board.ClickCommand(Board::NewGameButton);
    QCOMPARE(t.random.drawn() - before, std::uint64_t(8));
    // The trailing 0.5 is still queued, so the last cell was filled without a draw.
    QCOMPARE(t.random.pending(), std::size_t(1));
    // `mid(7)` keeps the items for cells 7 and 8.
    QCOMPARE(items(*t.List1(1)).mid(7), lastTwo);
}

void tst_Board::newGameAtEachSize_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("size");
    QTest::newRow("3x3") << 0 << 3;
    QTest::newRow("4x4") << 1 << 4;
    QTest::newRow("5x5") << 2 << 5;
}

void tst_Board::newGameAtEachSize()
{
    QFETCH(int, option);
    QFETCH(int, size);
    Table t;
    t.Option1(std::int16_t(option))->setValue(true);
    for (int game = 0; game < 20; ++game) {
        const std::uint64_t before = t.random.drawn();
        t.board.ClickCommand(Board::NewGameButton);
        // One draw per cell except the last, which takes whatever item remains.
        QCOMPARE(t.random.drawn() - before, std::uint64_t(size * size - 1));
        const std::vector<int> dealt = arrangement(*t.List1(1));
        // The dealt arrangement holds each tile 0 to n*n - 1 exactly once.
        QCOMPARE(sorted(dealt), range(size * size));
        QCOMPARE(t.shown(), dealt);
        QCOMPARE(t.List1(0)->ListCount(), 0);
        QCOMPARE(t.counter(), QStringLiteral("0"));
        QVERIFY(t.allEnabled(true));
        // After a deal, each button's caption is its own index.
        for (std::int16_t i : t.Command1.indexes())
            QCOMPARE(t.Command1(i)->Caption(), std::to_string(i));
    }
}

void tst_Board::newGameMidGameStartsAfresh()
{
    Table t;
    // The blank moves each time, so the neighbours are asked for again on every pass.
    for (int i = 0; i < 5; ++i)
        t.board.ClickTile(t.neighbours().front());
    QCOMPARE(t.counter(), QStringLiteral("5"));
    t.board.ClickCommand(Board::NewGameButton);
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    // A new game shows exactly what List1(1) was dealt.
    QCOMPARE(t.shown(), arrangement(*t.List1(1)));
}

void tst_Board::newGameAfterSolvedEnablesEveryTile()
{
    Table t;
    // The Solution preset disables every tile, and only a new game is expected to enable them
    // again.
    t.board.ClickCommand(Board::SolutionButton);
    QVERIFY(t.allEnabled(false));
    t.board.ClickCommand(Board::NewGameButton);
    QVERIFY(t.allEnabled(true));
}

// ---- Tile moves. "Нерешима" puts the blank bottom right, tile 14 to its
// left, 12 above it, 15 two cells away and 11 diagonal.

void tst_Board::neighbourMoves_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("fromCell");
    // Under the unsolvable preset the blank is in cell 15; tile 14 stands in cell 14 and tile 12
    // in cell 11. After the move the tile takes cell 15 and the blank takes its old cell.
    QTest::newRow("from the left") << 14 << 14;
    QTest::newRow("from above") << 12 << 11;
}

void tst_Board::neighbourMoves()
{
    QFETCH(int, tile);
    QFETCH(int, fromCell);
    Table t;
    QVERIFY(t.show());
    t.board.ClickCommand(Board::UnsolvableButton);
    QCOMPARE(t.shown(), unsolvable);
    click(t.Command1(std::int16_t(tile)));
    QCOMPARE(t.cellOf(std::int16_t(tile)), std::optional<int>(15));
    QCOMPARE(t.cellOf(0), std::optional<int>(fromCell));
    QCOMPARE(t.counter(), QStringLiteral("1"));
    QCOMPARE(items(t.List2), QStringList({ QString::number(tile) }));
    // `TileMoved` reads -1 after an accepted move, as the later tests also show, and 0 after a
    // refused one.
    QCOMPARE(t.board.TileMoved, std::int16_t(-1));
}

void tst_Board::nonNeighboursStay_data()
{
    QTest::addColumn<int>("tile");
    // Tile 15 is in cell 13 and tile 8 in cell 7, two cells above the blank. Tile 11 is in cell
    // 10, diagonal to it, and tile 1 is in cell 0.
    QTest::newRow("two cells away in the row") << 15;
    QTest::newRow("two cells away in the column") << 8;
    QTest::newRow("diagonal") << 11;
    QTest::newRow("far corner") << 1;
}

void tst_Board::nonNeighboursStay()
{
    QFETCH(int, tile);
    Table t;
    QVERIFY(t.show());
    t.board.ClickCommand(Board::UnsolvableButton);
    // Setting -1 first means a final 0 proves the move rule ran and refused the move.
    t.board.TileMoved = -1;
    click(t.Command1(std::int16_t(tile)));
    QCOMPARE(t.shown(), unsolvable);
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    QCOMPARE(t.board.TileMoved, std::int16_t(0));
}

// With 500-twip tiles, a cell pitch p leaves facing edges |500 - p| apart.
void tst_Board::touchTolerance_data()
{
    QTest::addColumn<float>("pitch");
    QTest::addColumn<bool>("moves");
    // So the tolerance is strict at 50: a gap or overlap of 49 still moves, and 50 does not.
    QTest::newRow("overlap 5 (design)") << 495.0f << true;
    QTest::newRow("edges meet") << 500.0f << true;
    QTest::newRow("gap 49") << 549.0f << true;
    QTest::newRow("gap 50") << 550.0f << false;
    QTest::newRow("overlap 49") << 451.0f << true;
    QTest::newRow("overlap 50") << 450.0f << false;
}

void tst_Board::touchTolerance()
{
    QFETCH(float, pitch);
    QFETCH(bool, moves);
    Table t;
    // The preset lays tiles out at Label3's pitch, so resizing the template changes the spacing of
    // every tile.
    t.Label3.setWidth(pitch);
    t.Label3.setHeight(pitch);
    // Cells must be read back at that same pitch.
    const board_state::Grid grid { 2280, 480, pitch, pitch };
    t.board.ClickCommand(Board::UnsolvableButton);
    t.board.ClickTile(14); // along the row
    QCOMPARE(board_state::cellOf(t.Command1, 14, grid), std::optional<int>(moves ? 15 : 14));
    // The preset is laid out again, so the column check starts from the same board and counter 0.
    // The final counter then reflects only the second click.
    t.board.ClickCommand(Board::UnsolvableButton);
    t.board.ClickTile(12); // along the column
    QCOMPARE(board_state::cellOf(t.Command1, 12, grid), std::optional<int>(moves ? 15 : 11));
    QCOMPARE(t.counter(), moves ? QStringLiteral("1") : QStringLiteral("0"));
}

// Each distance adds the width of whichever button lies on the left: with a
// narrow blank, the tile on its left still touches it, the one on its
// right no longer does.
void tst_Board::edgeDistanceUsesTheLeftButtonsWidth()
{
    Table t;
    t.board.ClickCommand(Board::UnsolvableButton);
    t.board.ClickTile(14); // blank now in cell 14, tile 13 left, 14 right
    // With the blank in cell 14 at Left 3270, its right edge is now 3670. Tile 14 at 3765 is 95
    // twips away, which is over the tolerance.
    t.Command1(0)->setWidth(400);
    t.board.ClickTile(14);
    QCOMPARE(t.cellOf(14), std::optional<int>(15));
    QCOMPARE(t.board.TileMoved, std::int16_t(0));
    // Tile 15 stands in cell 13 at 2775; its 500 width reaches 3275.
    t.board.ClickTile(15); // cell 13: its right edge 5 twips into the blank
    QCOMPARE(t.cellOf(15), std::optional<int>(14));
    QCOMPARE(t.cellOf(0), std::optional<int>(13));
}

void tst_Board::blankIsIgnored()
{
    Table t;
    QVERIFY(t.show());
    const std::vector<int> before = t.shown();
    t.board.TileMoved = -1;
    // A real click on the blank, which is wired in the constructor like any other tile.
    click(t.Command1(0));
    QCOMPARE(t.board.TileMoved, std::int16_t(-1)); // the move rule was not asked
    QCOMPARE(t.shown(), before);
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    // Asked for the blank itself, the rule finds both distances 500.
    t.board.MoveTile(0);
    // The distances are measured from the blank's own edges, so the rule finds 500 and refuses.
    QCOMPARE(t.board.TileMoved, std::int16_t(0));
    QCOMPARE(t.shown(), before);
}

void tst_Board::counterAndHistoryText()
{
    Table t;
    t.board.ClickCommand(Board::UnsolvableButton);
    t.board.ClickTile(14);
    t.board.ClickTile(14);
    // Setting the text to 12 shows that the counter adds 1 to its displayed text rather than
    // recounting List2: 12 + 1 = 13.
    t.Text2.setText("12");
    t.board.ClickTile(12);
    QCOMPARE(t.counter(), QStringLiteral("13"));
    QCOMPARE(items(t.List2), QStringList({ "14", "14", "12" }));
}

void tst_Board::moveBackRightAfter()
{
    Table t;
    const std::vector<int> before = t.shown();
    // Moving a tile back returns the blank to its cell, so the list taken once at the start stays
    // valid for the whole loop.
    for (std::int16_t tile : t.neighbours()) {
        t.board.MoveTile(tile);
        QCOMPARE(t.board.TileMoved, std::int16_t(-1));
        QVERIFY(t.shown() != before);
        t.board.MoveTile(tile);
        QCOMPARE(t.board.TileMoved, std::int16_t(-1));
        QCOMPARE(t.shown(), before);
    }
    // The rule alone neither counts nor records.
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
}

// The tile an arrow slides into the blank, with the blank in a corner, on
// an edge and inside, on each board size. The board is laid out in order
// with the blank moved into the given cell: tile k then stands in cell k-1
// before the blank's cell and in cell k from it on.
void tst_Board::tileSliding_data()
{
    // Worked example, 4x4 board with the blank in cell 7 (row 1, column 3). Cell 6 holds tile 7,
    // which is the Right answer. Nothing lies to its right, so Left gives -1. Cell 3 holds 4 and
    // cell 11 holds 11.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blank");
    QTest::addColumn<QList<int>>("slides"); // for Right, Left, Down, Up; -1 for none
    // Right takes the tile on the blank's left, Left the one on its right,
    // Down the one above, Up the one below.
    QTest::newRow("3x3 top left") << 3 << 0 << QList<int> { -1, 1, -1, 3 };
    QTest::newRow("3x3 middle") << 3 << 4 << QList<int> { 4, 5, 2, 7 };
    QTest::newRow("3x3 bottom right") << 3 << 8 << QList<int> { 8, -1, 6, -1 };
    QTest::newRow("4x4 top edge") << 4 << 2 << QList<int> { 2, 3, -1, 6 };
    QTest::newRow("4x4 left edge") << 4 << 8 << QList<int> { -1, 9, 5, 12 };
    QTest::newRow("4x4 right edge") << 4 << 7 << QList<int> { 7, -1, 4, 11 };
    QTest::newRow("4x4 bottom edge") << 4 << 13 << QList<int> { 13, 14, 10, -1 };
    QTest::newRow("4x4 bottom right") << 4 << 15 << QList<int> { 15, -1, 12, -1 };
    QTest::newRow("5x5 top right") << 5 << 4 << QList<int> { 4, -1, -1, 9 };
    QTest::newRow("5x5 inside") << 5 << 12 << QList<int> { 12, 13, 8, 17 };
    QTest::newRow("5x5 bottom left") << 5 << 20 << QList<int> { -1, 21, 16, -1 };
}

void tst_Board::tileSliding()
{
    QFETCH(int, size);
    QFETCH(int, blank);
    QFETCH(QList<int>, slides);
    Table t;
    t.Option1(std::int16_t(size - 3))->setValue(true);
    // `k` numbers the tiles from 1 and skips the blank's cell.
    for (int cell = 0, k = 1; cell < size * size; ++cell)
        t.board.LayOutArrangement(std::int16_t(cell), std::int16_t(cell == blank ? 0 : k++));
    QCOMPARE(t.cellOf(0), std::optional<int>(blank));
    using Arrow = Board::Arrow;
    const Arrow arrows[] = { Arrow::Right, Arrow::Left, Arrow::Down, Arrow::Up };
    // The order of `arrows` matches the order of `slides`. `TileSliding` returns the tile number,
    // or -1 when no tile is there.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(t.board.TileSliding(arrows[i])), slides[i]);
    // Asking changes nothing.
    QCOMPARE(t.cellOf(0), std::optional<int>(blank));
    QCOMPARE(t.counter(), QStringLiteral("0"));
}

// ---- Undo

void tst_Board::undoWithNothingToTakeBack()
{
    Table t;
    // Each of these starts from an empty history, so undo has nothing to take back.
    for (std::int16_t action : { Board::NewGameButton, Board::UnsolvableButton, Board::SolutionButton }) {
        t.board.ClickCommand(action);
        const std::vector<int> before = t.shown();
        t.board.ClickCommand(Board::MoveBackButton);
        QCOMPARE(t.shown(), before);
        QCOMPARE(t.counter(), QStringLiteral("0"));
    }
}

void tst_Board::undoTakesBackInReverse()
{
    Table t;
    QVERIFY(t.show());
    t.board.ClickCommand(Board::UnsolvableButton);
    // `boards[i]` holds the board after i moves. Each click leaves the next tile next to the
    // blank: 12 goes down, then 8 from above, then 7 from the left.
    std::vector<std::vector<int>> boards { t.shown() };
    for (std::int16_t tile : { std::int16_t(12), std::int16_t(8), std::int16_t(7) }) {
        click(t.Command1(tile));
        boards.push_back(t.shown());
    }
    QCOMPARE(t.counter(), QStringLiteral("3"));
    QCOMPARE(items(t.List2), QStringList({ "12", "8", "7" }));
    // Each undo must restore the previous board and shrink the counter and the history together.
    for (int expected = 2; expected >= 0; --expected) {
        t.board.ClickCommand(Board::MoveBackButton);
        QCOMPARE(t.shown(), boards[std::size_t(expected)]);
        QCOMPARE(t.counter(), QString::number(expected));
        QCOMPARE(t.List2.ListCount(), expected);
    }
    QCOMPARE(t.shown(), unsolvable);
    // One undo past an empty history changes nothing.
    t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), unsolvable);
    QCOMPARE(t.counter(), QStringLiteral("0"));
}

void tst_Board::thereAndBackIsRecordedTwice()
{
    Table t;
    t.board.ClickCommand(Board::UnsolvableButton);
    // Two opposite moves of the same tile are two separate entries. They are undone last first.
    t.board.ClickTile(12);
    const std::vector<int> afterFirst = t.shown();
    t.board.ClickTile(12);
    QCOMPARE(items(t.List2), QStringList({ "12", "12" }));
    QCOMPARE(t.shown(), unsolvable);
    t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), afterFirst);
    t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), unsolvable);
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
}

void tst_Board::undoKeepsAnEntryThatDoesNotMove()
{
    Table t;
    t.board.ClickCommand(Board::UnsolvableButton);
    // The history and the counter are faked with an entry the blank cannot reach. The test expects
    // undo to leave the board, the entry and the counter untouched, and `TileMoved` at 0.
    t.List2.AddItem("1"); // tile 1 is nowhere near the blank
    t.Text2.setText("1");
    t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), unsolvable);
    QCOMPARE(items(t.List2), QStringList({ "1" }));
    QCOMPARE(t.counter(), QStringLiteral("1"));
    QCOMPARE(t.board.TileMoved, std::int16_t(0));
}

// ---- Preset arrangements

void tst_Board::solvedFromEverySize_data()
{
    QTest::addColumn<int>("option");
    QTest::newRow("from 3x3") << 0;
    QTest::newRow("from 4x4") << 1;
    QTest::newRow("from 5x5") << 2;
}

// The preset selects "4" first, and the board of that size is made before
// it is laid out.
void tst_Board::solvedFromEverySize()
{
    QFETCH(int, option);
    Table t;
    t.Option1(std::int16_t(option))->setValue(true);
    // One move first, so the preset must also clear a history that is not empty.
    t.board.ClickTile(t.neighbours().front());
    t.board.ClickCommand(Board::SolutionButton);
    // The preset switches the option to 4, so the 16 buttons come from `resize`.
    QVERIFY(t.Option1(1)->Value());
    QCOMPARE(t.board.BoardSize, std::int16_t(4));
    QCOMPARE(t.Command1.count(), std::size_t(16));
    QCOMPARE(t.shown(), solved);
    QVERIFY(t.allEnabled(false));
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    // Bottom row at Top 1965: 13, 14, 15 and the blank.
    const float lefts[] = { 2280, 2775, 3270, 3765 };
    const std::int16_t bottom[] = { 13, 14, 15, 0 };
    for (int i = 0; i < 4; ++i) {
        // Each Left is 2280 + i*495.
        QCOMPARE(t.Command1(bottom[i])->Left(), lefts[i]);
        QCOMPARE(t.Command1(bottom[i])->Top(), 1965.0f);
    }
    QCOMPARE(t.Command1(1)->Left(), 2280.0f);
    QCOMPARE(t.Command1(1)->Top(), 480.0f);
    // The blank's caption reads "0" under this preset.
    QCOMPARE(t.Command1(0)->Caption(), std::string("0"));
}

void tst_Board::solvedFreezesTheBoard()
{
    Table t;
    QVERIFY(t.show());
    t.board.ClickCommand(Board::SolutionButton);
    // The disabled tiles ignore real clicks, the blank included.
    for (std::int16_t tile = 0; tile <= 15; ++tile)
        click(t.Command1(tile));
    QCOMPARE(t.shown(), solved);
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), solved);
}

void tst_Board::unsolvableAfterSolved()
{
    Table t;
    t.board.ClickCommand(Board::SolutionButton);
    t.board.ClickCommand(Board::UnsolvableButton);
    QVERIFY(t.allEnabled(true));
    QCOMPARE(t.shown(), unsolvable);
    // Tile 15 in cell 13 stands at 2280 + 495 = 2775, tile 14 in cell 14 at 3270, and the blank in
    // cell 15 at 3765, 1965.
    QCOMPARE(t.Command1(15)->Left(), 2775.0f);
    QCOMPARE(t.Command1(14)->Left(), 3270.0f);
    QCOMPARE(t.Command1(0)->Left(), 3765.0f);
    QCOMPARE(t.Command1(0)->Top(), 1965.0f);
}

void tst_Board::presetsTwice_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Нерешима") << int(Board::UnsolvableButton);
    QTest::newRow("Решение") << int(Board::SolutionButton);
}

// Moves made in between are forgotten too.
void tst_Board::presetsTwice()
{
    QFETCH(int, button);
    Table t;
    t.board.ClickCommand(std::int16_t(button));
    const std::vector<int> once = t.shown();
    // Solution leaves the tiles disabled and Unsolvable enables them, so the state to compare
    // depends on the row.
    const bool enabled = t.Command1(0)->Enabled();
    const std::uint64_t drawn = t.random.drawn();
    // A move in between, which the second preset must also forget.
    t.board.ClickTile(t.neighbours().front());
    t.board.ClickCommand(std::int16_t(button));
    QCOMPARE(t.shown(), once);
    QCOMPARE(t.Command1(0)->Enabled(), enabled);
    QVERIFY(t.allEnabled(enabled));
    QCOMPARE(t.counter(), QStringLiteral("0"));
    QCOMPARE(t.List2.ListCount(), 0);
    // On a 4x4 board the presets deal nothing.
    QCOMPARE(t.random.drawn(), drawn);
}

void tst_Board::sizeChangeAfterSolvedEnablesEveryTile()
{
    Table t;
    t.board.ClickCommand(Board::SolutionButton);
    QVERIFY(!t.Command1(0)->Enabled());
    // Switching to 5x5 reloads 25 tiles, and all of them must be enabled again.
    t.Option1(2)->setValue(true);
    QCOMPARE(t.Command1.count(), std::size_t(25));
    QVERIFY(t.allEnabled(true));
}

void tst_Board::otherCommandIndexesDoNothing()
{
    Table t;
    t.board.ClickTile(t.neighbours().front());
    const std::vector<int> before = t.shown();
    const std::uint64_t drawn = t.random.drawn();
    // Indexes 4, -1 and 32767 are expected to leave the board, the count of draws and the counter
    // alone; the counter stays 1 from the earlier move.
    for (std::int16_t index : { std::int16_t(4), std::int16_t(-1), std::int16_t(32767) })
        t.board.ClickCommand(index);
    QCOMPARE(t.shown(), before);
    QCOMPARE(t.counter(), QStringLiteral("1"));
    QCOMPARE(t.random.drawn(), drawn);
}

void tst_Board::unsolvablePlayAndTakeBack()
{
    Table t;
    // Starting from 3x3, the preset itself is expected to switch to a 4x4 board.
    t.Option1(0)->setValue(true);
    t.board.ClickCommand(Board::UnsolvableButton);
    QCOMPARE(t.shown(), unsolvable);
    // Every cell on these boards has at least two row or column neighbours, so index i % 2 is
    // always in range.
    for (int i = 0; i < 30; ++i)
        t.board.ClickTile(t.neighbours()[std::size_t(i % 2)]);
    QCOMPARE(t.counter(), QStringLiteral("30"));
    // Five undos more than the history holds; the extra ones change nothing.
    for (int i = 0; i < 35; ++i)
        t.board.ClickCommand(Board::MoveBackButton);
    QCOMPARE(t.shown(), unsolvable);
    QCOMPARE(t.counter(), QStringLiteral("0"));
}

// Random clicks on tiles, buttons and options, with the invariants checked
// after each: the counter equals the history's length, tiles 0..n*n-1 and
// no others stand on distinct cells, and the whole history taken back
// restores the game's starting arrangement.
void tst_Board::randomPlayKeepsTheBoardConsistent()
{
    // An unset variable means a fresh seed each run. It is logged so that a failing run can be
    // repeated.
    const quint32 seed = qEnvironmentVariableIsSet("PUZZLE15_SEED") ? quint32(qEnvironmentVariableIntValue("PUZZLE15_SEED"))
                                                                    : QRandomGenerator::global()->generate();
    qInfo("random play seed %u (set PUZZLE15_SEED to repeat)", seed);
    QRandomGenerator random(seed);
    Table t;
    QVERIFY(t.show());
    std::vector<int> start = t.shown();

    // The actions: 70% tile clicks, 15% undo, 5% new game, 5% preset and 5% option.
    for (int step = 0; step < 3000; ++step) {
        const int n = t.board.BoardSize;
        const int action = random.bounded(100);
        if (action < 70) {
            // Mostly neighbours of the blank, so that games get long.
            const std::vector<std::int16_t> near = t.neighbours();
            // Two times in three the click hits a neighbour of the blank. Otherwise it hits any
            // tile, including the blank or tiles that cannot move.
            const std::int16_t tile = random.bounded(3) ? near[std::size_t(random.bounded(int(near.size())))]
                                                  : std::int16_t(random.bounded(n * n));
            click(t.Command1(tile));
        } else if (action < 85) {
            t.board.ClickCommand(Board::MoveBackButton);
        } else if (action < 90) {
            t.board.ClickCommand(Board::NewGameButton);
            start = t.shown();
        } else if (action < 95) {
            // Picks one of the two command indexes starting at `UnsolvableButton`. A preset starts
            // a fresh game, so `start` follows it.
            t.board.ClickCommand(std::int16_t(Board::UnsolvableButton + random.bounded(2)));
            start = t.shown();
        } else {
            click(t.Option1(std::int16_t(random.bounded(3))));
            // An empty history means a fresh game started here. Otherwise the game goes on from
            // its earlier start.
            if (t.List2.ListCount() == 0)
                start = t.shown();
        }

        // Read again after the action, because an option click may change the size.
        const int size = t.board.BoardSize;
        QVERIFY2(t.counter() == QString::number(t.List2.ListCount()), qPrintable(QString::number(step)));
        // Exactly n*n buttons, the last one carrying the highest index.
        QCOMPARE(t.Command1.count(), std::size_t(size * size));
        QVERIFY(t.Command1.exists(std::int16_t(size * size - 1)));
        const std::vector<int> cells = t.shown();
        // An empty vector means a tile is off the grid or two tiles share a cell.
        QVERIFY2(!cells.empty(), qPrintable(QStringLiteral("tiles off the grid at step %1").arg(step)));
        QCOMPARE(sorted(cells), range(size * size));
        QVERIFY(t.Option1(std::int16_t(size - 3))->Value());

        // Roughly once in 200 steps, everything is undone back to `start`, and then a new game
        // begins.
        if (random.bounded(200) == 0) {
            while (t.List2.ListCount() > 0)
                t.board.ClickCommand(Board::MoveBackButton);
            QCOMPARE(t.shown(), start);
            QCOMPARE(t.counter(), QStringLiteral("0"));
            t.board.ClickCommand(Board::NewGameButton);
            start = t.shown();
        }
    }
}

// Generates `main` to run `tst_Board`. The moc file is included because the `Q_OBJECT` class is
// declared in this .cpp.
QTEST_MAIN(tst_Board)
#include "tst_board.moc"
