#pragma once

#include <cstdint>

// Per-frame buttons of a handheld game controller. Nothing on this platform sets them, so every
// query answers false; the GUI manager clears them every update all the same.
class IOSGameController {
public:
    static IOSGameController* getInstance();
    static void deleteInstance();

    bool wasBackPressed() const { return m_backPressed; }
    // The controller's other buttons (0..7), which the steering and some screens ask about.
    bool isButtonPressed(int) const { return false; }
    void resetFrame();

    IOSGameController(const IOSGameController&) = delete;
    IOSGameController& operator=(const IOSGameController&) = delete;

private:
    IOSGameController() = default;
    ~IOSGameController() = default;

    [[maybe_unused]] uint8_t m_state = 1;
    bool m_backPressed = false;
    int32_t m_frameValue1 = 0;
    int32_t m_frameValue2 = 0;

    static IOSGameController* s_instance;
};
