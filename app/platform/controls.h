#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The window's kinds of control, as the program sees them: each keeps its
// properties here, once for every platform, and a front end shows it through
// a native counterpart (a Peer) that it makes for it. Geometry is in twips,
// single precision, measured from the top-left corner of the control's
// container (the window's client area, or the frame an option lies in), and
// reads back exactly as written. Texts are UTF-8.

// A colour of the design: red, green and blue from 0 to 255.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour &o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const Colour &o) const { return !(*this == o); }
};

// What changed on a control, for its native counterpart to show. Focus is a
// request to take the keyboard focus rather than a property.
enum class Change { Geometry, Visible, Enabled, Caption, ToolTip, BackColor, ForeColor, Value, Text, Items, AccessibleName, Focus };

// A control's native counterpart. The front end makes it, attaches it to the
// control, and shows each change it is told of; it reports the user's
// clicks and selections back through the control (click(), setValue()).
class Peer {
public:
    virtual ~Peer() = default;
    virtual void changed(Change what) = 0;
    // Shows every property as it stands now: changed() for each, the
    // visibility last.
    void showAll()
    {
        for (Change change : { Change::Geometry, Change::Enabled, Change::Caption, Change::ToolTip, Change::BackColor,
                               Change::ForeColor, Change::Value, Change::Text, Change::Items, Change::AccessibleName,
                               Change::Visible })
            changed(change);
    }
};

class Control {
public:
    enum class Kind { CommandButton, OptionButton, Frame, ListBox, TextBox, Label };

    Control(Kind kind, std::string name, std::int16_t index);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Kind kind() const { return m_kind; }
    // The design name ("Command1") and the element's index, -1 outside arrays.
    const std::string &name() const { return m_name; }
    std::int16_t index() const { return m_index; }

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    // Left and Top in one step: the native control moves once.
    void Move(float left, float top);
    void place(float left, float top, float width, float height);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // A disabled control gets no click.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const std::string &Caption() const { return m_caption; }
    void setCaption(const std::string &caption);
    const std::string &ToolTipText() const { return m_toolTip; }
    void setToolTipText(const std::string &text);
    // Without one of its own (hasBackColor() false) a control shows the
    // platform's default background for its kind.
    Colour BackColor() const { return m_backColor; }
    bool hasBackColor() const { return m_hasBackColor; }
    void setBackColor(Colour colour);
    // The colour of its caption or text. Without one of its own
    // (hasForeColor() false) a control's text is black, whatever the
    // platform's colours.
    Colour ForeColor() const { return m_foreColor; }
    bool hasForeColor() const { return m_hasForeColor; }
    void setForeColor(Colour colour);
    void clearForeColor();
    // Captions and texts centred rather than at the start.
    bool centred() const { return m_centred; }
    void setCentred(bool centred) { m_centred = centred; }

    // What a screen reader calls the control; empty: its caption.
    const std::string &accessibleName() const { return m_accessibleName; }
    void setAccessibleName(const std::string &name);

    // The frame the control lies in; null for the window's client area.
    Control *container() const { return m_container; }
    void setContainer(Control *frame) { m_container = frame; }

    // Asks the front end to give the control the keyboard focus.
    void SetFocus();

    // The click event: raised by the front end for the user's click (and by
    // the program for a key that stands for one). A disabled control ignores
    // it; a run-time error in the handler ends it and is reported.
    std::function<void()> onClick;
    void click();

    Peer *peer() const { return m_peer.get(); }
    void attach(std::unique_ptr<Peer> peer) { m_peer = std::move(peer); }

protected:
    // Destroys the native counterpart. Each kind with members of its own
    // calls it first in its destructor, so that a peer never outlives any
    // property it shows.
    void detach() { m_peer.reset(); }
    void notify(Change what)
    {
        if (m_peer)
            m_peer->changed(what);
    }

private:
    Kind m_kind;
    std::string m_name;
    std::int16_t m_index;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_centred = false;
    bool m_hasBackColor = false;
    Colour m_backColor;
    bool m_hasForeColor = false;
    Colour m_foreColor;
    std::string m_caption;
    std::string m_toolTip;
    std::string m_accessibleName;
    Control *m_container = nullptr;
    std::unique_ptr<Peer> m_peer;
};

// A command button of the graphical style: its BackColor fills it.
class CommandButton : public Control {
public:
    CommandButton(std::string name, std::int16_t index) : Control(Kind::CommandButton, std::move(name), index) {}
    ~CommandButton() override { detach(); }
    // What a new control array element takes from element 0: geometry,
    // caption, tool tip, colour, alignment and enabled state; it starts hidden.
    void copyFrom(const CommandButton &model);
    // A button that shows its face alone, no caption drawn anywhere (the
    // blank tile): its caption stays the program's, for its code alone.
    bool captionShown() const { return m_captionShown; }
    void setCaptionShown(bool shown);

private:
    bool m_captionShown = true;
};

// Option buttons in one frame exclude each other: exactly one is selected.
class OptionButton : public Control {
public:
    OptionButton(std::string name, std::int16_t index) : Control(Kind::OptionButton, std::move(name), index) {}
    ~OptionButton() override { detach(); }
    bool Value() const { return m_value; }
    // Selecting an option that is not selected deselects the others of its
    // frame and runs its click handler before returning, whether the user
    // or the program selects it. Selecting the selected one does nothing.
    void setValue(bool value);
    // Sets the selection without raising the event: the window's design.
    void setDesignValue(bool value);
    // The options that exclude each other: those of one frame.
    std::vector<OptionButton *> group;

private:
    bool m_value = false;
};

// A frame with a caption, holding controls (the options).
class Frame : public Control {
public:
    Frame(std::string name, std::int16_t index) : Control(Kind::Frame, std::move(name), index) {}
};

// Items kept in insertion order, added at the end, removed by position
// (later items move up), positions from 0; the same shown or hidden. A
// position outside the list raises a RuntimeError.
class ListBox : public Control {
public:
    ListBox(std::string name, std::int16_t index) : Control(Kind::ListBox, std::move(name), index) {}
    ~ListBox() override { detach(); }
    void AddItem(const std::string &item);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return int(m_items.size()); }
    const std::string &List(int index) const;
    const std::vector<std::string> &items() const { return m_items; }

private:
    std::vector<std::string> m_items;
};

// A text box: one line, or many lines wrapped at its width with a vertical
// scroll bar. A locked box takes no typing but is written by the program.
class TextBox : public Control {
public:
    TextBox(std::string name, std::int16_t index) : Control(Kind::TextBox, std::move(name), index) {}
    ~TextBox() override { detach(); }
    const std::string &Text() const { return m_text; }
    void setText(const std::string &text);
    bool multiLine = false;
    bool locked = false;

private:
    std::string m_text;
};

// A label: a caption on its BackColor. It may name another control for
// screen readers (labelFor).
class Label : public Control {
public:
    Label(std::string name, std::int16_t index) : Control(Kind::Label, std::move(name), index) {}
    ~Label() override { detach(); }
    Control *labelFor = nullptr;
};
