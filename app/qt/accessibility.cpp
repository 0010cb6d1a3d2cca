/*
 * Gives Qt accessibility interfaces to the windows registered by expose and to the push buttons
 * directly inside them, returning null for every other object so that Qt's defaults apply. A
 * window reports only its children that are neither hidden nor windows. A button is read by its
 * caption when it has no accessible name, reports whether it is down, offers a press action while
 * enabled, and announces its new location and name when it moves. None of this takes effect until
 * installFactory has run.
 */
#include "app/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QPushButton>

namespace {

// The exposed windows.
QSet<const QObject *> &windows()
{
    // Built on first use, so the factory and expose both find it ready whichever runs first.
    static QSet<const QObject *> exposed;
    return exposed;
}

// Announces a tile's new place and name when the tile moves, so that a
// screen reader that follows the focus reads the tile where it now stands.
class MoveAnnouncer : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move) {
            QAccessibleEvent moved(watched, QAccessible::LocationChanged);
            QAccessible::updateAccessibility(&moved);
            QAccessibleEvent changed(watched, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        return false;
    }
};

MoveAnnouncer *moveAnnouncer()
{
    // One filter serves every button, and it is parented to the application object so that it is
    // deleted with it.
    static MoveAnnouncer *announcer = new MoveAnnouncer(QCoreApplication::instance());
    return announcer;
}

// The window: its shown children only.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A non-widget, or a widget that is not a shown child, is not found and gives -1.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shownChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> result;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            // Top-level widgets parented here are left out, and so are hidden children; the list
            // is rebuilt on each call.
            if (child && !child->isWindow() && !child->isHidden())
                result.append(child);
        }
        return result;
    }
};

// A command button of an exposed window, named by its accessible name or its
// caption. Pressing it clicks it.
class ButtonInterface : public QAccessibleWidget {
public:
    explicit ButtonInterface(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button)
    {
        button->installEventFilter(moveAnnouncer());
    }

    // A button that the form gave no name of its own is read by its caption.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // pressed mirrors isDown, so it is true while the button is held down.
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button lists no press action, and doAction ignores a press sent to it anyway.
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            if (widget()->isEnabled())
                button()->click();
            // The press action ends here even when disabled, so it never reaches the base class.
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Only push buttons whose direct parent is an exposed window get a ButtonInterface; buttons
    // inside a frame keep Qt's default.
    if (windows().contains(widget))
        return new WindowInterface(widget);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        if (windows().contains(button->parentWidget()))
            return new ButtonInterface(button);
    return nullptr;
}

} // namespace

namespace accessibility {

void installFactory()
{
    // The static's initializer runs once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void expose(QWidget &window)
{
    windows().insert(&window);
    // Removing the window on destroyed keeps the set from holding an address that a new widget
    // could reuse.
    QObject::connect(&window, &QObject::destroyed, [](QObject *gone) { windows().remove(gone); });
}

} // namespace accessibility
