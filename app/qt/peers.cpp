#include "app/qt/peers.h"

#include "app/platform/look.h"
#include "app/qt/command_button.h"
#include "app/qt/frame.h"
#include "app/qt/palette.h"
#include "app/qt/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringListModel>

namespace {

QColor toQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

// What every kind of control shares: geometry, visibility, enabled state,
// tool tip, accessible name and focus. The kinds add their own properties.
class WidgetPeer : public NativePeer<QWidget *> {
public:
    WidgetPeer(Control &control, QWidget *widget) : NativePeer(control, widget)
    {
        // A parent deletes its children with it (a frame its options): the
        // peer then has no widget to show anything on, nor to delete.
        QObject::connect(widget, &QObject::destroyed, widget, [this] { m_native = nullptr; });
    }
    ~WidgetPeer() override { delete m_native; }

    void changed(Change what) override
    {
        if (!m_native)
            return;
        switch (what) {
        case Change::Geometry:
            m_native->setGeometry(twips::toPixels(m_control.Left(), m_control.Top(), m_control.Width(),
                                                  m_control.Height()));
            break;
        case Change::Visible:
            m_native->setVisible(m_control.Visible());
            break;
        case Change::Enabled:
            m_native->setEnabled(m_control.Enabled());
            break;
        case Change::ToolTip:
            m_native->setToolTip(qtpeers::toQString(m_control.ToolTipText()));
            break;
        case Change::AccessibleName:
            m_native->setAccessibleName(qtpeers::toQString(m_control.accessibleName()));
            break;
        case Change::Focus:
            m_native->setFocus(Qt::OtherFocusReason);
            break;
        case Change::ForeColor:
            showForeColor();
            break;
        default:
            show(what);
        }
    }

protected:
    virtual void show(Change) {}

    // The text in the control's colour where it has one, else the pinned
    // palette's black (and its grey while disabled). A command button's
    // caption is drawn from its look instead.
    virtual void showForeColor()
    {
        // A control never coloured keeps the palette it inherits.
        if (!m_control.hasForeColor() && !m_recoloured)
            return;
        m_recoloured = m_control.hasForeColor();
        const QPalette pinned = colours::light();
        QPalette palette = m_native->palette();
        for (const auto role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
            for (const auto group : { QPalette::Active, QPalette::Inactive })
                palette.setColor(group, role,
                                 m_control.hasForeColor() ? toQColor(m_control.ForeColor()) : pinned.color(group, role));
        m_native->setPalette(palette);
    }

private:
    bool m_recoloured = false;
};

// Drawn as look::buttonLook() says, in the window's variant.
class ButtonPeer : public WidgetPeer {
public:
    ButtonPeer(CommandButton &control, QWidget *parent, const Window &window)
        : WidgetPeer(control, new PaintedButton(
                                  [&control, &window](bool pressed) {
                                      return look::buttonLook(control, pressed, window.moreContrast());
                                  },
                                  parent))
    {
        QObject::connect(button(), &QAbstractButton::clicked, button(), [&control] { control.click(); });
    }

private:
    PaintedButton *button() const { return static_cast<PaintedButton *>(m_native); }
    void show(Change what) override
    {
        // The widget keeps the caption, drawn or not (the blank's is not).
        if (what == Change::Caption)
            button()->setText(qtpeers::toQString(m_control.Caption()));
        if (what == Change::Caption || what == Change::BackColor)
            button()->update();
    }
    void showForeColor() override { button()->update(); }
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
    QRadioButton *radio() const { return static_cast<QRadioButton *>(m_native); }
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
        auto *frame = static_cast<PaintedFrame *>(m_native);
        if (what == Change::Caption)
            frame->setTitle(qtpeers::toQString(m_control.Caption()));
        else if (what == Change::BackColor && m_control.hasBackColor())
            colours::fillBackground(frame, toQColor(m_control.BackColor()));
    }
};

// A plain view on a string model: the control keeps the items. Made only
// once the list box is shown (attachPeer).
class ListPeer : public WidgetPeer {
public:
    ListPeer(ListBox &control, QWidget *parent) : WidgetPeer(control, new QListView(parent))
    {
        view()->setModel(new QStringListModel(view()));
    }

private:
    QListView *view() const { return static_cast<QListView *>(m_native); }
    void show(Change what) override
    {
        if (what != Change::Items)
            return;
        QStringList texts;
        for (const std::string &item : static_cast<ListBox &>(m_control).items())
            texts.append(qtpeers::toQString(item));
        static_cast<QStringListModel *>(view()->model())->setStringList(texts);
    }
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
        const std::string &text = static_cast<TextBox &>(m_control).Text();
        if (auto *line = qobject_cast<QLineEdit *>(m_native))
            line->setText(qtpeers::toQString(text));
        else
            static_cast<TextArea *>(m_native)->setText(qtpeers::toQString(withLineBreaks(text, "\n")));
    }
};

class LabelPeer : public WidgetPeer {
public:
    LabelPeer(Label &control, QWidget *parent) : WidgetPeer(control, new QLabel(parent))
    {
        label()->setAlignment(control.centred() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(m_native); }
    void show(Change what) override
    {
        if (what == Change::Caption)
            label()->setText(qtpeers::toQString(m_control.Caption()));
        else if (what == Change::BackColor && m_control.hasBackColor())
            colours::fillBackground(label(), toQColor(m_control.BackColor()));
    }
};

class WidgetMaker final : public PeerMaker {
public:
    WidgetMaker(QWidget &widget, const Window &window) : m_widget(widget), m_window(window) {}
    std::unique_ptr<Peer> commandButton(CommandButton &control) override
    {
        return std::make_unique<ButtonPeer>(control, parentOf(control), m_window);
    }
    std::unique_ptr<Peer> optionButton(OptionButton &control) override { return make<OptionPeer>(control); }
    std::unique_ptr<Peer> frame(Frame &control) override { return make<FramePeer>(control); }
    std::unique_ptr<Peer> listBox(ListBox &control) override { return make<ListPeer>(control); }
    std::unique_ptr<Peer> textBox(TextBox &control) override { return make<TextPeer>(control); }
    std::unique_ptr<Peer> label(Label &control) override { return make<LabelPeer>(control); }

private:
    QWidget *parentOf(const Control &control) const
    {
        return control.container() ? qtpeers::widgetOf(*control.container()) : &m_widget;
    }
    template <class PeerOfKind, class ControlOfKind>
    std::unique_ptr<Peer> make(ControlOfKind &control)
    {
        return std::make_unique<PeerOfKind>(control, parentOf(control));
    }
    QWidget &m_widget;
    const Window &m_window;
};

} // namespace

std::unique_ptr<PeerMaker> qtpeers::widgetMaker(QWidget &widget, const Window &window)
{
    return std::make_unique<WidgetMaker>(widget, window);
}
