#pragma once

#include <cstdint>

// Kinds of engine event the game window produces; the GUI maps them to its own event types.
enum KEventType : int32_t {
    kEventMouseMove = 1,
    kEventMouseUp = 2,
    kEventMouseDown = 3,
    kEventChar = 5,
    kEventKeyDown = 6,
    kEventKeyUp = 7,
    kEventWheel = 11,
};

// The record handed to the window's event callback. It is zero-filled before each event, so a
// field an event kind does not use reads 0.
struct KEvent {
    int32_t type;
    // Mouse position in window pixels (move, button up, button down).
    int32_t x;
    int32_t y;
    // Button events: 1 left, 2 right, 3 middle, 0 any other button.
    int32_t button;
    // Wheel: the vertical amount, positive away from the user.
    int16_t wheel;
    // Character and key events: the key's character, '?' when it has none.
    uint8_t character;
    // Key events: the SDL scancode and the engine key code 0..107 (KInput.h).
    int32_t scancode;
    int32_t keyCode;
    // Always 0 from this window; the GUI copies them into its own event.
    int32_t reserved1;
    int32_t reserved2;
    int32_t reserved3;
};

// Registered with KWindow::setEventCallback; its answer is ignored.
typedef bool (*KEventHandler)(KEvent* event);
