// The contract's controls, each shown by the Qt front end's widget: what
// the program writes reads back as written, and the widget shows it.
#include "app/platform/control_array.h"
#include "app/platform/controls.h"
#include "app/platform/window.h"
#include "app/qt/command_button.h"
#include "app/qt/peers.h"
#include "app/qt/qt_window.h"
#include "app/qt/twips.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

// A window of controls made by each test, shown through Qt.
class Host : public Window {
public:
    Host()
    {
        clientWidth = 6000;
        clientHeight = 4500;
    }
    void Load() override {}
    bool KeyDown(Key, Control *) override { return false; }
    // The Qt window, made once the test's design controls exist.
    QtWindow &front()
    {
        if (!m_front)
            m_front = std::make_unique<QtWindow>(*this);
        return *m_front;
    }
    void showFront()
    {
        front().show();
        QVERIFY(QTest::qWaitForWindowExposed(&front()));
    }

private:
    std::unique_ptr<QtWindow> m_front;
};

QWidget *widget(const Control &control) { return qtpeers::widgetOf(control); }

} // namespace

class tst_Controls : public QObject {
    Q_OBJECT

private slots:
    void twipsReadBackExactly_data();
    void twipsReadBackExactly();
    void twipsMapToPixels();
    void loadCopiesElementZero();
    void loadAndUnloadErrors();
    void listBoxWhileHidden();
    void listBoxErrors();
    void listBoxShown();
    void optionSelectedFromCode();
    void buttonPaintsItsColourExactly();
    void buttonWithoutCaptionShowsItsFace();
    void disabledButtonRedrawnForTheVariant();
    void textInItsOwnColour();
};

void tst_Controls::twipsReadBackExactly_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("whole") << 2775.0f;
    QTest::newRow("odd twip") << 2281.0f;
    QTest::newRow("fraction") << 1234.5f;
    QTest::newRow("not a pixel multiple") << 7.0f;
    QTest::newRow("negative") << -500.0f;
}

void tst_Controls::twipsReadBackExactly()
{
    QFETCH(float, value);
    Host window;
    CommandButton &button = window.make<CommandButton>("Command1");
    window.front();
    button.setLeft(value);
    button.setTop(value + 1);
    button.setWidth(500);
    button.setHeight(495);
    QCOMPARE(button.Left(), value);
    QCOMPARE(button.Top(), value + 1);
    QCOMPARE(button.Width(), 500.0f);
    QCOMPARE(button.Height(), 495.0f);
}

void tst_Controls::twipsMapToPixels()
{
    // The offscreen screen has 96 logical DPI: 15 twips to a pixel. (144 DPI
    // and scaled screens: tst_display_scale.)
    QCOMPARE(twips::pixelsPerTwip(), 1.0 / 15);
    Host window;
    Label &label = window.make<Label>("Label1", 0);
    Label &next = window.make<Label>("Label1", 1);
    Label &odd = window.make<Label>("Label1", 2);
    window.front();
    label.place(2280, 480, 495, 495);
    QCOMPARE(widget(label)->geometry(), QRect(152, 32, 33, 33));
    // Neighbouring cells meet: the right edge is rounded like the left, so
    // 2775 twips (185 pixels) starts where 2280 + 495 ends, though 495
    // twips are 33 pixels.
    next.place(2775, 480, 495, 495);
    QCOMPARE(widget(next)->geometry(), QRect(185, 32, 33, 33));
    // A width that is no whole number of pixels: the edges are rounded, not
    // the width (1234.5 to 1739.5 twips: 82.3 to 115.97 pixels).
    odd.place(1234.5f, 0, 505, 7);
    QCOMPARE(widget(odd)->geometry(), QRect(82, 0, 34, 0));
}

void tst_Controls::loadCopiesElementZero()
{
    Host window;
    ControlArray<CommandButton> tiles(window, "Command1");
    CommandButton &model = tiles.add(0);
    model.place(120, 120, 500, 500);
    model.setBackColor({ 0, 0, 0 });
    model.setCaption("1");
    model.setEnabled(false);
    window.showFront();
    QVERIFY(widget(model)->isVisible());

    CommandButton &copy = tiles.Load(5);
    QCOMPARE(tiles(5), &copy);
    QCOMPARE(copy.index(), std::int16_t(5));
    QWidget *shown = widget(copy);
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), &window.front());
    QVERIFY(!copy.Visible());
    QVERIFY(!shown->isVisible());
    QCOMPARE(copy.Width(), 500.0f);
    QCOMPARE(copy.Height(), 500.0f);
    QCOMPARE(copy.Left(), 120.0f);
    QCOMPARE(shown->geometry(), widget(model)->geometry());
    QVERIFY(copy.BackColor() == Colour({ 0, 0, 0 }));
    QCOMPARE(static_cast<PaintedButton *>(shown)->backColor(), QColor(Qt::black));
    QCOMPARE(shown->font(), widget(model)->font());
    QVERIFY(!copy.Enabled());
    QVERIFY(!shown->isEnabled());
    QCOMPARE(tiles.count(), std::size_t(2));

    // The copy is taken at the time of loading, not linked to element 0.
    model.setWidth(300);
    model.setEnabled(true);
    QCOMPARE(copy.Width(), 500.0f);
    QVERIFY(!copy.Enabled());
    CommandButton &later = tiles.Load(6);
    QCOMPARE(later.Width(), 300.0f);
    QVERIFY(later.Enabled());

    // A removed index may be created again, as a new button.
    QPointer<QWidget> removed = shown;
    tiles.Unload(5);
    QVERIFY(removed.isNull());
    QVERIFY(!tiles.exists(5));
    QVERIFY(widget(tiles.Load(5)) != nullptr);
    QCOMPARE(window.front().findChildren<PaintedButton *>().size(), 3);
}

void tst_Controls::loadAndUnloadErrors()
{
    Host window;
    ControlArray<CommandButton> tiles(window, "Command1");
    tiles.add(0);
    const auto code = [](auto &&action) {
        try {
            action();
        } catch (const RuntimeError &error) {
            return int(error.code());
        }
        return 0;
    };
    QCOMPARE(code([&] { tiles(1); }), int(RuntimeError::NoSuchElement));
    QCOMPARE(code([&] { tiles.Unload(1); }), int(RuntimeError::NoSuchElement));
    QCOMPARE(code([&] { tiles.Unload(0); }), int(RuntimeError::DesignElement));
    tiles.Load(1);
    QCOMPARE(code([&] { tiles.Load(1); }), int(RuntimeError::ElementExists));
    QCOMPARE(code([&] { tiles.add(0); }), int(RuntimeError::ElementExists));
}

void tst_Controls::listBoxWhileHidden()
{
    Host window;
    ListBox &list = window.make<ListBox>("List1");
    list.setVisible(false);
    window.showFront();
    list.AddItem("b");
    list.AddItem("a");
    list.AddItem("c");
    QCOMPARE(list.ListCount(), 3);
    // Insertion order, never sorted.
    QCOMPARE(list.List(0), std::string("b"));
    QCOMPARE(list.List(1), std::string("a"));
    list.RemoveItem(0);
    QCOMPARE(list.List(0), std::string("a"));
    QCOMPARE(list.List(1), std::string("c"));
    list.Clear();
    QCOMPARE(list.ListCount(), 0);
    // A hidden list box costs no widget.
    QVERIFY(!widget(list));
}

// The items a shown list box displays follow every change, made while it
// was shown or while it was hidden.
void tst_Controls::listBoxShown()
{
    Host window;
    ListBox &list = window.make<ListBox>("List1");
    window.showFront();
    const auto displayed = [&] {
        QStringList result;
        const auto *view = qobject_cast<QListView *>(widget(list));
        const QAbstractItemModel *model = view ? view->model() : nullptr;
        if (!model)
            return QStringList({ "(no model)" });
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data().toString();
        return result;
    };
    list.AddItem("b");
    list.AddItem("a");
    QCOMPARE(displayed(), QStringList({ "b", "a" }));
    list.RemoveItem(0);
    QCOMPARE(displayed(), QStringList({ "a" }));
    list.setVisible(false);
    list.AddItem("c");
    list.AddItem("d");
    list.RemoveItem(1);
    list.setVisible(true);
    QCOMPARE(displayed(), QStringList({ "a", "d" }));
    QCOMPARE(list.ListCount(), 2);
    list.Clear();
    QCOMPARE(displayed(), QStringList());
    QVERIFY(widget(list)->isVisible());
}

void tst_Controls::listBoxErrors()
{
    Host window;
    ListBox &list = window.make<ListBox>("List1");
    list.AddItem("x");
    QVERIFY_THROWS_EXCEPTION(RuntimeError, list.List(1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, list.List(-1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, list.RemoveItem(1));
    QCOMPARE(list.ListCount(), 1);
}

// Selected from code or by the user, an option deselects the others of its
// group and runs its handler before the selection returns, once; the radio
// buttons show the selection.
void tst_Controls::optionSelectedFromCode()
{
    Host window;
    ControlArray<OptionButton> options(window, "Option1");
    std::vector<int> clicks;
    for (std::int16_t i = 0; i <= 2; ++i) {
        OptionButton &option = options.add(i);
        option.place(120, float(300 * (i + 1)), 615, 300);
        option.setCaption(std::to_string(i + 3));
        option.onClick = [&clicks, &options, i] {
            QVERIFY(options(i)->Value());
            clicks.push_back(i);
        };
    }
    for (std::int16_t i = 0; i <= 2; ++i)
        for (std::int16_t j = 0; j <= 2; ++j)
            options(i)->group.push_back(options(j));
    options(2)->setDesignValue(true);
    window.showFront();
    const auto radio = [&](std::int16_t i) { return static_cast<QRadioButton *>(widget(*options(i))); };
    QVERIFY(radio(2)->isChecked());
    QVERIFY(clicks.empty());

    options(1)->setValue(true);
    QCOMPARE(clicks, std::vector<int>({ 1 }));
    QVERIFY(!options(2)->Value());
    QVERIFY(radio(1)->isChecked());
    QVERIFY(!radio(2)->isChecked());
    options(1)->setValue(true); // already selected: nothing
    QCOMPARE(clicks, std::vector<int>({ 1 }));

    QTest::mouseClick(radio(0), Qt::LeftButton, {}, QPoint(6, radio(0)->height() / 2));
    QCOMPARE(clicks, std::vector<int>({ 1, 0 }));
    QVERIFY(options(0)->Value());
    QVERIFY(!options(1)->Value());
    QVERIFY(!radio(1)->isChecked());
}

void tst_Controls::buttonPaintsItsColourExactly()
{
    Host window;
    CommandButton &button = window.make<CommandButton>("Command2", 0);
    button.place(0, 0, 1575, 375);
    button.setBackColor({ 0, 255, 0 });
    button.setCaption("x");
    window.showFront();
    const QImage image = widget(button)->grab().toImage();
    // Inside the bevel, away from the caption.
    QCOMPARE(image.pixelColor(5, image.height() / 2), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(image.width() - 6, 5), QColor(0, 255, 0));
}

// The colours a picture shows, each once.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    return colours;
}

void tst_Controls::buttonWithoutCaptionShowsItsFace()
{
    Host window;
    CommandButton &button = window.make<CommandButton>("Command1", 0);
    button.place(0, 0, 500, 500);
    button.setBackColor({ 200, 200, 200 });
    button.setForeColor({ 0, 0, 0 });
    button.setCaption("0");
    button.setCaptionShown(false);
    window.showFront();
    // Inside the focus mark, its face alone; the caption stays the program's.
    const QImage face = widget(button)->grab().toImage().copy(QRect(QPoint(4, 4), QPoint(28, 28)));
    QCOMPARE(coloursOf(face), QSet<QRgb>({ 0xc8c8c8 }));
    QCOMPARE(static_cast<QAbstractButton *>(widget(button))->text(), QStringLiteral("0"));
    button.setCaptionShown(true);
    QVERIFY(coloursOf(widget(button)->grab().toImage()).contains(0x000000));
}

// A disabled button's look depends on the window's variant alone (flat
// edged in it, bevelled and embossed in the design): the window is redrawn
// when told, as the screen shows it.
void tst_Controls::disabledButtonRedrawnForTheVariant()
{
    Host window;
    CommandButton &button = window.make<CommandButton>("Command2", 0);
    button.place(150, 150, 1575, 375);
    button.setCaption("Решение");
    button.setEnabled(false);
    window.showFront();
    const auto shown = [&] {
        const QImage screen = window.front().screen()->grabWindow(window.front().winId()).toImage();
        return screen.copy(widget(button)->geometry());
    };
    // Inside the edge: the caption's light copy of the design, or none.
    const auto embossed = [&] {
        const QImage image = shown();
        return coloursOf(image.copy(2, 2, image.width() - 4, image.height() - 4)).contains(0xffffff);
    };
    // The edge's top-left pixel, once it has the colour or after 5 seconds.
    const auto edgeBecomes = [&](QRgb colour) {
        const auto edge = [&] { return shown().pixel(0, 0) & 0xffffff; };
        return QTest::qWaitFor([&] { return edge() == colour; }, 5000) ? colour : edge();
    };
    const QRgb white = 0xffffff, black = 0x000000;
    QCOMPARE(edgeBecomes(white), white); // the bevel's light edge
    QVERIFY(embossed());
    window.front().setMoreContrast(true);
    QCOMPARE(edgeBecomes(black), black); // a flat edge in the caption's colour
    QVERIFY(!embossed());
    window.front().setMoreContrast(false);
    QCOMPARE(edgeBecomes(white), white);
    QVERIFY(embossed());
}

// Other controls show their text in their own colour, and in the pinned
// black again without one.
void tst_Controls::textInItsOwnColour()
{
    Host window;
    Label &label = window.make<Label>("Label1", 0);
    label.place(0, 0, 1500, 375);
    label.setCaption("Брой");
    window.showFront();
    const auto colours = [&] { return coloursOf(widget(label)->grab().toImage()); };
    QVERIFY(colours().contains(0x000000));
    label.setForeColor({ 0, 0, 255 });
    QVERIFY(colours().contains(0x0000ff) && !colours().contains(0x000000));
    label.clearForeColor();
    QVERIFY(colours().contains(0x000000) && !colours().contains(0x0000ff));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
