#pragma once

#include <array>
#include <deque>
#include <string>

namespace PZUI {

// The GUI's view of the keyboard, mouse buttons and the two game controllers it tracks. Keys are
// addressed by their index in a remap table of engine key codes; the left button is fed through a
// queue so that a press and a release arriving between two updates are each seen by one update.
// Created on first use, deleted by the GUI manager's destructor. Main thread only.
class Input {
public:
    static constexpr int kKeyCount = 102;
    static constexpr int kControllerCount = 2;
    static constexpr int kControllerButtons = 16;
    // Pending left-button events beyond this are dropped (the queue is emptied).
    static constexpr int kMaxQueuedButtonEvents = 6;

    static Input* getInstance();
    static bool hasInstance();
    // Logs "Delete PZUI::Input", disables the controllers and frees the instance.
    static void deleteInstance();

    // Once per update while the game window has focus.
    void update();

    // False while the game window is not active, for index 88 (no key) and outside 0..101.
    bool isKeyDown(int index) const;
    // The first index that holds the engine key, or -1.
    int findKeyIndex(int engineKey) const;

    // Pointer in window pixels.
    int getMouseX() const;
    int getMouseY() const;
    // Relative motion read by the last update (relative mode only).
    int getMouseRelX() const;
    int getMouseRelY() const;
    bool isLeftButtonDown() const { return m_leftButton; }
    bool isRightButtonDown() const { return m_rightButton; }
    bool isMiddleButtonDown() const { return m_middleButton; }

    void queueLeftButtonDown();
    void queueLeftButtonUp();
    void setRightButtonDown() { m_rightButton = true; }
    void setRightButtonUp() { m_rightButton = false; }
    void setMiddleButtonDown() { m_middleButton = true; }
    void setMiddleButtonUp() { m_middleButton = false; }

    void hideSystemCursor();
    void showSystemCursor();
    // On hides the GUI cursor; off shows it again and moves the pointer to the window's middle.
    // Asking for the current mode does nothing.
    void setRelativeMouseMode(bool on);
    bool isRelativeMouseMode() const { return m_relativeMode; }

    // Controllers 0 and 1 only.
    bool isJoystickButtonDown(int controller, int button) const;
    // Button 0 (A) of controller 0 or 1 went down in this update; the controller is written to
    // `controller` when given.
    bool findJoystickWithAPressed(int* controller = nullptr) const;
    // Button 6 (Start) went down in this update.
    bool wasStartPressed(int controller) const;
    // The left stick, -1..1 (0 at rest and for an unknown controller).
    double getJoystickX(int controller) const;
    double getJoystickY(int controller) const;
    void rumbleJoystick(int controller, double strength, double seconds);
    int getButtonB(int) const { return 1; }
    int getButtonX(int) const { return 2; }
    int getButtonY(int) const { return 3; }
    int getDpadUpButton(int) const { return 11; }
    int getDpadDownButton(int) const { return 12; }
    int getDpadLeftButton(int) const { return 13; }
    int getDpadRightButton(int) const { return 14; }
    // Logs the attempt and the controller's names; always true.
    bool enableJoystick(int index);
    void enableJoysticks();
    void disableJoysticks() {}
    const std::string& getJoystickTypeName(int controller) const;
    const std::string& getJoystickName(int controller) const;

    // After three or more long jumps of a resting pointer on the first run: has the game switch its
    // settings to touch control and refreshes the game window's tip, once; the detector then stops.
    void checkTouchInput();

    // The first-run pointer-jump statistics.
    bool isJumpDetectorEnabled() const { return m_jumpDetectorEnabled; }
    int getJumpsOver100() const { return m_jumpsOver100; }
    int getJumpsOver200() const { return m_jumpsOver200; }
    int getJumpsOver500() const { return m_jumpsOver500; }
    double getSmallMoveTime() const { return m_smallMoveTime; }

    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    Input();
    ~Input();

    void updateJumpDetector();

    bool m_jumpDetectorEnabled = false;
    int m_lastPointerX = 0;
    int m_lastPointerY = 0;
    int m_updatesSeen = 0;
    int m_jumpsOver100 = 0;
    int m_jumpsOver200 = 0;
    int m_jumpsOver500 = 0;
    double m_stillTime = 0.0;
    double m_smallMoveTime = 0.0;
    bool m_leftButton = false;
    bool m_rightButton = false;
    bool m_middleButton = false;
    std::array<std::array<bool, kControllerButtons>, kControllerCount> m_buttons{};
    std::array<std::array<bool, kControllerButtons>, kControllerCount> m_previousButtons{};
    std::array<std::string, kControllerCount> m_joystickTypeNames;
    std::array<std::string, kControllerCount> m_joystickNames;
    std::deque<bool> m_leftButtonQueue;
    std::array<int, kKeyCount> m_keyCodes{};
    bool m_relativeMode = false;

    static Input* s_instance;
};

} // namespace PZUI

// Codes 32 to 126 except the backslash: what the console prompt and text inputs accept.
bool isTypeableChar(int character);
