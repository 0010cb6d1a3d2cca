/*
 * Implements the controls' properties once for every platform: each setter stores the value and,
 * through notify, tells any attached peer which property changed, so a front end redraws only
 * that. Geometry setters notify on every call; most others first compare with the stored value and
 * stay silent when nothing changed. Clicks and option selections run their handlers through
 * runHandler under the control's design name plus "_Click".
 */
#include "app/platform/controls.h"

#include "app/platform/errors.h"

Control::Control(Kind kind, std::string name, std::int16_t index) : m_kind(kind), m_name(std::move(name)), m_index(index)
{
}

// The native counterpart goes first, while the control it shows still exists.
Control::~Control() { m_peer.reset(); }

// Geometry setters notify on every call, even when the value is unchanged.
void Control::setLeft(float left) { m_left = left; notify(Change::Geometry); }
void Control::setTop(float top) { m_top = top; notify(Change::Geometry); }
void Control::setWidth(float width) { m_width = width; notify(Change::Geometry); }
void Control::setHeight(float height) { m_height = height; notify(Change::Geometry); }

void Control::Move(float left, float top)
{
    m_left = left;
    m_top = top;
    notify(Change::Geometry);
}

// All four values in one notification; buildDesign and copyFrom use it.
void Control::place(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    notify(Change::Geometry);
}

// Each setter tells the native counterpart only of a real change: a new
// game rewrites every tile, and most of them stay as they were.
void Control::setVisible(bool visible)
{
    if (visible != m_visible) {
        m_visible = visible;
        notify(Change::Visible);
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        notify(Change::Enabled);
    }
}

void Control::setCaption(const std::string &caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        notify(Change::Caption);
    }
}

void Control::setToolTipText(const std::string &text)
{
    if (text != m_toolTip) {
        m_toolTip = text;
        notify(Change::ToolTip);
    }
}

void Control::setBackColor(Colour colour)
{
    // The first call notifies even for a colour equal to the stored default, because the control
    // moves from the platform's face to a colour of its own.
    if (!m_hasBackColor || colour != m_backColor) {
        m_hasBackColor = true;
        m_backColor = colour;
        notify(Change::BackColor);
    }
}

void Control::setForeColor(Colour colour)
{
    if (!m_hasForeColor || colour != m_foreColor) {
        m_hasForeColor = true;
        m_foreColor = colour;
        notify(Change::ForeColor);
    }
}

void Control::clearForeColor()
{
    // Resets to black, the default Colour, so the stored value matches the text's shown colour.
    if (m_hasForeColor) {
        m_hasForeColor = false;
        m_foreColor = Colour {};
        notify(Change::ForeColor);
    }
}

void Control::setAccessibleName(const std::string &name)
{
    if (name != m_accessibleName) {
        m_accessibleName = name;
        notify(Change::AccessibleName);
    }
}

// Always notifies: focus is a request, with no state to compare.
void Control::SetFocus() { notify(Change::Focus); }

void Control::click()
{
    // A disabled control, or one whose handler is not connected yet, ignores the click.
    if (!m_enabled || !onClick)
        return;
    runHandler((m_name + "_Click").c_str(), onClick);
}

void CommandButton::copyFrom(const CommandButton &model)
{
    place(model.Left(), model.Top(), model.Width(), model.Height());
    setCaption(model.Caption());
    setToolTipText(model.ToolTipText());
    if (model.hasBackColor())
        setBackColor(model.BackColor());
    setCentred(model.centred());
    setEnabled(model.Enabled());
    // Shares element 0's container pointer, so the copy lies in the same frame.
    setContainer(model.container());
    // Set last and to false, so the copy stays hidden whatever element 0 shows.
    setVisible(false);
}

void CommandButton::setCaptionShown(bool shown)
{
    if (shown != m_captionShown) {
        m_captionShown = shown;
        notify(Change::Caption);
    }
}

// No notification, no handler, and the group is left alone.
void OptionButton::setDesignValue(bool value) { m_value = value; }

void OptionButton::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    notify(Change::Value);
    // Deselecting only notifies: no other option gets selected and no handler runs.
    if (!value)
        return;
    // Others are cleared directly, not through setValue, so their handlers do not run.
    for (OptionButton *other : group)
        if (other != this && other->m_value) {
            other->m_value = false;
            other->notify(Change::Value);
        }
    // Runs after the group is updated, so the handler already sees the new selection.
    if (onClick)
        runHandler((name() + "_Click").c_str(), onClick);
}

void ListBox::AddItem(const std::string &item)
{
    // Notifies on every call; duplicate items are kept.
    m_items.push_back(item);
    notify(Change::Items);
}

void ListBox::RemoveItem(int index)
{
    // RemoveItem and List raise different error codes for the same out-of-range position.
    if (index < 0 || index >= ListCount())
        throw RuntimeError(RuntimeError::InvalidArgument, "Invalid procedure call or argument");
    m_items.erase(m_items.begin() + index);
    notify(Change::Items);
}

void ListBox::Clear()
{
    // Clearing an empty list sends no notification.
    if (m_items.empty())
        return;
    m_items.clear();
    notify(Change::Items);
}

const std::string &ListBox::List(int index) const
{
    if (index < 0 || index >= ListCount())
        throw RuntimeError(RuntimeError::BadListIndex, "Invalid property array index");
    return m_items[std::size_t(index)];
}

void TextBox::setText(const std::string &text)
{
    if (text != m_text) {
        m_text = text;
        notify(Change::Text);
    }
}
