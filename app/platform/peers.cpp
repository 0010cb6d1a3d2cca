/*
 * Builds each control's native counterpart by calling the front end's PeerMaker method for the
 * control's kind. A list box instead gets a deferred peer that drops every change until the list
 * box is visible, then makes the real peer, shows it fully and forwards later changes to it.
 * shownPeer looks through that deferral, so callers get only a real counterpart or null.
 */
#include "app/platform/peers.h"

namespace {

// A list box's stand-in until it is first shown: no native object exists
// for a hidden list, and its items are shown with everything else once one
// does.
class DeferredListPeer : public Peer {
public:
    DeferredListPeer(ListBox &control, PeerMaker &maker) : m_control(control), m_maker(maker) {}

    Peer *shown() const { return m_real.get(); }

    // Only a Visible change while the control is visible makes the real peer; if the maker returns
    // null, the next Visible change asks again.
    void changed(Change what) override
    {
        if (m_real) {
            m_real->changed(what);
        } else if (what == Change::Visible && m_control.Visible()) {
            m_real = m_maker.listBox(m_control);
            if (m_real)
                m_real->showAll();
        }
    }

private:
    ListBox &m_control;
    PeerMaker &m_maker;
    std::unique_ptr<Peer> m_real;
};

std::unique_ptr<Peer> makePeer(Control &control, PeerMaker &maker)
{
    switch (control.kind()) {
    case Control::Kind::CommandButton: return maker.commandButton(static_cast<CommandButton &>(control));
    case Control::Kind::OptionButton: return maker.optionButton(static_cast<OptionButton &>(control));
    case Control::Kind::Frame: return maker.frame(static_cast<Frame &>(control));
    case Control::Kind::ListBox: return std::make_unique<DeferredListPeer>(static_cast<ListBox &>(control), maker);
    case Control::Kind::TextBox: return maker.textBox(static_cast<TextBox &>(control));
    case Control::Kind::Label: return maker.label(static_cast<Label &>(control));
    }
    return nullptr;
}

} // namespace

void attachPeer(Control &control, PeerMaker &maker)
{
    std::unique_ptr<Peer> peer = makePeer(control, maker);
    if (peer)
        peer->showAll();
    control.attach(std::move(peer));
}

Peer *shownPeer(const Control &control)
{
    Peer *peer = control.peer();
    if (control.kind() == Control::Kind::ListBox && peer)
        return static_cast<DeferredListPeer *>(peer)->shown();
    return peer;
}

std::string withLineBreaks(const std::string &text, const char *lineBreak)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A CR LF pair becomes one lineBreak and its LF is skipped: "a\r\nb" with "\n" gives
        // "a\nb".
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            result += lineBreak;
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}
