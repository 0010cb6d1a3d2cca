/*
 * Drives the puzzle's main window through Qt Test. Each slot builds a fresh MainWindow model and,
 * usually, a QtWindow that gives its controls widgets, then checks the model's properties against
 * what those widgets show. The helpers below reach a control's widget through qtpeers, and
 * board_state reads tile arrangements back from either the tiles or a list box. Some checks run
 * before Load, some after an explicit Load, and some after showing the window, which loads the
 * form too. Random draws are counted, or fed in advance through form.random, so that deals can be
 * checked exactly.
 */
#include "tests/board_state.h"
#include "app/main_window.h"
#include "app/qt/command_button.h"
#include "app/qt/peers.h"
#include "app/qt/qt_window.h"
#include "app/qt/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <QToolTip>

#include <set>

// A colour of the contract in a failure message, as red, green, blue.
char *toString(const Colour &colour)
{
    // QTest calls a toString overload found for the compared type when a QCOMPARE of two Colours
    // fails, and frees the returned buffer with delete[], so it has to come from qstrdup.
    return qstrdup(QByteArray::number(colour.red) + ", " + QByteArray::number(colour.green) + ", "
                   + QByteArray::number(colour.blue));
}

using board_state::items;

namespace {

// The widget that shows a control, as the kind of widget it should be; null
// when there is none or it is of another kind.
template <class W = QWidget>
W *widgetOf(const Control *control)
{
    // qobject_cast yields null both when the control has no widget and when the widget is of
    // another class, so callers can check either case with a single QVERIFY.
    return qobject_cast<W *>(qtpeers::widgetOf(*control));
}

// The model stores text as UTF-8 std::string; fromStdString decodes it as UTF-8, which keeps the
// Cyrillic captions and the description intact.
QString qstr(const std::string &utf8) { return QString::fromStdString(utf8); }

// What the widget of a captioned control shows as its caption.
QString shownCaption(const Control *control)
{
    // Uses QWidget as the default kind, so no cast fails here; the checks below pick the caption
    // property by widget class.
    QWidget *widget = widgetOf(control);
    // QAbstractButton covers both the radio options and the painted command buttons.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget))
        return frame->title();
    // This placeholder never equals any expected caption, including Label3's empty one, so a
    // control without a captioned widget fails the comparison.
    return QStringLiteral("<no caption shown>");
}

// Every design control by its design name.
Control *control(MainWindow &form, const QString &name)
{
    // Evaluated only for indexed names: for "Option1(2)" the text after the first '(' is "2)", and
    // chopping the last character leaves "2".
    const auto index = [&] { return qint16(name.section(u'(', 1).chopped(1).toInt()); };
    // Exact names come first; none of them begins with an indexed prefix, so the order of the
    // startsWith tests below does not matter.
    if (name == "Frame1")
        return form.Frame1;
    if (name == "List2")
        return form.List2;
    if (name == "Text2")
        return form.Text2;
    if (name == "Label3")
        return form.Label3;
    if (name.startsWith("Option1"))
        return form.Option1(index());
    if (name.startsWith("Command2"))
        return form.Command2(index());
    if (name.startsWith("Command1"))
        return form.Command1(index());
    if (name.startsWith("List1"))
        return form.List1(index());
    if (name.startsWith("Text1"))
        return form.Text1(index());
    if (name.startsWith("Label1"))
        return form.Label1(index());
    // qFatal aborts the whole run, so a misspelt name in the data table stops every test rather
    // than failing one row.
    qFatal("no control %s", qPrintable(name));
}

// The window's font as designed: Times New Roman, 12 points, regular.
QFont designFont()
{
    // Every attribute is set explicitly, so comparing with QFont's equality checks the complete
    // font description and not only family and size.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The seven paragraphs of the description as the window shows them. The comparisons are exact, so
// the trailing spaces and the doubled space inside some entries must be kept as they are.
const QStringList descriptionLines = {
    "Логическата игра пъзел 15 има над 100-годишна история. Представлява квадрат с 16 квадратни плочки, от които са "
    "номерирани първите 15 плочки, а последната плочка липсва и мястото й се ползва като буфер. Авторът на играта е "
    "Varnhold и първоначално (през 1874) са били разменени местата на плочки 14 и 15. По-късно се доказва "
    "аналитично, че при такива начални условия играта е нерешима.",
    "Да се реализира проект, представящ вътрешнопредметни връзки в  Информатика.",
    "Тема на проекта: Информатика - логическа игра, пъзел 15.",
    "Проектът да съдържа група от 16 обекта. При събитие On-Click върху обект, съседен до празния, двата обекта да "
    "разменят местата си. Под съседен обект ще разбираме, ако разглеждания обект и празния обект имат обща граница "
    "по хоризонтала или вертикала.",
    "В описания режим автоматично се разместват позициите на обектите и се предоставя възможност на потребителя да "
    "подреди пъзела. ",
    "Проектът да ползва командни бутона: за генериране на примерна наредба, показване на нареден пъзел (наредени "
    "последователно и във възходящ ред), генериране на нерешима задача (с разменени места на плочки 14 и 15), "
    "възможност за връщане на предходната позиция - ход назад.",
    "Реализираният примерен проект дава възможност за избор на пъзел с размери 3x3, 4x4, 5x5. ",
};

// The tiles' tool tips as the program sets them, and as their widgets show them.
QStringList toolTips(const MainWindow &form)
{
    // Walks indexes() in order, the same order as shownToolTips, so the two lists line up entry by
    // entry.
    QStringList result;
    for (qint16 i : form.Command1.indexes())
        result << qstr(form.Command1(i)->ToolTipText());
    return result;
}

QStringList shownToolTips(const MainWindow &form)
{
    QStringList result;
    for (qint16 i : form.Command1.indexes())
        result << widgetOf(form.Command1(i))->toolTip();
    return result;
}

} // namespace

// Slots run in their declaration order; each builds its own form and window, so no state carries
// from one slot to the next beyond the application font that initTestCase sets.
class tst_MainWindow : public QObject {
    Q_OBJECT

private slots:
    // As the program does, once, before it makes its window.
    void initTestCase()
    {
        // Building a form here only serves to give prepareApplication the design's settings, such
        // as the application font that applicationFontUntouched checks.
        const MainWindow form;
        QtWindow::prepareApplication(form);
    }
    void designGeometry_data();
    void designGeometry();
    void designBeforeLoad();
    void windowProperties();
    void applicationFontUntouched();
    void texts();
    void description();
    void colours();
    void lockedBoxes();
    void startUp();
    void startUpDealsTwiceAndRebuildsTheBoard();
    void sizeChanges();
    void sizeChangeDiscardsTheGame();
    void hiddenControlsStayHidden();
    void tabOrderAndFirstFocus();
    void spaceOnTheBlankRightAfterOpening();
    void errorEndsOnlyItsHandler();
};

// Each row is one design control: its name, its rectangle in twips, and whether the design hides
// it.
void tst_MainWindow::designGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("twips");
    QTest::addColumn<bool>("hidden");
    // The row's tag is also its name column, so a failure report names the control directly.
    const auto row = [](const char *name, float l, float t, float w, float h, bool hidden = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRectF(l, t, w, h) << hidden;
    };
    row("Frame1", 5520, 480, 855, 1215);
    row("Option1(2)", 120, 900, 615, 300);
    row("Option1(1)", 120, 600, 615, 300);
    row("Option1(0)", 120, 300, 615, 300);
    row("List2", 240, 2160, 615, 345, true);
    row("Text2", 960, 1680, 735, 405);
    row("Command2(3)", 120, 1080, 1575, 375);
    row("Command2(2)", 5280, 2040, 1335, 375);
    row("List1(3)", 840, 2640, 975, 345, true);
    row("List1(2)", 600, 2520, 975, 345, true);
    row("List1(1)", 480, 2400, 975, 345, true);
    row("List1(0)", 360, 2280, 975, 345, true);
    row("Command2(1)", 5280, 2520, 1335, 375);
    row("Text1(1)", 1320, 3120, 6495, 1575, true);
    row("Text1(0)", 120, 3000, 6495, 2055);
    row("Command2(0)", 120, 480, 1575, 375);
    row("Command1(0)", 120, 120, 500, 500);
    row("Label1(1)", 120, 1680, 855, 375);
    row("Label3", 2280, 480, 495, 495, true);
    row("Label1(0)", 1200, 0, 4695, 375);
}

void tst_MainWindow::designGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRectF, twips);
    QFETCH(bool, hidden);
    // The window is built but never shown; geometry and parentage are fixed by construction alone.
    MainWindow form;
    QtWindow w(form);
    Control *c = control(form, name);
    // Exact float comparison holds because every design coordinate is a whole number of twips.
    QCOMPARE(c->Left(), float(twips.left()));
    QCOMPARE(c->Top(), float(twips.top()));
    QCOMPARE(c->Width(), float(twips.width()));
    QCOMPARE(c->Height(), float(twips.height()));
    QCOMPARE(c->Visible(), !hidden);
    QCOMPARE(c->Enabled(), true);
    QWidget *widget = widgetOf(c);
    // Switching the list box visible changes only this row's fresh form, so later rows still start
    // from the design.
    if (c->kind() == Control::Kind::ListBox) {
        // A hidden list box has no widget at all; shown, it gets one, where
        // the design places it.
        QVERIFY(!widget);
        c->setVisible(true);
        widget = widgetOf(c);
        QVERIFY(widget);
        QCOMPARE(widget->isHidden(), false);
    } else {
        QVERIFY(widget);
        QCOMPARE(widget->isHidden(), hidden);
    }
    QCOMPARE(widget->isEnabled(), true);
    // Option widgets sit in the frame, so their position is relative to the frame, just as their
    // twips are.
    QCOMPARE(widget->pos(), QPoint(twips::toPixels(float(twips.left())), twips::toPixels(float(twips.top()))));
    // No control has a font of its own.
    QVERIFY(!widget->testAttribute(Qt::WA_SetFont));
    QCOMPARE(widget->font(), w.font());
    const bool insideFrame = name.startsWith("Option1");
    // The static_cast gives both branches of the conditional a common pointer type.
    QCOMPARE(c->container(), insideFrame ? static_cast<Control *>(form.Frame1) : nullptr);
    QCOMPARE(widget->parentWidget(), insideFrame ? widgetOf(form.Frame1) : static_cast<QWidget *>(&w));
}

void tst_MainWindow::designBeforeLoad()
{
    MainWindow form;
    QtWindow w(form);
    // Nothing has run the load step yet: the design still selects option 2, the "5" board, and
    // only the single design tile exists.
    QVERIFY(!form.isLoaded());
    QVERIFY(form.Option1(2)->Value());
    QVERIFY(!form.Option1(1)->Value());
    QVERIFY(!form.Option1(0)->Value());
    QVERIFY(widgetOf<QRadioButton>(form.Option1(2))->isChecked());
    QVERIFY(!widgetOf<QRadioButton>(form.Option1(1))->isChecked());
    QVERIFY(!widgetOf<QRadioButton>(form.Option1(0))->isChecked());
    QCOMPARE(form.Command1.count(), std::size_t(1));
    QCOMPARE(qstr(form.Command1(0)->Caption()), QStringLiteral("1"));
    QCOMPARE(widgetOf<PaintedButton>(form.Command1(0))->text(), QStringLiteral("1"));
    QVERIFY(form.Command1(0)->hasBackColor());
    QCOMPARE(form.Command1(0)->BackColor(), Colour({ 128, 255, 255 }));
    QCOMPARE(widgetOf<PaintedButton>(form.Command1(0))->backColor(), QColor(128, 255, 255));
    QVERIFY(form.Command1(0)->ToolTipText().empty());
    QVERIFY(widgetOf(form.Command1(0))->toolTip().isEmpty());
    QCOMPARE(form.List1(0)->ListCount(), 0);
    QCOMPARE(form.List1(1)->ListCount(), 0);
    QCOMPARE(form.List2->ListCount(), 0);
    QCOMPARE(qstr(form.Text2->Text()), QString());
    QCOMPARE(widgetOf<QLineEdit>(form.Text2)->text(), QString());
    // Constructing the form and its window draws no random numbers at all.
    QCOMPARE(form.random.drawn(), std::uint64_t(0));
    // The twenty controls of the design, and nothing else. At the window's
    // top level, the widget of each but the three options inside the frame
    // and the five list boxes, hidden and so with no widget yet.
    QCOMPARE(form.controls().size(), std::size_t(20));
    // Counts from the design: 20 controls, of which the 3 options live in the frame, leaving 17 at
    // the top level; the 5 hidden list boxes have no widget, so the window should have 12 direct
    // child widgets.
    std::set<QWidget *> topLevel;
    int withoutWidget = 0;
    for (const Control *c : form.controls()) {
        if (QWidget *widget = widgetOf(c)) {
            if (!c->container())
                topLevel.insert(widget);
        } else {
            QCOMPARE(c->kind(), Control::Kind::ListBox);
            ++withoutWidget;
        }
    }
    QCOMPARE(withoutWidget, 5);
    const QList<QWidget *> children = w.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 17 - withoutWidget);
    QCOMPARE(std::set<QWidget *>(children.begin(), children.end()), topLevel);
    QCOMPARE(widgetOf(form.Frame1)->findChildren<QRadioButton *>().size(), 3);
}

void tst_MainWindow::windowProperties()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // 6750 by 5190 twips; at 96 DPI that is 450 by 346 pixels, since a pixel is 15 twips there.
    QCOMPARE(w.size(), QSize(twips::toPixels(6750), twips::toPixels(5190)));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(w.font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(w.font().pointSize(), 12);
    QCOMPARE(w.font().weight(), QFont::Normal);
    QVERIFY(!w.font().italic() && !w.font().underline() && !w.font().strikeOut());
    QVERIFY(!w.windowIcon().isNull());
    // value(0) returns an empty size when the icon has no sizes, so this fails cleanly instead of
    // indexing past the end.
    QCOMPARE(w.windowIcon().availableSizes().value(0), QSize(32, 32));
    // The compiled-in icon is the picture of the PNG, pixel for pixel.
    const QImage drawn = w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both images are converted to the same format first, so the comparison is of pixels and not
    // of storage formats.
    const QImage png = QImage(QStringLiteral(PUZZLE15_SOURCE_DIR "/resources/icon-32.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(32, 32));
    QCOMPARE(drawn, png);
    // Centred on the screen, give or take the window frame that the window
    // manager adds around it.
    const QRect screen = w.screen()->availableGeometry();
    // The left frame width stands in as the tolerance; the extra pixel allows for halving an odd
    // size when centring.
    const int frame = w.geometry().left() - w.frameGeometry().left();
    QVERIFY(qAbs(w.geometry().center().x() - screen.center().x()) <= frame + 1);
    QVERIFY(qAbs(w.geometry().center().y() - screen.center().y()) <= frame + 1);
}

// The application takes the window's font, so that no text box is ever laid
// out in another; tool tips keep the font they had, and building the window
// changes neither.
void tst_MainWindow::applicationFontUntouched()
{
    // Taken after initTestCase has already prepared the application once, so this checks that
    // preparing again and building a window keep the tool-tip font.
    const QFont toolTips = QToolTip::font();
    MainWindow form;
    QtWindow::prepareApplication(form);
    QCOMPARE(QApplication::font(), designFont());
    QCOMPARE(QToolTip::font(), toolTips);
    // Without this, the tool-tip checks could pass even if preparation had set the tool tips to
    // the design font.
    QVERIFY(toolTips != designFont());
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(QApplication::font(), designFont());
    QCOMPARE(QToolTip::font(), toolTips);
    QCOMPARE(w.font(), designFont());
    QCOMPARE(widgetOf(form.Text2)->font(), w.font());
    // Both description boxes, the hidden one included.
    for (qint16 i = 0; i <= 1; ++i) {
        auto *box = widgetOf<QPlainTextEdit>(form.Text1(i));
        QVERIFY(box);
        QCOMPARE(box->font(), w.font());
        // QPlainTextEdit lays text out with its document's default font, so that one must match as
        // well as the widget's.
        QCOMPARE(box->document()->defaultFont(), w.font());
    }
}

void tst_MainWindow::texts()
{
    MainWindow form;
    QtWindow w(form);
    const QString title = w.windowTitle();
    // The title is a prefix, two spaces and the subject; the prefix must end in the expected
    // suffix and hold no space, so the two spaces belong only to the separator.
    QCOMPARE(qstr(form.caption), title);
    QVERIFY(title.endsWith(QStringLiteral("  Информатика - нареждане на матрица")));
    const QString site = title.chopped(QStringLiteral("  Информатика - нареждане на матрица").size());
    QVERIFY2(site.endsWith(QStringLiteral(".example.org")) && !site.contains(u' '), qPrintable(site));
    // Each caption as the program sets it and as its widget shows it.
    const std::pair<const Control *, QString> captions[] = {
        { form.Frame1, QStringLiteral("Брой") },
        { form.Option1(0), QStringLiteral("3") },
        { form.Option1(1), QStringLiteral("4") },
        { form.Option1(2), QStringLiteral("5") },
        { form.Command2(0), QStringLiteral("Нова игра") },
        { form.Command2(1), QStringLiteral("Нерешима") },
        { form.Command2(2), QStringLiteral("Решение") },
        { form.Command2(3), QStringLiteral("Ход назад") },
        { form.Label1(0), QStringLiteral("Информатика - логическа игра, пъзел 15") },
        { form.Label1(1), QStringLiteral("Брой: ") },
        { form.Label3, QString() },
    };
    // Each caption is checked twice: in the model and in the widget that shows it.
    for (const auto &[c, caption] : captions) {
        QCOMPARE(qstr(c->Caption()), caption);
        QCOMPARE(shownCaption(c), caption);
    }
    QVERIFY(form.Label1(0)->centred());
    QVERIFY(form.Label1(1)->centred());
    QCOMPARE(widgetOf<QLabel>(form.Label1(0))->alignment(), Qt::AlignCenter);
    QCOMPARE(widgetOf<QLabel>(form.Label1(1))->alignment(), Qt::AlignCenter);
    // List1(2) holds 1 to 15 in order with 0 for the blank; List1(3) is the same but with 14 and
    // 15 swapped.
    QCOMPARE(items(*form.List1(2)), QStringList({ "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                                                  "12", "13", "14", "15", "0" }));
    QCOMPARE(items(*form.List1(3)), QStringList({ "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                                                  "12", "13", "15", "14", "0" }));
    QVERIFY(form.Text1(1)->Text().empty());
    QVERIFY(widgetOf<QPlainTextEdit>(form.Text1(1))->toPlainText().isEmpty());
}

void tst_MainWindow::description()
{
    MainWindow form;
    const QString text = qstr(form.Text1(0)->Text());
    // The model keeps Windows line breaks, each paragraph ending in CR LF; the length 1262 also
    // catches lost trailing spaces, which a visual check would miss.
    QCOMPARE(text, descriptionLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(text.size(), 1262);

    QtWindow w(form);
    auto *box = widgetOf<QPlainTextEdit>(form.Text1(0));
    QVERIFY(box);
    // Not laid out before the box has the width it is shown at.
    QVERIFY(box->toPlainText().isEmpty());
    w.show();
    // In place as soon as the window is shown, before its first frame.
    QCOMPARE(box->toPlainText(), descriptionLines.join(u'\n') + u'\n');
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Seven paragraphs and the empty line after the last break; no stray
    // carriage returns that would double a break.
    QCOMPARE(box->document()->blockCount(), 8);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(box->document()->findBlockByNumber(i).text(), descriptionLines[i]);
    QVERIFY(box->document()->lastBlock().text().isEmpty());
    QVERIFY(!box->toPlainText().contains(u'\r'));
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The description is taller than the box, so only the vertical bar shows; wrapping at the
    // widget width keeps the horizontal one hidden.
    QVERIFY(box->verticalScrollBar()->isVisible());
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QVERIFY(box->verticalScrollBar()->maximum() > 0);

    // Hidden and shown again, the box keeps its text and where it was read.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    const int scrolled = box->verticalScrollBar()->value();
    w.hide();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(box->document()->blockCount(), 8);
    QCOMPARE(box->verticalScrollBar()->value(), scrolled);
}

void tst_MainWindow::colours()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The lookups below index the grabbed image with logical coordinates, which line up with its
    // pixels when the device pixel ratio is 1.
    const QImage screen = w.grab().toImage();
    const auto at = [&](QWidget *widget, QPoint p) { return screen.pixelColor(widget->mapTo(&w, p)); };
    // The window between its controls, and the frame's inside.
    QCOMPARE(screen.pixelColor(twips::toPixels(1800), twips::toPixels(2700)), QColor(192, 192, 255));
    QWidget *frame = widgetOf(form.Frame1);
    // Three pixels in from the left and four up from the bottom lands inside the frame's border
    // but below its options.
    QCOMPARE(at(frame, QPoint(3, frame->height() - 4)), QColor(192, 192, 255));
    // Listed in Command2 index order, from Command2(0) to Command2(3).
    const QColor commands[] = { { 0, 255, 0 }, { 255, 0, 0 }, { 255, 128, 128 }, { 255, 128, 0 } };
    for (qint16 i = 0; i < 4; ++i) {
        const CommandButton *command = form.Command2(i);
        const QColor &expected = commands[i];
        QCOMPARE(command->BackColor(),
                 Colour({ std::uint8_t(expected.red()), std::uint8_t(expected.green()), std::uint8_t(expected.blue()) }));
        PaintedButton *button = widgetOf<PaintedButton>(command);
        QCOMPARE(button->backColor(), expected);
        // Five pixels in at half height is past the button's bevel but clear of its caption text.
        QCOMPARE(at(button, QPoint(5, button->height() / 2)), expected);
    }
    for (qint16 i = 0; i < 3; ++i) {
        QWidget *option = widgetOf(form.Option1(i));
        // The bottom-right corner of each option is away from both its indicator and its text.
        QCOMPARE(at(option, QPoint(option->width() - 2, option->height() - 2)), QColor(128, 128, 255));
    }
    for (qint16 i = 0; i < 2; ++i) {
        QWidget *label = widgetOf(form.Label1(i));
        QCOMPARE(at(label, QPoint(2, 2)), QColor(255, 192, 128));
    }
    // The blank is black, the numbered tiles their own colour.
    QWidget *blank = widgetOf(form.Command1(0));
    QCOMPARE(at(blank, QPoint(blank->width() / 2, blank->height() / 2)), QColor(0, 0, 0));
    QWidget *tile = widgetOf(form.Command1(1));
    // Four pixels in from the corner is past the two-pixel bevel, so this reads the tile's fill.
    QCOMPARE(at(tile, QPoint(4, 4)), QColor(120, 100, 100));
    // The counter box is drawn over its label's right edge.
    QWidget *counter = widgetOf(form.Text2);
    // Text2 starts at 960 twips while Label1(1) ends at 120 + 855 = 975, so the counter's left
    // edge lies over the label. childAt may return a child of the line edit, hence the
    // isAncestorOf test.
    const QPoint overlap = counter->mapTo(&w, QPoint(0, counter->height() / 2));
    QVERIFY(w.childAt(overlap) == counter || counter->isAncestorOf(w.childAt(overlap)));
}

void tst_MainWindow::lockedBoxes()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    // Keyboard input needs an active window, not just an exposed one.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *counter = widgetOf<QLineEdit>(form.Text2);
    QVERIFY(counter);
    QVERIFY(counter->isReadOnly());
    QCOMPARE(counter->alignment(), Qt::AlignCenter);
    counter->setFocus();
    // Showing the window loaded the form and set the counter to "0"; the typed digits must leave
    // it unchanged in both model and widget.
    QTest::keyClicks(counter, QStringLiteral("99"));
    QCOMPARE(counter->text(), QStringLiteral("0"));
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("0"));
    auto *box = widgetOf<QPlainTextEdit>(form.Text1(0));
    QVERIFY(box);
    const QString before = box->toPlainText();
    const std::string designed = form.Text1(0)->Text();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    // Delete is tried too, since deleting text is a separate path from typing into it.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->toPlainText(), before);
    QCOMPARE(qstr(form.Text1(0)->Text()), qstr(designed));
    QVERIFY(box->isReadOnly());
}

void tst_MainWindow::startUp()
{
    MainWindow form;
    QtWindow w(form);
    // Loads without showing, so the checks below depend on the load step alone.
    form.Load();
    QVERIFY(form.isLoaded());
    QCOMPARE(form.board->BoardSize, qint16(4));
    // Loading selects option 1, the 4x4 board, although the design selected option 2.
    QVERIFY(form.Option1(1)->Value());
    QVERIFY(!form.Option1(0)->Value() && !form.Option1(2)->Value());
    QVERIFY(widgetOf<QRadioButton>(form.Option1(1))->isChecked());
    QVERIFY(!widgetOf<QRadioButton>(form.Option1(0))->isChecked() && !widgetOf<QRadioButton>(form.Option1(2))->isChecked());
    QCOMPARE(form.Command1.count(), std::size_t(16));
    // The tiles are exactly indexes 0 to 15; no index from a larger board remains.
    QVERIFY(!form.Command1.exists(16));
    for (qint16 i = 1; i <= 15; ++i) {
        const CommandButton *tile = form.Command1(i);
        PaintedButton *button = widgetOf<PaintedButton>(tile);
        QVERIFY(button);
        QCOMPARE(qstr(tile->ToolTipText()), QString::number(i));
        QCOMPARE(button->toolTip(), QString::number(i));
        QCOMPARE(tile->BackColor(), Colour({ 120, 100, 100 }));
        QCOMPARE(button->backColor(), QColor(120, 100, 100));
        QCOMPARE(tile->Width(), 500.0f);
        QCOMPARE(tile->Height(), 500.0f);
        QCOMPARE(qstr(tile->Caption()), QString::number(i));
        QCOMPARE(button->text(), QString::number(i));
        QVERIFY(tile->Enabled());
        QVERIFY(button->isEnabled());
    }
    const CommandButton *blank = form.Command1(0);
    PaintedButton *blankButton = widgetOf<PaintedButton>(blank);
    QCOMPARE(blank->BackColor(), Colour({ 0, 0, 0 }));
    QCOMPARE(blankButton->backColor(), QColor(0, 0, 0));
    QCOMPARE(blank->Width(), 500.0f);
    QCOMPARE(blank->Height(), 500.0f);
    QVERIFY(blank->ToolTipText().empty());
    QVERIFY(blankButton->toolTip().isEmpty());
    // The blank is captioned "0" but has no tool tip, unlike every numbered tile.
    QCOMPARE(qstr(blank->Caption()), QStringLiteral("0"));
    QCOMPARE(blankButton->text(), QStringLiteral("0"));
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("0"));
    QCOMPARE(widgetOf<QLineEdit>(form.Text2)->text(), QStringLiteral("0"));
    QCOMPARE(form.List2->ListCount(), 0);
    QCOMPARE(form.List1(0)->ListCount(), 0);
    const std::vector<int> shown = board_state::arrangement(form.Command1);
    QCOMPARE(shown.size(), std::size_t(16));
    // The tiles as shown match the arrangement kept in List1(1).
    QCOMPARE(shown, board_state::arrangement(*form.List1(1)));
    // Loading again does nothing, nor does showing the window once loaded.
    form.Load();
    // Thirty draws are the two 4x4 deals of start-up, 15 each; neither the second Load nor showing
    // the window draws again.
    QCOMPARE(form.random.drawn(), std::uint64_t(30));
    w.show();
    QCOMPARE(form.random.drawn(), std::uint64_t(30));
    QCOMPARE(board_state::arrangement(form.Command1), shown);
}

// The design selects "5", so selecting "4" at start-up rebuilds the board
// inside start-up; start-up then deals the game that is seen.
void tst_MainWindow::startUpDealsTwiceAndRebuildsTheBoard()
{
    MainWindow form;
    QtWindow w(form);
    int tilesCreated = 0;
    // Watches direct children of the window only; ChildAdded fires when a new widget is parented
    // to it.
    struct Counter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only tiles are created while the window loads.
            if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
                ++*count;
            return false;
        }
    } counter;
    counter.count = &tilesCreated;
    w.installEventFilter(&counter);

    // First deal: every draw 0 picks the pool's first item, in order.
    // Second deal: 0.01 first (R = 1 picks "1"), then 0.
    std::deque<float> values(15, 0.0f);
    values.push_back(0.01f);
    values.insert(values.end(), 14, 0.0f);
    form.random.feed(values);
    form.Load();
    // Each 4x4 build creates 15 numbered tiles beside the design's blank, and the board is built
    // twice.
    QCOMPARE(tilesCreated, 30);
    QCOMPARE(form.random.drawn(), std::uint64_t(30));
    // Every fed value was used, so neither deal drew more or fewer than 15.
    QCOMPARE(form.random.pending(), std::size_t(0));
    std::vector<int> expected { 1, 0 };
    for (int k = 2; k < 16; ++k)
        expected.push_back(k);
    QCOMPARE(board_state::arrangement(*form.List1(1)), expected);
    // Only the second deal is visible, in both the list and the tiles.
    QCOMPARE(board_state::arrangement(form.Command1), expected);
}

void tst_MainWindow::sizeChanges()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A QPointer turns null once its widget is destroyed, which shows that the old tiles were
    // deleted and not reused.
    QPointer<QWidget> oldTile = widgetOf(form.Command1(1));
    QVERIFY(oldTile);

    QTest::mouseClick(widgetOf(form.Option1(2)), Qt::LeftButton);
    QCOMPARE(form.board->BoardSize, qint16(5));
    QCOMPARE(form.Command1.count(), std::size_t(25));
    QVERIFY(oldTile.isNull());
    QStringList expected;
    // The blank comes first with no tool tip, then the 24 numbered tiles.
    expected << QString();
    for (int i = 1; i <= 24; ++i)
        expected << QString::number(i);
    QCOMPARE(toolTips(form), expected);
    QCOMPARE(shownToolTips(form), expected);
    QCOMPARE(board_state::arrangement(form.Command1).size(), std::size_t(25));
    // The 5x5 board ends at 4760, 2960 twips and covers no visible control.
    float right = 0, bottom = 0;
    for (qint16 i : form.Command1.indexes()) {
        const CommandButton *tile = form.Command1(i);
        right = std::max(right, tile->Left() + tile->Width());
        bottom = std::max(bottom, tile->Top() + tile->Height());
        QVERIFY(tile->Visible());
        QVERIFY(widgetOf(tile)->isVisible());
        QCOMPARE(tile->Width(), 500.0f);
    }
    // With the cell template of Label3, at 2280, 480 and a 495-twip pitch, the last 500-twip tile
    // ends at 2280 + 4 × 495 + 500 = 4760 and at 480 + 4 × 495 + 500 = 2960.
    QCOMPARE(right, 4760.0f);
    QCOMPARE(bottom, 2960.0f);
    // Text1(0) starts at 3000 twips, so the board stays clear of the description.
    QVERIFY(bottom < form.Text1(0)->Top());

    oldTile = widgetOf(form.Command1(1));
    QTest::mouseClick(widgetOf(form.Option1(0)), Qt::LeftButton);
    QCOMPARE(form.board->BoardSize, qint16(3));
    // Exact indexes 0 to 8: nothing from the 5x5 board is left over.
    QCOMPARE(form.Command1.indexes(), std::vector<qint16>({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    QVERIFY(oldTile.isNull());
    // Nine tiles plus the four Command2 buttons, which are painted buttons too.
    QCOMPARE(w.findChildren<PaintedButton *>().size(), 9 + 4);
    QCOMPARE(board_state::arrangement(*form.List1(1)).size(), std::size_t(9));

    QTest::mouseClick(widgetOf(form.Option1(1)), Qt::LeftButton);
    QCOMPARE(form.board->BoardSize, qint16(4));
    QCOMPARE(form.Command1.count(), std::size_t(16));
    QCOMPARE(board_state::arrangement(form.Command1).size(), std::size_t(16));
}

void tst_MainWindow::sizeChangeDiscardsTheGame()
{
    MainWindow form;
    form.Load();
    // Make a move, however the game was dealt.
    const qint16 neighbour = board_state::neighboursOfBlank(form.Command1).front();
    // Calls the click handler directly, without any widget, to make one move.
    form.Command1_Click(neighbour);
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("1"));
    const std::uint64_t drawnBefore = form.random.drawn();
    // Setting the option through the model alone triggers the same size change as clicking it.
    form.Option1(2)->setValue(true);
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("0"));
    QCOMPARE(form.List2->ListCount(), 0);
    // A 5x5 deal takes 24 draws: one fewer than its 25 cells.
    QCOMPARE(form.random.drawn() - drawnBefore, std::uint64_t(24));
    QCOMPARE(form.List1(0)->ListCount(), 0);
}

void tst_MainWindow::hiddenControlsStayHidden()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The seven controls that the design table marks hidden.
    const Control *hidden[] = { form.List1(0), form.List1(1), form.List1(2), form.List1(3), form.List2, form.Text1(1), form.Label3 };
    const auto check = [&] {
        for (const Control *c : hidden) {
            QVERIFY2(!c->Visible(), c->name().c_str());
            // A hidden list box has no widget at all.
            QWidget *widget = widgetOf(c);
            QVERIFY2(c->kind() == Control::Kind::ListBox ? !widget : (widget && !widget->isVisible()), c->name().c_str());
        }
    };
    check();
    // One move, then Command2(2), the 3x3 option and Command2(1): handlers that rebuild or
    // rearrange the board must not show any of them.
    form.Command1_Click(board_state::neighboursOfBlank(form.Command1).front());
    QTest::mouseClick(widgetOf(form.Command2(2)), Qt::LeftButton);
    QTest::mouseClick(widgetOf(form.Option1(0)), Qt::LeftButton);
    QTest::mouseClick(widgetOf(form.Command2(1)), Qt::LeftButton);
    check();
}

void tst_MainWindow::tabOrderAndFirstFocus()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Focus starts on the blank, Command1(0).
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Command1(0)));

    std::vector<QWidget *> expected;
    for (qint16 i = 0; i <= 15; ++i)
        expected.push_back(widgetOf(form.Command1(i)));
    // Only the checked option, Option1(1) after loading, is in the chain, as Qt tabs into an
    // exclusive radio group through its checked button; the last entry shows the chain wrapping
    // back to the blank.
    expected.insert(expected.end(), { widgetOf(form.Command2(0)), widgetOf(form.Text1(0)), widgetOf(form.Command2(1)),
                                      widgetOf(form.Command2(2)), widgetOf(form.Command2(3)), widgetOf(form.Text2),
                                      widgetOf(form.Option1(1)), widgetOf(form.Command1(0)) });
    // expected[0] is the current focus, so each Tab is checked against the next entry.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == expected[i],
                 qPrintable(QStringLiteral("step %1: %2").arg(i).arg(QApplication::focusWidget()->metaObject()->className())));
    }
}

void tst_MainWindow::spaceOnTheBlankRightAfterOpening()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const std::vector<int> before = board_state::arrangement(form.Command1);
    // -1 marks the field so that any run of the move rule would be seen as a change.
    form.board->TileMoved = -1;
    QCOMPARE(QApplication::focusWidget(), widgetOf(form.Command1(0)));
    // Space on a focused button clicks it, as a mouse click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(board_state::arrangement(form.Command1), before);
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("0"));
    QCOMPARE(form.List2->ListCount(), 0);
    // The blank's click does not even reach the move rule.
    QCOMPARE(form.board->TileMoved, qint16(-1));
}

// A tile pushed far off the board makes the move rule overflow while it
// converts the tile's Top: that click's handler ends there, the error is
// written out, and the window goes on working.
void tst_MainWindow::errorEndsOnlyItsHandler()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CommandButton *tile = form.Command1(5);
    // Far off the board, beyond where the move rule can convert the position without overflow.
    tile->setTop(40000);
    const std::string before = form.Text2->Text();
    // ignoreMessage both hides the message and makes the test fail if it is never written.
    QTest::ignoreMessage(QtCriticalMsg, "Run-time error 6 in Command1_Click: Overflow");
    QTest::mouseClick(widgetOf(tile), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(qstr(form.Text2->Text()), qstr(before));
    QCOMPARE(form.List2->ListCount(), 0);
    QCOMPARE(form.board->TileMoved, qint16(0));

    // Command2(0) deals a new game; afterwards a normal move must work and update the counter in
    // both model and widget.
    QTest::mouseClick(widgetOf(form.Command2(0)), Qt::LeftButton);
    QCOMPARE(board_state::arrangement(form.Command1).size(), std::size_t(16));
    const qint16 neighbour = board_state::neighboursOfBlank(form.Command1).front();
    QTest::mouseClick(widgetOf(form.Command1(neighbour)), Qt::LeftButton);
    QCOMPARE(qstr(form.Text2->Text()), QStringLiteral("1"));
    QCOMPARE(widgetOf<QLineEdit>(form.Text2)->text(), QStringLiteral("1"));
    QVERIFY(w.isVisible());
}

// QTEST_MAIN creates the application and runs the slots; the moc include is required because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_MainWindow)
#include "tst_main_window.moc"
