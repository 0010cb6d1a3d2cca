#pragma once

#include "app/platform/controls.h"
#include "app/platform/window.h"

#include <memory>
#include <string>

// What every front end does alike to give the controls their native
// counterparts (Peer, app/platform/controls.h). A front end says how to make
// one for each kind of control (PeerMaker); attachPeer() picks the kind,
// shows every property and attaches the counterpart to its control.
//
// Lifetime: a control owns its peer, and destroys it first thing in the
// destructor of its kind, while every property the peer reads, its kind's
// own included, still exists. A peer frees
// every native object it made; a front end's window detaches every peer
// before its own native window goes.

// How a front end makes the counterpart of each kind of control. The maker
// outlives every peer it made (the front end's window is the maker).
class PeerMaker {
public:
    virtual ~PeerMaker() = default;
    virtual std::unique_ptr<Peer> commandButton(CommandButton &control) = 0;
    virtual std::unique_ptr<Peer> optionButton(OptionButton &control) = 0;
    virtual std::unique_ptr<Peer> frame(Frame &control) = 0;
    // Asked only once the list box is first shown (see attachPeer).
    virtual std::unique_ptr<Peer> listBox(ListBox &control) = 0;
    virtual std::unique_ptr<Peer> textBox(TextBox &control) = 0;
    virtual std::unique_ptr<Peer> label(Label &control) = 0;
};

// Makes the counterpart of a control, shows every property as it stands
// (Peer::showAll) and attaches it. The game keeps its arrangements and its
// move history in hidden list boxes and changes them at every move: a list
// box gets a stand-in that ignores every change until the list box is first
// shown, and only then asks the maker for its real counterpart.
void attachPeer(Control &control, PeerMaker &maker);

// The counterpart that shows a control now: its peer, or for a list box
// never shown yet, null.
Peer *shownPeer(const Control &control);

// A front end's counterpart that holds one native object of type Native (a
// widget, an element, a window handle), which the control is found by.
template <class Native>
class NativePeer : public Peer {
public:
    NativePeer(Control &control, Native native) : m_control(control), m_native(native) {}
    Native native() const { return m_native; }
    Control &control() const { return m_control; }

protected:
    Control &m_control;
    Native m_native;
};

// The native object that shows a control, or Native() where there is none.
// Every peer of the window must be a NativePeer<Native>, as every peer one
// front end makes is.
template <class Native>
Native nativeOf(const Control &control)
{
    const auto *peer = static_cast<const NativePeer<Native> *>(shownPeer(control));
    return peer ? peer->native() : Native();
}

// The control of the window that a native object shows, or null.
template <class Native>
Control *controlOf(const Window &window, Native native)
{
    if (!native)
        return nullptr;
    for (Control *control : window.controls())
        if (nativeOf<Native>(*control) == native)
            return control;
    return nullptr;
}

// A text's line breaks, CR LF as the program writes them, in the
// platform's own form ("\n" for most toolkits). A lone CR or LF stays.
std::string withLineBreaks(const std::string &text, const char *lineBreak);
