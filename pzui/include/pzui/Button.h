#pragma once

#include "pzui/Window.h"

namespace PZUI {

class Listener;

// The clickable widget: a four-state look (up, down, over, disabled) driven by the mouse, and one
// listener told of presses, clicks, repeats while held and drags. It draws nothing itself; its
// subclasses draw according to getState().
class Button : public Window {
public:
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kOver = 2;
    static constexpr int kDisabled = 3;

    // Held long enough, a button repeats: the first repeat after this many seconds of press time...
    static constexpr double kRepeatDelay = 0.5;
    // ...then one every this many seconds while the pointer stays over it.
    static constexpr double kRepeatInterval = 0.07;

    Button();
    ~Button() override;

    // In toggle mode a click flips the toggled flag and the look follows it.
    virtual void setToggleMode(bool toggleMode);
    virtual bool isToggled() const;
    // Writes the toggled flag and the state (0 up, 1 down) directly, without onStateChanged.
    virtual void setToggled(bool toggled);
    // The button keeps its pressed look while the pointer strays off it during a press.
    virtual void setKeepPressedOnLeave(bool keep);
    virtual void disable();
    virtual void enable();
    virtual bool isEnabled() const;
    virtual int getState() const;
    // Calls onStateChanged when the value differs.
    virtual void setState(int state);
    virtual void onStateChanged();
    // False re-enables only a disabled button (an over look stays).
    virtual void setDisabled(bool disabled);
    // Not owned; must outlive the button.
    virtual void setListener(Listener* listener);

    void update() override;
    void mouseMove(int x, int y, int button, bool moved) override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void mouseEnter(int x, int y, bool buttonDown) override;
    void mouseLeave(int x, int y, bool buttonDown) override;
    void mouseDown(int x, int y, int button) override;
    void mouseUp(int x, int y, int button) override;
    void mouseUpOutside(int x, int y, int button) override;
    void mouseReleasedOver(int x, int y, int button) override;

    Listener* getListener() const { return m_listener; }
    bool isToggleMode() const { return m_toggleMode; }
    double getRepeatTimer() const { return m_repeatTimer; }

protected:
    // Toggle mode shows the toggled flag; otherwise the given look.
    int restingLook(int otherwise) const;
    static void showHandCursor();

    int m_state = kUp;
    Listener* m_listener = nullptr;
    double m_repeatTimer = 0.0;
    bool m_keepPressedOnLeave = false;
    bool m_toggleMode = false;
    int m_toggled = 0;
};

} // namespace PZUI
