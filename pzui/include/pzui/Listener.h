#pragma once

class AnimationPlayback;

namespace PZUI {

class Window;

// How widgets report user actions to their owner. Every report does nothing unless overridden.
// A widget keeps a plain pointer to its listener: the listener must outlive it (in practice it owns it).
class Listener {
public:
    Listener() = default;
    virtual ~Listener();

    virtual void buttonPressed(Window* sender);
    virtual void buttonClicked(Window* sender);
    virtual void buttonHeld(Window* sender);
    virtual void buttonDragged(int x, int y, Window* sender);
    virtual void textChanged(Window* sender);
    virtual void textSubmitted(Window* sender);
    virtual void valueChanged(Window* sender);
    virtual void selectionChanged(Window* sender, int index);
    virtual void animationFinished(AnimationPlayback* playback);
};

} // namespace PZUI
