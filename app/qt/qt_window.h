#pragma once

#include "app/platform/window.h"
#include "app/qt/peers.h"

#include <QWidget>

// The program's window in Qt: a fixed-size top-level widget that shows a
// Window (app/platform/window.h) and every control in it through Qt widgets
// (app/qt/peers.h), in the window's colours and font whatever the desktop's
// scheme and style. Before it is first shown it raises the window's Load
// and centres itself on the screen; it reports the keys of Key to KeyDown
// wherever the focus is in it, and the platform's own use of a key happens
// only when the window does not take it.
class QtWindow : public QWidget, private WindowPeer {
    Q_OBJECT

public:
    // What the application sets up once, before it makes the window: the
    // accessibility factory, which must come before any control exists, and
    // the window's font as the application's (text boxes lay out their empty
    // text once in the application's font before they take the window's;
    // any other font would only cost start-up time). Tool tips keep the
    // font they had.
    static void prepareApplication(const Window &window);

    explicit QtWindow(Window &window, QWidget *parent = nullptr);
    ~QtWindow() override;

    Window &window() const { return m_window; }
    // The control a widget of this window shows, or null.
    Control *controlOf(QWidget *widget) const { return ::controlOf(m_window, widget); }

    void setVisible(bool visible) override;

    // The window in its more-contrast variant or as designed, as the
    // platform's setting says (Window::setMoreContrast), redrawn whole: a
    // disabled button's look changes with the variant alone.
    void setMoreContrast(bool more);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void added(Control &control) override;
    void tabInserted(Control &control, Control &after) override;
    void close() override;

    void showControl(Control &control);
    bool takeKey(QKeyEvent *event);

    Window &m_window;
    const std::unique_ptr<PeerMaker> m_peers = qtpeers::widgetMaker(*this, m_window);
    bool m_loaded = false;
};
