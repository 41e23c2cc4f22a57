/*
 * Translates between SDL's mouse, keyboard and game controllers and the engine's own codes and
 * ranges, with all state in g_input. initialize() stores the window, builds the key tables and
 * opens the controllers; shutdown() closes them again. Key states are not polled here:
 * setKeyDown() records what the caller reports and isKeyDown() reads it back. Pointer positions
 * are asked of SDL on each call, while relative movement is sampled by updateRelativeMouse() and
 * stays the same until its next call. rescanJoysticks() keeps open controllers packed in the
 * lowest slots.
 */
#include "KInput.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "KWindowSDL.h"

namespace {

// Engine key code -> SDL scancode; 0 where a code names no key.
const SDL_Scancode kKeyScancodes[kKeyUnknown + 1] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE,
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RETURN, SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10,
    SDL_SCANCODE_F11, SDL_SCANCODE_F12,
    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB, SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E,
    SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J,
    SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O,
    SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R, SDL_SCANCODE_S, SDL_SCANCODE_T,
    SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X, SDL_SCANCODE_Y,
    SDL_SCANCODE_Z,
    SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
    SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9,
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
    SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,
    SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS,
    SDL_SCANCODE_KP_DECIMAL, SDL_SCANCODE_KP_DIVIDE,
    SDL_SCANCODE_CLEAR, SDL_SCANCODE_MENU, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI,
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,                     // 82, 83
    SDL_SCANCODE_COMMA, SDL_SCANCODE_MINUS, SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_UNKNOWN,                                           // 87
    SDL_SCANCODE_GRAVE,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, // 89-92
    SDL_SCANCODE_END, SDL_SCANCODE_HOME, SDL_SCANCODE_DELETE, SDL_SCANCODE_INSERT,
    SDL_SCANCODE_UNKNOWN,                                           // 97
    SDL_SCANCODE_PRIOR,
    SDL_SCANCODE_UNKNOWN,                                           // 99
    SDL_SCANCODE_EQUALS, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_SLASH, SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_UNKNOWN,                                           // 107
};

// The two characters of a key as on a US keyboard; the player's actual layout is not consulted.
struct PunctuationChars {
    int keyCode;
    char plain;
    char shifted;
};

const PunctuationChars kPunctuation[] = {
    {kKeyComma, ',', '<'},      {kKeyMinus, '-', '_'},        {kKeyPeriod, '.', '>'},
    {kKeyEquals, '=', '+'},     {kKeyApostrophe, '\'', '"'},  {kKeySlash, '/', '?'},
    {kKeyBackslash, '\\', '|'}, {kKeySemicolon, ';', ':'},    {kKeyLeftBracket, '[', '{'},
    {kKeyRightBracket, ']', '}'},
};

// Shifted digits 0..9 on the main row; the keypad digits give the same characters.
const char kShiftedDigits[] = ")!@#$%^&*(";

struct InputState {
    // Borrowed from the caller and never deleted here. It is cast to KWindowSDL without a check,
    // so it must be one.
    KWindow* window = nullptr;
    int relativeX = 0;
    int relativeY = 0;
    // Set when the pointer is captured, so that the next sample of movement is thrown away.
    bool discardRelative = false;
    // Indexed by engine key code, not by scancode.
    uint8_t keyStates[KInput::kKeyCodeTableSize] = {};
    int32_t keyCodeTable[KInput::kKeyCodeTableSize] = {};
    int32_t scancodeTable[KInput::kScancodeTableSize] = {};
    bool scancodeTableBuilt = false;
    // Open handles owned by this state; after a rescan the filled slots come first and the rest
    // are null.
    SDL_GameController* controllers[KInput::kMaxJoysticks] = {};
    bool controllersInitialised = false;
};

InputState g_input;

// Fills both directions from kKeyScancodes. The reverse table starts as kKeyUnknown rather than 0,
// because 0 is a real engine code, the left arrow.
void buildKeyTables()
{
    memset(g_input.keyCodeTable, 0, sizeof(g_input.keyCodeTable));
    for (int32_t& entry : g_input.scancodeTable)
        entry = kKeyUnknown;
    for (int code = 0; code <= kKeyUnknown; ++code) {
        const int scancode = kKeyScancodes[code];
        g_input.keyCodeTable[code] = scancode;
        // Codes without a key hold scancode 0 and are skipped, so scancode 0 keeps mapping to
        // kKeyUnknown.
        if (scancode != 0 && scancode < KInput::kScancodeTableSize)
            g_input.scancodeTable[scancode] = code;
    }
    g_input.scancodeTableBuilt = true;
}

SDL_GameController* controllerAt(int slot)
{
    // Only the low byte of slot counts: 256 reads slot 0, and -1 becomes 255.
    const unsigned index = static_cast<uint8_t>(slot);
    if (index >= KInput::kMaxJoysticks)
        return nullptr;
    return g_input.controllers[index];
}

// Shifts SDL's -32768..32767 to 0..65535, with 32768 at rest. Stick 0 is the left one and 1 the
// right; a missing controller or another stick number reads as centred, so callers need no special
// case.
int axisValue(int slot, int stick, SDL_GameControllerAxis leftAxis,
              SDL_GameControllerAxis rightAxis)
{
    SDL_GameController* controller = controllerAt(slot);
    if (!controller || (stick != 0 && stick != 1))
        return 32768;
    return SDL_GameControllerGetAxis(controller, stick == 0 ? leftAxis : rightAxis) + 32768;
}

// SDL reports the polled pointer in window pixels, while its events already arrive in the game's
// own (logical) pixels; when the renderer scales the game into a window of another size the two
// differ, so polled positions are mapped the way SDL maps the events.
void mouseInGamePixels(int& x, int& y)
{
    int windowX = 0;
    int windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    // Window pixels are the answer when there is no renderer to map them.
    x = windowX;
    y = windowY;
    SDL_Renderer* renderer =
        g_input.window ? static_cast<KWindowSDL*>(g_input.window)->getRenderer() : nullptr;
    if (!renderer)
        return;
    float gameX = 0.0f;
    float gameY = 0.0f;
    // With a 640 wide game in a 1280 wide window, window x 300 becomes game x 150.
    SDL_RenderWindowToLogical(renderer, windowX, windowY, &gameX, &gameY);
    x = static_cast<int>(gameX);
    y = static_cast<int>(gameY);
}

// Clamps, since a plain cast would wrap: 40000 gives 32767 and not -25536.
int16_t toInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

int16_t KInput::getMouseX()
{
    int x = 0;
    int y = 0;
    mouseInGamePixels(x, y);
    return toInt16(x);
}

int16_t KInput::getMouseY()
{
    int x = 0;
    int y = 0;
    mouseInGamePixels(x, y);
    return toInt16(y);
}

// SDL reports the movement since the previous call and resets it, so call this once per frame; a
// second call would replace the frame's movement with what little came after the first. The
// getters then return both axes of one sample.
void KInput::updateRelativeMouse()
{
    SDL_GetRelativeMouseState(&g_input.relativeX, &g_input.relativeY);
    // The pointer jumps when it is captured; that jump is not the player's movement.
    if (g_input.discardRelative) {
        g_input.relativeX = 0;
        g_input.relativeY = 0;
        g_input.discardRelative = false;
    }
}

int KInput::getRelativeMouseX()
{
    return g_input.relativeX;
}

int KInput::getRelativeMouseY()
{
    return g_input.relativeY;
}

void KInput::showPointer()
{
    SDL_ShowCursor(1);
}

void KInput::hidePointer()
{
    SDL_ShowCursor(0);
}

// Each switch to on, even when the mode was on already, costs one sample of movement. Switching
// off leaves a pending discard in place.
void KInput::setRelativeMouseMode(bool on)
{
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (on)
        g_input.discardRelative = true;
}

bool KInput::isRelativeMouseMode()
{
    return SDL_GetRelativeMouseMode() != SDL_FALSE;
}

// The centre is worked out in game pixels, but SDL warps in window pixels, so it is mapped back:
// the middle (320, 240) of a 640x480 game in a 1280x960 window is (640, 480). Does nothing without
// a window.
void KInput::centerMouse()
{
    if (!g_input.window)
        return;
    KWindowSDL* window = static_cast<KWindowSDL*>(g_input.window);
    const int gameX = g_input.window->getWidth() / 2;
    const int gameY = g_input.window->getHeight() / 2;
    int windowX = gameX;
    int windowY = gameY;
    if (SDL_Renderer* renderer = window->getRenderer()) {
        SDL_RenderLogicalToWindow(renderer, static_cast<float>(gameX), static_cast<float>(gameY), &windowX,
                                  &windowY);
    }
    SDL_WarpMouseInWindow(window->getSdlWindow(), windowX, windowY);
}

bool KInput::isKeyDown(int keyCode)
{
    // As unsigned, a negative code becomes huge and fails the same test. kKeyUnknown is refused
    // too, so keys the engine has no code for never read as held.
    const unsigned code = static_cast<unsigned>(keyCode);
    if (code >= kKeyUnknown)
        return false;
    return g_input.keyStates[code] != 0;
}

// Needs the codes of letters, digits and keypad digits to be consecutive: kKeyA + 2 with shift
// gives 'C', kKey0 + 2 with shift gives '@'. Backspace counts as a character, with value 8.
// Callers must test isCharacter, as '?' is returned both for shift and slash and for keys without
// a character.
char KInput::keyCodeToChar(int keyCode, bool shift, bool& isCharacter)
{
    isCharacter = true;
    if (keyCode >= kKeyA && keyCode <= kKeyZ)
        return static_cast<char>((shift ? 'A' : 'a') + (keyCode - kKeyA));
    if (keyCode >= kKey0 && keyCode <= kKey9)
        return shift ? kShiftedDigits[keyCode - kKey0] : static_cast<char>('0' + keyCode - kKey0);
    if (keyCode >= kKeyPad0 && keyCode <= kKeyPad9)
        return shift ? kShiftedDigits[keyCode - kKeyPad0]
                     : static_cast<char>('0' + keyCode - kKeyPad0);
    if (keyCode == kKeySpace)
        return ' ';
    if (keyCode == kKeyBackspace)
        return 8;
    for (const PunctuationChars& entry : kPunctuation) {
        if (entry.keyCode == keyCode)
            return shift ? entry.shifted : entry.plain;
    }
    isCharacter = false;
    return '?';
}

int KInput::scancodeToKeyCode(int scancode)
{
    // Built on first use, so the lookup also works before initialize().
    if (!g_input.scancodeTableBuilt)
        buildKeyTables();
    if (scancode < 0 || scancode >= kScancodeTableSize)
        return kKeyUnknown;
    return g_input.scancodeTable[scancode];
}

// Returns 0, SDL's unknown scancode, both for codes out of range and for codes that name no key.
int KInput::keyCodeToScancode(int keyCode)
{
    if (!g_input.scancodeTableBuilt)
        buildKeyTables();
    if (keyCode < 0 || keyCode >= kKeyCodeTableSize)
        return 0;
    return g_input.keyCodeTable[keyCode];
}

void KInput::setKeyDown(int keyCode, bool down)
{
    if (keyCode < 0 || keyCode >= kKeyCodeTableSize)
        return;
    g_input.keyStates[keyCode] = down ? 1 : 0;
}

bool KInput::getJoystickButton(int slot, int button)
{
    SDL_GameController* controller = controllerAt(slot);
    if (!controller || button < 0 || button >= 21)
        return false;
    return SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) !=
           0;
}

int KInput::getJoystickAxisX(int slot, int stick)
{
    return axisValue(slot, stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_RIGHTX);
}

// SDL's Y axes grow downwards, so a stick pushed up reads below 32768.
int KInput::getJoystickAxisY(int slot, int stick)
{
    return axisValue(slot, stick, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTY);
}

void KInput::rumbleJoystick(int slot, int, int, double seconds)
{
    SDL_GameController* controller = controllerAt(slot);
    if (!controller)
        return;
    double milliseconds = seconds * 1000.0;
    // Written as a negation so that NaN also ends up as 0; "<= 0.0" would let it through to the
    // cast.
    if (!(milliseconds > 0.0))
        milliseconds = 0.0;
    // The largest Uint32. Casting a larger double would be undefined.
    if (milliseconds > 4294967295.0)
        milliseconds = 4294967295.0;
    SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds));
}

// Closes unplugged controllers, opens new ones, then closes the gaps. Slot numbers can change
// here: when slot 0 is unplugged, the controller in slot 1 moves down to 0.
void KInput::rescanJoysticks()
{
    if (!g_input.controllersInitialised)
        return;
    SDL_GameController** slots = g_input.controllers;
    for (int i = 0; i < kMaxJoysticks; ++i) {
        if (slots[i] && !SDL_GameControllerGetAttached(slots[i])) {
            SDL_GameControllerClose(slots[i]);
            slots[i] = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!SDL_IsGameController(index))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller)
            continue;
        int freeSlot = -1;
        bool alreadyHeld = false;
        // Runs through all slots even after finding a free one, because the same controller may
        // sit behind a gap. SDL returns the same pointer for a device that is already open, so
        // comparing pointers is enough.
        for (int i = 0; i < kMaxJoysticks; ++i) {
            if (slots[i] == controller)
                alreadyHeld = true;
            else if (!slots[i] && freeSlot < 0)
                freeSlot = i;
        }
        // SDL counts every open: a controller we already hold, or have no room for, is closed
        // again so that one close at unplugging or shutdown really releases it.
        if (alreadyHeld || freeSlot < 0) {
            SDL_GameControllerClose(controller);
            continue;
        }
        slots[freeSlot] = controller;
    }
    int filled = 0;
    for (int i = 0; i < kMaxJoysticks; ++i) {
        if (slots[i]) {
            SDL_GameController* controller = slots[i];
            // Cleared before the write, since filled may equal i and the other order would lose
            // the controller. Null, B, C becomes B, C, null.
            slots[i] = nullptr;
            slots[filled++] = controller;
        }
    }
}

const char* KInput::getJoystickTypeName(int slot)
{
    // In the order of SDL_GameControllerType, whose value is the index.
    static const char* const kTypeNames[] = {
        "unknown", "XBOX360", "XBOXONE", "PS3", "PS4", "NintendoSwitchPro", "Virtual", "PS5",
        "AmazonLuna", "GoogleStadia", "NvidiaShield", "NintendoSwitchJoyconLeft",
        "NintendoSwitchJoyconRight", "NintendoSwitchJoyconPair",
    };
    if (slot < 0 || slot >= kMaxJoysticks || !g_input.controllers[slot])
        return "unknown2";
    const int type = SDL_GameControllerGetType(g_input.controllers[slot]);
    // A type beyond the table, as a later SDL may report, gets the same name as an empty slot.
    if (type < 0 || type >= static_cast<int>(sizeof(kTypeNames) / sizeof(kTypeNames[0])))
        return "unknown2";
    return kTypeNames[type];
}

const char* KInput::getJoystickName(int)
{
    return "unknown";
}

bool KInput::enableJoystick(int)
{
    return false;
}

// As a rescan packs the slots, the controllers are those in slots 0 to count - 1.
int KInput::getJoystickCount()
{
    int count = 0;
    for (SDL_GameController* controller : g_input.controllers) {
        if (controller)
            ++count;
    }
    return count;
}

void KInput::initialize(KWindow* window)
{
    g_input.window = window;
    buildKeyTables();
    memset(g_input.keyStates, 0, sizeof(g_input.keyStates));
    // A second initialisation must not strand the controllers of the first.
    for (SDL_GameController*& controller : g_input.controllers) {
        if (controller)
            SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    // Must be set before the rescan, which otherwise returns at once.
    g_input.controllersInitialised = true;
    rescanJoysticks();
}

// Has to run while SDL is still up, as it closes SDL handles. With the flag cleared, a late rescan
// opens nothing.
void KInput::shutdown()
{
    for (SDL_GameController*& controller : g_input.controllers) {
        if (controller)
            SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    g_input.controllersInitialised = false;
    g_input.window = nullptr;
}
