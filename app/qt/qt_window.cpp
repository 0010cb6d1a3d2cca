#include "app/qt/qt_window.h"

#include "app/qt/accessibility.h"
#include "app/qt/error_report.h"
#include "app/qt/palette.h"
#include "app/qt/peers.h"
#include "app/qt/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <optional>

namespace {

QFont toQFont(const Font &font)
{
    QFont result(qtpeers::toQString(font.name));
    result.setPointSizeF(font.size);
    result.setWeight(QFont::Weight(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikethrough);
    return result;
}

QColor toQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

// The program's keys from Qt's: the arrows with no modifier but the
// keypad's, F2 and Backspace alone, and the platform's standard keys. A
// desktop whose standard Quit key is another one takes Ctrl+Q too.
std::optional<Key> keyOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!modifiers) {
        switch (event->key()) {
        case Qt::Key_Left: return Key::Left;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Up: return Key::Up;
        case Qt::Key_Down: return Key::Down;
        case Qt::Key_F2: return Key::F2;
        case Qt::Key_Backspace: return Key::Backspace;
        default: break;
        }
    }
    if (event->matches(QKeySequence::New))
        return Key::New;
    if (event->matches(QKeySequence::Undo))
        return Key::Undo;
    if (event->matches(QKeySequence::Quit)
        || (modifiers == Qt::ControlModifier && event->key() == Qt::Key_Q))
        return Key::Quit;
    return std::nullopt;
}

} // namespace

void QtWindow::prepareApplication(const Window &window)
{
    accessibility::installFactory();
    qtfront::installErrorReport();
    if (window.font.name.empty())
        return;
    const QFont toolTips = QToolTip::font();
    QApplication::setFont(toQFont(window.font));
    QToolTip::setFont(toolTips);
}

QtWindow::QtWindow(Window &window, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_window(window)
{
    accessibility::expose(*this);
    setWindowTitle(qtpeers::toQString(window.caption));
    // Before any control exists: every control inherits them. A window
    // without a font of its own shows the platform's.
    setPalette(colours::light());
    if (!window.font.name.empty())
        setFont(toQFont(window.font));
    if (window.icon)
        setWindowIcon(QIcon(QPixmap(window.icon)));
    setFixedSize(twips::toPixels(window.clientWidth), twips::toPixels(window.clientHeight));

    // The children in the window's order: later siblings are drawn over
    // earlier ones. Options lie in their frame, made before them.
    for (Control *control : window.controls())
        showControl(*control);
    // Labels are drawn beneath the other controls: the counter box covers
    // the right edge of its label.
    for (Control *control : window.controls())
        if (control->kind() == Control::Kind::Label)
            if (QWidget *label = qtpeers::widgetOf(*control)) {
                label->lower();
                if (auto *labelFor = static_cast<Label *>(control)->labelFor)
                    static_cast<QLabel *>(label)->setBuddy(qtpeers::widgetOf(*labelFor));
            }
    // The design's tab order; hidden controls, labels and the frame are
    // passed over by Qt itself.
    QWidget *previous = nullptr;
    for (Control *control : window.tabOrder())
        if (QWidget *widget = qtpeers::widgetOf(*control)) {
            if (previous && widget->focusPolicy() != Qt::NoFocus)
                setTabOrder(previous, widget);
            if (widget->focusPolicy() != Qt::NoFocus)
                previous = widget;
        }
    installEventFilter(this); // keys while no control has the focus
    window.attach(this);
}

QtWindow::~QtWindow()
{
    // The widgets go with their controls' peers, before Qt would delete them
    // as this window's children.
    m_window.attach(nullptr);
    for (Control *control : m_window.controls())
        control->attach(nullptr);
}

void QtWindow::showControl(Control &control)
{
    attachPeer(control, *m_peers);
    if (QWidget *widget = qtpeers::widgetOf(control))
        widget->installEventFilter(this);
}

void QtWindow::added(Control &control) { showControl(control); }

void QtWindow::tabInserted(Control &control, Control &after)
{
    QWidget *first = qtpeers::widgetOf(after);
    QWidget *second = qtpeers::widgetOf(control);
    if (first && second)
        setTabOrder(first, second);
}

void QtWindow::close() { QWidget::close(); }

void QtWindow::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        m_window.Load();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void QtWindow::setMoreContrast(bool more)
{
    // The platform tells its setting at the start too, mostly unchanged.
    if (more == m_window.moreContrast())
        return;
    m_window.setMoreContrast(more);
    update();
}

bool QtWindow::eventFilter(QObject *, QEvent *event)
{
    return event->type() == QEvent::KeyPress && takeKey(static_cast<QKeyEvent *>(event));
}

bool QtWindow::takeKey(QKeyEvent *event)
{
    const std::optional<Key> key = keyOf(event);
    return key && m_window.KeyDown(*key, controlOf(focusWidget()));
}

void QtWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), toQColor(m_window.backColor));
}
