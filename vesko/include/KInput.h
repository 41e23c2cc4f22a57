#pragma once

#include <cstdint>

class KWindow;

// The engine's key codes. Codes that name no SDL scancode never arise from events; every key not
// listed (page keys, Alt keys, keypad Enter, ...) arrives as kKeyUnknown.
enum KKeyCode : int32_t {
    kKeyLeft = 0,
    kKeyUp = 1,
    kKeyDown = 2,
    kKeyRight = 3,
    kKeySpace = 4,
    kKeyLeftShift = 5,
    kKeyRightShift = 6,
    kKeyReturn = 7,
    kKeyRightControl = 8,
    kKeyLeftControl = 9,
    kKeyF1 = 10, // F2..F12 follow: kKeyF1 + n - 1
    kKeyF12 = 21,
    kKeyBackspace = 22,
    kKeyTab = 23,
    kKeyEscape = 24,
    kKeyA = 25, // B..Z follow: kKeyA + letter - 'A'
    kKeyZ = 50,
    kKey0 = 51, // 1..9 follow: kKey0 + digit
    kKey9 = 60,
    kKeyPad0 = 61, // keypad 1..9 follow: kKeyPad0 + digit
    kKeyPad9 = 70,
    kKeyPadMultiply = 71,
    kKeyPadPlus = 72,
    kKeyPadMinus = 73,
    kKeyPadDecimal = 74,
    kKeyPadDivide = 75,
    kKeyClear = 76,
    kKeyMenu = 77,
    kKeyLeftGui = 78,
    kKeyRightGui = 79,
    kKeyNumLock = 80,
    kKeyScrollLock = 81,
    kKeyComma = 84,
    kKeyMinus = 85,
    kKeyPeriod = 86,
    kKeyGrave = 88,
    kKeyEnd = 93,
    kKeyHome = 94,
    kKeyDelete = 95,
    kKeyInsert = 96,
    kKeyPrior = 98,
    kKeyEquals = 100,
    kKeyApostrophe = 101,
    kKeySlash = 102,
    kKeyBackslash = 103,
    kKeySemicolon = 104,
    kKeyLeftBracket = 105,
    kKeyRightBracket = 106,
    kKeyUnknown = 107,
};

// Mouse, pointer, keys and up to sixteen game controllers over SDL. Main thread only. The game
// window initialises it when created and shuts it down when destroyed.
class KInput {
public:
    static const int kMaxJoysticks = 16;
    static const int kScancodeTableSize = 512;
    static const int kKeyCodeTableSize = 256;

    // Mouse position in the game's pixels (the window's logical size), as the mouse events give it,
    // however the renderer scales the game into the window.
    static int16_t getMouseX();
    static int16_t getMouseY();

    // Reads SDL's relative motion; the first read after switching relative mode on reports 0, 0.
    static void updateRelativeMouse();
    static int getRelativeMouseX();
    static int getRelativeMouseY();

    static void showPointer();
    static void hidePointer();
    static void setRelativeMouseMode(bool on);
    static bool isRelativeMouseMode();
    // Warps the pointer to the middle of the game's picture in the input window; nothing without one.
    static void centerMouse();

    // Codes 0..106 only; false for kKeyUnknown and anything out of range.
    static bool isKeyDown(int keyCode);
    // The key's character ('?' and isCharacter false when it has none).
    static char keyCodeToChar(int keyCode, bool shift, bool& isCharacter);

    // SDL scancode to engine key code (kKeyUnknown for anything not in the table).
    static int scancodeToKeyCode(int scancode);
    // Engine key code to SDL scancode (0 for codes that name none).
    static int keyCodeToScancode(int keyCode);
    // Written by the window's event pump.
    static void setKeyDown(int keyCode, bool down);

    // Controllers occupy slots 0..n-1 with no gaps; see rescanJoysticks.
    static bool getJoystickButton(int slot, int button);
    // Sticks 0 (left) and 1 (right), 0..65535 with 32768 at rest (also for an empty slot).
    static int getJoystickAxisX(int slot, int stick);
    static int getJoystickAxisY(int slot, int stick);
    static void rumbleJoystick(int slot, int ignoredA, int ignoredB, double seconds);
    // Drops detached controllers, opens new ones into the lowest free slots, then closes gaps.
    static void rescanJoysticks();
    static const char* getJoystickTypeName(int slot);
    static const char* getJoystickName(int slot);
    // The engine cannot switch controllers on or off: always false.
    static bool enableJoystick(int slot);
    // Number of occupied slots.
    static int getJoystickCount();

    // Remembers the window for centring, builds the key tables, clears the key states and opens
    // the attached controllers.
    static void initialize(KWindow* window);
    // Closes every controller, marks the table uninitialised and forgets the input window.
    static void shutdown();
};
