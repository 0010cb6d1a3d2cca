#include "app/qt/peers.h"

#include "app/qt/command_button.h"
#include "app/qt/frame.h"
#include "app/qt/palette.h"
#include "app/qt/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringListModel>

namespace {

QColor toQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

// What every kind of control shares: geometry, visibility, enabled state,
// tool tip, accessible name and focus. The kinds add their own properties.
class WidgetPeer : public Peer {
public:
    WidgetPeer(Control &control, QWidget *widget) : m_control(control), m_widget(widget) {}
    ~WidgetPeer() override { delete m_widget.data(); }

    QWidget *widget() const { return m_widget; }

    void changed(Change what) override
    {
        if (!m_widget)
            return;
        switch (what) {
        case Change::Geometry:
            m_widget->setGeometry(twips::toPixels(m_control.Left(), m_control.Top(), m_control.Width(),
                                                  m_control.Height()));
            break;
        case Change::Visible:
            m_widget->setVisible(m_control.Visible());
            break;
        case Change::Enabled:
            m_widget->setEnabled(m_control.Enabled());
            break;
        case Change::ToolTip:
            m_widget->setToolTip(qtpeers::toQString(m_control.ToolTipText()));
            break;
        case Change::AccessibleName:
            m_widget->setAccessibleName(qtpeers::toQString(m_control.accessibleName()));
            break;
        case Change::Focus:
            m_widget->setFocus(Qt::OtherFocusReason);
            break;
        default:
            show(what);
        }
    }

protected:
    virtual void show(Change) {}
    Control &m_control;
    QPointer<QWidget> m_widget;
};

class ButtonPeer : public WidgetPeer {
public:
    ButtonPeer(CommandButton &control, QWidget *parent) : WidgetPeer(control, new PaintedButton(parent))
    {
        QObject::connect(button(), &QAbstractButton::clicked, button(), [&control] { control.click(); });
    }

private:
    PaintedButton *button() const { return static_cast<PaintedButton *>(widget()); }
    void show(Change what) override
    {
        if (what == Change::Caption)
            button()->setText(qtpeers::toQString(m_control.Caption()));
        else if (what == Change::BackColor && m_control.hasBackColor())
            button()->setBackColor(toQColor(m_control.BackColor()));
    }
};

// Tab reaches only the selected option of a group; the arrow keys move
// within the group.
class OptionPeer : public WidgetPeer {
public:
    OptionPeer(OptionButton &control, QWidget *parent) : WidgetPeer(control, new QRadioButton(parent))
    {
        QObject::connect(radio(), &QAbstractButton::toggled, radio(), [&control](bool checked) {
            if (checked)
                control.setValue(true); // the user's choice; the program's is already set
        });
    }

private:
    QRadioButton *radio() const { return static_cast<QRadioButton *>(widget()); }
    void show(Change what) override
    {
        if (what == Change::Caption) {
            radio()->setText(qtpeers::toQString(m_control.Caption()));
        } else if (what == Change::BackColor && m_control.hasBackColor()) {
            colours::fillBackground(radio(), toQColor(m_control.BackColor()));
        } else if (what == Change::Value) {
            const bool selected = static_cast<OptionButton &>(m_control).Value();
            {
                const QSignalBlocker quiet(radio());
                radio()->setChecked(selected);
            }
            radio()->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
};

class FramePeer : public WidgetPeer {
public:
    FramePeer(Frame &control, QWidget *parent) : WidgetPeer(control, new PaintedFrame(parent)) {}

private:
    void show(Change what) override
    {
        auto *frame = static_cast<PaintedFrame *>(widget());
        if (what == Change::Caption)
            frame->setTitle(qtpeers::toQString(m_control.Caption()));
        else if (what == Change::BackColor && m_control.hasBackColor())
            colours::fillBackground(frame, toQColor(m_control.BackColor()));
    }
};

// The game keeps its arrangements and its move history in hidden list
// boxes and changes them at every move: a list box gets a view only once it
// is shown, so that a hidden one costs a vector of strings and no widget.
class ListPeer : public WidgetPeer {
public:
    ListPeer(ListBox &control, QWidget *parent) : WidgetPeer(control, nullptr), m_parent(parent) {}

    void changed(Change what) override
    {
        if (!m_widget && !(what == Change::Visible && m_control.Visible()))
            return;
        if (!m_widget) {
            // A plain view on a string model: the control keeps the items.
            auto *view = new QListView(m_parent);
            view->setModel(new QStringListModel(view));
            m_widget = view;
            showAll();
            return;
        }
        WidgetPeer::changed(what);
    }

private:
    void show(Change what) override
    {
        if (what != Change::Items)
            return;
        QStringList texts;
        for (const std::string &item : static_cast<ListBox &>(m_control).items())
            texts.append(qtpeers::toQString(item));
        static_cast<QStringListModel *>(static_cast<QListView *>(widget())->model())->setStringList(texts);
    }
    QPointer<QWidget> m_parent;
};

// A many-line box takes its text when it is first shown, once it has its
// size: set earlier, the text would be laid out at once, before the box
// knows its width, and again when shown.
class TextArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void setText(const QString &text)
    {
        m_text = text;
        if (isVisible())
            setPlainText(m_text);
        else
            m_pending = true;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        if (m_pending) {
            m_pending = false;
            setPlainText(m_text);
        }
        QPlainTextEdit::showEvent(event);
    }

private:
    QString m_text;
    bool m_pending = false;
};

QWidget *makeTextWidget(const TextBox &box, QWidget *parent)
{
    if (!box.multiLine) {
        auto *line = new QLineEdit(parent);
        line->setAlignment(box.centred() ? Qt::AlignCenter : Qt::AlignLeft);
        line->setReadOnly(box.locked);
        return line;
    }
    auto *area = new TextArea(parent);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setReadOnly(box.locked);
    // Locked, but its text can still be selected and read from the keyboard.
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setFocusPolicy(Qt::StrongFocus);
    return area;
}

class TextPeer : public WidgetPeer {
public:
    TextPeer(TextBox &control, QWidget *parent) : WidgetPeer(control, makeTextWidget(control, parent)) {}

private:
    void show(Change what) override
    {
        if (what != Change::Text)
            return;
        // The text's CR LF pairs are line breaks; the last one leaves an
        // empty last line.
        QString text = qtpeers::toQString(static_cast<TextBox &>(m_control).Text());
        if (auto *line = qobject_cast<QLineEdit *>(widget()))
            line->setText(text);
        else
            static_cast<TextArea *>(widget())->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
};

class LabelPeer : public WidgetPeer {
public:
    LabelPeer(Label &control, QWidget *parent) : WidgetPeer(control, new QLabel(parent))
    {
        label()->setAlignment(control.centred() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
    void show(Change what) override
    {
        if (what == Change::Caption)
            label()->setText(qtpeers::toQString(m_control.Caption()));
        else if (what == Change::BackColor && m_control.hasBackColor())
            colours::fillBackground(label(), toQColor(m_control.BackColor()));
    }
};

std::unique_ptr<WidgetPeer> makePeer(Control &control, QWidget *parent)
{
    switch (control.kind()) {
    case Control::Kind::CommandButton:
        return std::make_unique<ButtonPeer>(static_cast<CommandButton &>(control), parent);
    case Control::Kind::OptionButton:
        return std::make_unique<OptionPeer>(static_cast<OptionButton &>(control), parent);
    case Control::Kind::Frame:
        return std::make_unique<FramePeer>(static_cast<Frame &>(control), parent);
    case Control::Kind::ListBox:
        return std::make_unique<ListPeer>(static_cast<ListBox &>(control), parent);
    case Control::Kind::TextBox:
        return std::make_unique<TextPeer>(static_cast<TextBox &>(control), parent);
    case Control::Kind::Label:
        return std::make_unique<LabelPeer>(static_cast<Label &>(control), parent);
    }
    return nullptr;
}

} // namespace

namespace qtpeers {

void attach(Control &control, QWidget *parent)
{
    std::unique_ptr<WidgetPeer> peer = makePeer(control, parent);
    peer->showAll();
    control.attach(std::move(peer));
}

QWidget *widgetOf(const Control &control)
{
    const auto *peer = static_cast<const WidgetPeer *>(control.peer());
    return peer ? peer->widget() : nullptr;
}

} // namespace qtpeers
