#include "app/web/peers.h"

#include "app/platform/look.h"
#include "app/platform/numbers.h"

#include <memory>

namespace {

constexpr double pixelsPerTwip = 1.0 / 15;

// What every kind of control shares: geometry, visibility, enabled state,
// tool tip, accessible name, focus and colour. The outer element is placed
// and coloured; the inner one, the peer's native element (the same but for
// an option's radio button), takes the focus, the clicks and the enabled
// state.
class ElementPeer : public NativePeer<dom::Node>, public dom::Listener {
public:
    ElementPeer(Control &control, dom::Node outer) : NativePeer(control, outer), m_outer(outer) {}
    ~ElementPeer() override { dom::remove(m_outer); }

    dom::Node outer() const { return m_outer; }

    void changed(Change what) override
    {
        switch (what) {
        case Change::Geometry: {
            const look::PixelRect r = look::toPixels(m_control.Left(), m_control.Top(), m_control.Width(),
                                                     m_control.Height(), pixelsPerTwip);
            dom::setBox(m_outer, webpeers::length(r.x), webpeers::length(r.y), webpeers::length(r.width),
                        webpeers::length(r.height));
            break;
        }
        case Change::Visible:
            if (m_hidden != !m_control.Visible()) {
                m_hidden = !m_control.Visible();
                dom::setStyle(m_outer, "display", m_hidden ? "none" : "");
            }
            break;
        case Change::Enabled:
            if (m_disabled != !m_control.Enabled()) {
                m_disabled = !m_control.Enabled();
                m_disabled ? dom::setAttribute(m_native, "disabled", "") : dom::removeAttribute(m_native, "disabled");
            }
            break;
        case Change::ToolTip:
            if (!m_control.ToolTipText().empty() || m_titled)
                dom::setAttribute(m_outer, "title", m_control.ToolTipText());
            m_titled = !m_control.ToolTipText().empty();
            break;
        case Change::AccessibleName:
            if (!m_control.accessibleName().empty())
                dom::setAttribute(m_native, "aria-label", m_control.accessibleName());
            break;
        case Change::BackColor:
            if (m_control.hasBackColor())
                showBackColor(m_control.BackColor());
            break;
        case Change::ForeColor:
            // Black, the window's, unless the control has a colour of its own.
            if (m_control.hasForeColor() || m_coloured)
                showForeColor(m_control.hasForeColor() ? webpeers::css(m_control.ForeColor()) : std::string());
            m_coloured = m_control.hasForeColor();
            break;
        case Change::Focus:
            dom::focus(m_native);
            break;
        default:
            show(what);
        }
    }

    void handle(dom::Event event) override
    {
        if (event == dom::Event::Click)
            m_control.click();
    }

protected:
    virtual void show(Change) {}
    virtual void showBackColor(Colour colour) { dom::setStyle(m_outer, "background-color", webpeers::css(colour)); }
    virtual void showForeColor(const std::string &colour) { dom::setStyle(m_outer, "color", colour); }

    dom::Node m_outer;

private:
    // The element's state as last set: a new one is shown, enabled and has
    // no tool tip, and only changes go to the page.
    bool m_hidden = false;
    bool m_disabled = false;
    bool m_titled = false;
    bool m_coloured = false;
};

// A button drawn as look::buttonLook() has it in the window's variant: its
// face, its caption (none where it shows its face alone), the caption's
// colour and light copy, and its edge. The page's style draws the raised
// edge, sunken while pressed; a flat one is a line in the caption's colour.
class ButtonPeer : public ElementPeer {
public:
    ButtonPeer(CommandButton &control, dom::Node parent, const Window &window)
        : ElementPeer(control, make(parent)), m_window(window)
    {
        dom::listen(m_native, *this);
    }

    void showLook()
    {
        const auto &button = static_cast<const CommandButton &>(m_control);
        const look::ButtonLook look = look::buttonLook(button, false, m_window.moreContrast());
        dom::setStyle(m_outer, "background-color", webpeers::css(look.face));
        dom::setStyle(m_outer, "color", webpeers::css(look.text));
        dom::setStyle(m_outer, "text-shadow", look.embossed ? "1px 1px " + webpeers::css(look.emboss) : "none");
        dom::setStyle(m_outer, "--mark", webpeers::css(look.mark));
        // "face": a face alone, which forced colours show as a solid block.
        const char *kind = look.edge == look::ButtonLook::Edge::Flat ? (look.caption ? "flat" : "flat face")
                                                                     : (look.caption ? "" : "face");
        dom::setAttribute(m_outer, "class", kind);
        if (look.caption != m_captioned)
            showCaption();
    }

private:
    static dom::Node make(dom::Node parent)
    {
        const dom::Node button = dom::create("button", parent);
        dom::setAttribute(button, "type", "button");
        return button;
    }
    void changed(Change what) override
    {
        ElementPeer::changed(what);
        if (what == Change::BackColor || what == Change::ForeColor || what == Change::Enabled
            || what == Change::Caption)
            showLook();
    }
    void show(Change what) override
    {
        if (what == Change::Caption)
            showCaption();
    }
    // A face alone has no text at all, for screen readers and voice control
    // too: its accessible name is all they read.
    void showCaption()
    {
        m_captioned = static_cast<const CommandButton &>(m_control).captionShown();
        dom::setText(m_outer, m_captioned ? m_control.Caption() : std::string());
    }
    void showBackColor(Colour) override {}
    void showForeColor(const std::string &) override {}

    const Window &m_window;
    bool m_captioned = true;
};

// A radio button in a label that holds its caption. The page moves the
// selection within the group with the arrow keys, and Tab reaches only the
// selected option, as on the desktop.
class OptionPeer : public ElementPeer {
public:
    OptionPeer(OptionButton &control, dom::Node parent) : ElementPeer(control, dom::create("label", parent))
    {
        dom::setAttribute(m_outer, "class", "option");
        m_native = dom::create("input", m_outer);
        dom::setAttribute(m_native, "type", "radio");
        dom::setAttribute(m_native, "name", control.name());
        m_caption = dom::create("span", m_outer);
        dom::listen(m_native, *this);
    }

    void handle(dom::Event event) override
    {
        if (event == dom::Event::Selected)
            static_cast<OptionButton &>(m_control).setValue(true); // the user's choice
    }

private:
    void show(Change what) override
    {
        if (what == Change::Caption)
            dom::setText(m_caption, m_control.Caption());
        else if (what == Change::Value)
            dom::setChecked(m_native, static_cast<OptionButton &>(m_control).Value());
    }
    dom::Node m_caption;
};

// A field set, named by its caption, which interrupts its etched edge.
class FramePeer : public ElementPeer {
public:
    FramePeer(Frame &control, dom::Node parent) : ElementPeer(control, dom::create("fieldset", parent))
    {
        m_caption = dom::create("legend", m_outer);
    }

private:
    void show(Change what) override
    {
        if (what == Change::Caption)
            dom::setText(m_caption, m_control.Caption());
    }
    dom::Node m_caption;
};

// A list of two visible rows. Made only once the list box is shown
// (attachPeer).
class ListPeer : public ElementPeer {
public:
    ListPeer(ListBox &control, dom::Node parent) : ElementPeer(control, dom::create("select", parent))
    {
        dom::setAttribute(m_outer, "size", "2");
    }

private:
    void show(Change what) override
    {
        if (what != Change::Items)
            return;
        dom::setText(m_outer, {});
        for (const std::string &item : static_cast<ListBox &>(m_control).items())
            dom::setText(dom::create("option", m_outer), item);
    }
};

class TextPeer : public ElementPeer {
public:
    TextPeer(TextBox &control, dom::Node parent) : ElementPeer(control, make(control, parent)) {}

private:
    static dom::Node make(const TextBox &box, dom::Node parent)
    {
        const dom::Node node = dom::create(box.multiLine ? "textarea" : "input", parent);
        if (box.locked)
            dom::setAttribute(node, "readonly", "");
        if (box.centred())
            dom::setStyle(node, "text-align", "center");
        return node;
    }
    void show(Change what) override
    {
        if (what != Change::Text)
            return;
        // The text's CR LF pairs are line breaks; the last one leaves an
        // empty last line.
        dom::setValue(m_outer, withLineBreaks(static_cast<TextBox &>(m_control).Text(), "\n"));
    }
};

// A label: text for screen readers, which names the control it labels.
class LabelPeer : public ElementPeer {
public:
    LabelPeer(Label &control, dom::Node parent)
        : ElementPeer(control, dom::create(control.labelFor ? "label" : "div", parent))
    {
        dom::setAttribute(m_outer, "class", control.centred() ? "label centred" : "label");
    }

private:
    void show(Change what) override
    {
        if (what == Change::Caption)
            dom::setText(m_outer, m_control.Caption());
    }
};

class ElementMaker final : public PeerMaker {
public:
    ElementMaker(dom::Node node, const Window &window) : m_node(node), m_window(window) {}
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
    dom::Node parentOf(const Control &control) const
    {
        return control.container() ? webpeers::containerOf(*control.container()) : m_node;
    }
    template <class PeerOfKind, class ControlOfKind>
    std::unique_ptr<Peer> make(ControlOfKind &control)
    {
        return std::make_unique<PeerOfKind>(control, parentOf(control));
    }
    dom::Node m_node;
    const Window &m_window;
};

} // namespace

namespace webpeers {

std::unique_ptr<PeerMaker> elementMaker(dom::Node node, const Window &window)
{
    return std::make_unique<ElementMaker>(node, window);
}

void showLook(Control &control)
{
    if (control.kind() == Control::Kind::CommandButton)
        if (Peer *peer = shownPeer(control))
            static_cast<ButtonPeer *>(peer)->showLook();
}

dom::Node containerOf(const Control &control)
{
    const auto *peer = static_cast<const ElementPeer *>(shownPeer(control));
    return peer ? peer->outer() : 0;
}

std::string length(double pixels) { return "calc(" + numbers::text(pixels) + " * var(--u))"; }

std::string css(Colour colour)
{
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue)
        + ")";
}

} // namespace webpeers
