/*
 * Exercises KInput's static functions for keyboard translation, key state, mouse and game
 * controllers. The keyboard tests call the functions directly, while the mouse and controller
 * tests need a headless window. Controllers are simulated with SDL virtual joysticks: a test
 * attaches devices, calls rescanJoysticks so that they get slots, and then queries by slot number.
 * KInput's state is not tied to an object and outlives a test, so a test that presses a key or
 * captures the mouse undoes it before returning.
 */
#include "KInput.h"

#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/HeadlessWindow.h"

namespace {

TEST(KInputTest, ScancodeTableSpotChecks)
{
    struct Case {
        SDL_Scancode scancode;
        int keyCode;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, 0},       {SDL_SCANCODE_RCTRL, 8},      {SDL_SCANCODE_LCTRL, 9},
        {SDL_SCANCODE_F1, 10},        {SDL_SCANCODE_F12, 21},       {SDL_SCANCODE_ESCAPE, 24},
        {SDL_SCANCODE_A, 25},         {SDL_SCANCODE_Z, 50},         {SDL_SCANCODE_0, 51},
        {SDL_SCANCODE_1, 52},         {SDL_SCANCODE_9, 60},         {SDL_SCANCODE_KP_0, 61},
        {SDL_SCANCODE_KP_9, 70},      {SDL_SCANCODE_KP_DIVIDE, 75}, {SDL_SCANCODE_SCROLLLOCK, 81},
        {SDL_SCANCODE_COMMA, 84},     {SDL_SCANCODE_GRAVE, 88},     {SDL_SCANCODE_END, 93},
        {SDL_SCANCODE_INSERT, 96},    {SDL_SCANCODE_PRIOR, 98},     {SDL_SCANCODE_EQUALS, 100},
        {SDL_SCANCODE_RIGHTBRACKET, 106},
        // Keys the engine does not name.
        {SDL_SCANCODE_PAGEUP, 107},   {SDL_SCANCODE_PAGEDOWN, 107}, {SDL_SCANCODE_LALT, 107},
        {SDL_SCANCODE_RALT, 107},     {SDL_SCANCODE_KP_ENTER, 107}, {SDL_SCANCODE_UNKNOWN, 107},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KInput::scancodeToKeyCode(c.scancode), c.keyCode) << c.scancode;
        // Many scancodes collapse onto the unknown code 107, so it has no single scancode to map
        // back to and the round trip covers named keys only.
        if (c.keyCode != kKeyUnknown) {
            EXPECT_EQ(KInput::keyCodeToScancode(c.keyCode), c.scancode) << c.keyCode;
        }
    }
    // These codes have no scancode behind them and give 0, which is SDL_SCANCODE_UNKNOWN. Key code
    // 0, by contrast, is a real key, the left arrow.
    for (int unnamed : {82, 83, 87, 89, 92, 97, 99, 107})
        EXPECT_EQ(KInput::keyCodeToScancode(unnamed), 0) << unnamed;
    // SDL scancodes index a range of 512, so -1 and 512 are the nearest values outside it on
    // either side.
    EXPECT_EQ(KInput::scancodeToKeyCode(-1), kKeyUnknown);
    EXPECT_EQ(KInput::scancodeToKeyCode(512), kKeyUnknown);
}

TEST(KInputTest, KeyCharacters)
{
    struct Case {
        int keyCode;
        char plain;
        char shifted;
        bool isCharacter;
    };
    // Digit codes are consecutive, so kKey0 + 2 is the key for '2'. Keypad digits shift like the
    // top row. A returned '?' is ambiguous on its own: shifted slash yields it with the flag true,
    // a key without a character yields it with the flag false.
    const Case cases[] = {
        {kKeyA, 'a', 'A', true},      {kKeyZ, 'z', 'Z', true},    {kKey0, '0', ')', true},
        {kKeyPad0, '0', ')', true},   {kKey0 + 2, '2', '@', true}, {kKeyPad0 + 6, '6', '^', true},
        {kKey9, '9', '(', true},      {kKeySpace, ' ', ' ', true}, {kKeyBackspace, 8, 8, true},
        {kKeyComma, ',', '<', true},  {kKeyApostrophe, '\'', '"', true},
        {kKeySlash, '/', '?', true},  {kKeyBackslash, '\\', '|', true},
        {kKeyRightBracket, ']', '}', true},
        {kKeyReturn, '?', '?', false}, {kKeyGrave, '?', '?', false},
        {kKeyPadPlus, '?', '?', false}, {kKeyUnknown, '?', '?', false}, {-3, '?', '?', false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if keyCodeToChar leaves
        // the flag unwritten.
        bool isCharacter = !c.isCharacter;
        EXPECT_EQ(KInput::keyCodeToChar(c.keyCode, false, isCharacter), c.plain) << c.keyCode;
        EXPECT_EQ(isCharacter, c.isCharacter) << c.keyCode;
        EXPECT_EQ(KInput::keyCodeToChar(c.keyCode, true, isCharacter), c.shifted) << c.keyCode;
        EXPECT_EQ(isCharacter, c.isCharacter) << c.keyCode;
    }
}

TEST(KInputTest, UnknownKeyIsNeverDown)
{
    KInput::setKeyDown(kKeyUnknown, true);
    // Right bracket is code 106, the last one below the unknown code 107, so it shows that the
    // upper bound does not cut off a real key.
    KInput::setKeyDown(kKeyRightBracket, true);
    EXPECT_FALSE(KInput::isKeyDown(kKeyUnknown));
    EXPECT_FALSE(KInput::isKeyDown(-1));
    EXPECT_FALSE(KInput::isKeyDown(300));
    EXPECT_TRUE(KInput::isKeyDown(kKeyRightBracket));
    KInput::setKeyDown(kKeyRightBracket, false);
}

TEST(KInputTest, FirstRelativeMotionAfterCaptureIsDiscarded)
{
    testsupport::HeadlessWindow headless;
    ASSERT_TRUE(headless.isOpen());
    KInput::setRelativeMouseMode(true);
    KInput::updateRelativeMouse();
    EXPECT_EQ(KInput::getRelativeMouseX(), 0);
    EXPECT_EQ(KInput::getRelativeMouseY(), 0);
    KInput::setRelativeMouseMode(false);
}

TEST(KInputTest, CentringMovesThePointerToTheWindowMiddle)
{
    // Runs before this test opens its window, so centring must also tolerate having no window to
    // centre in.
    KInput::centerMouse();
    // Odd sizes pin down the rounding: 321 / 2 gives 160 and 201 / 2 gives 100.
    testsupport::HeadlessWindow headless(321, 201);
    ASSERT_TRUE(headless.isOpen());
    KInput::centerMouse();
    SDL_PumpEvents();
    EXPECT_EQ(KInput::getMouseX(), 160);
    EXPECT_EQ(KInput::getMouseY(), 100);
}

class KInputJoystickTest : public ::testing::Test {
protected:
    // Adds a virtual controller with 6 axes, 15 buttons and no hats, and returns its SDL device
    // index, or a negative value on failure.
    int attach()
    {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    }
    testsupport::HeadlessWindow m_headless;
};

TEST_F(KInputJoystickTest, EmptySlotsAnswerNeutrally)
{
    ASSERT_TRUE(m_headless.isOpen());
    EXPECT_EQ(KInput::getJoystickCount(), 0);
    // Axis readings are SDL's signed values shifted up by 32768, so a centred or absent stick
    // reads 32768.
    EXPECT_EQ(KInput::getJoystickAxisX(0, 0), 32768);
    EXPECT_EQ(KInput::getJoystickAxisY(15, 1), 32768);
    EXPECT_FALSE(KInput::getJoystickButton(0, 0));
    EXPECT_STREQ(KInput::getJoystickTypeName(0), "unknown2");
    // Slots run from 0 to 15, so 16 is the first number past the end.
    EXPECT_STREQ(KInput::getJoystickTypeName(16), "unknown2");
    EXPECT_STREQ(KInput::getJoystickName(0), "unknown");
    EXPECT_FALSE(KInput::enableJoystick(0));
    KInput::rumbleJoystick(0, 0, 0, 0.25);
}

TEST_F(KInputJoystickTest, ControllersFillSlotsFromZeroAndCloseGaps)
{
    ASSERT_TRUE(m_headless.isOpen());
    // The dummy window never has keyboard focus, and SDL ignores controllers of unfocused apps.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::vector<int> devices;
    for (int i = 0; i < 3; ++i)
        devices.push_back(attach());
    KInput::rescanJoysticks();
    ASSERT_EQ(KInput::getJoystickCount(), 3);
    EXPECT_STREQ(KInput::getJoystickTypeName(2), "Virtual");

    // The left stick marks which controller sits in which slot.
    SDL_Joystick* second = SDL_JoystickOpen(devices[1]);
    SDL_Joystick* third = SDL_JoystickOpen(devices[2]);
    SDL_JoystickSetVirtualAxis(second, 0, 1000);
    SDL_JoystickSetVirtualAxis(third, 0, 2000);
    SDL_JoystickSetVirtualButton(third, 0, 1);
    // Values set on a virtual joystick become readable only after an SDL update; without this call
    // the sticks would still read as centred.
    SDL_GameControllerUpdate();
    EXPECT_EQ(KInput::getJoystickAxisX(1, 0), 32768 + 1000);
    EXPECT_EQ(KInput::getJoystickAxisX(2, 0), 32768 + 2000);
    EXPECT_TRUE(KInput::getJoystickButton(2, 0));
    // Button 21 and stick 2 get neutral answers even though the slot is occupied.
    EXPECT_FALSE(KInput::getJoystickButton(2, 21));
    EXPECT_EQ(KInput::getJoystickAxisX(2, 2), 32768);
    // SDL counts the opens of a joystick, so closing these handles does not close the device for
    // another holder.
    SDL_JoystickClose(second);
    SDL_JoystickClose(third);

    // Removing the first device moves the others down one slot: the stick at 1000 goes from slot 1
    // to 0, the one at 2000 from 2 to 1, and slot 2 reads neutral again.
    SDL_JoystickDetachVirtual(devices[0]);
    KInput::rescanJoysticks();
    EXPECT_EQ(KInput::getJoystickCount(), 2);
    EXPECT_EQ(KInput::getJoystickAxisX(0, 0), 32768 + 1000);
    EXPECT_EQ(KInput::getJoystickAxisX(1, 0), 32768 + 2000);
    EXPECT_EQ(KInput::getJoystickAxisX(2, 0), 32768);

    // A rescan with nothing new keeps the slots as they are.
    KInput::rescanJoysticks();
    EXPECT_EQ(KInput::getJoystickCount(), 2);
    EXPECT_EQ(KInput::getJoystickAxisX(0, 0), 32768 + 1000);
}

struct RumbleLog {
    int calls = 0;
    Uint16 low = 0;
    Uint16 high = 0;
};

// SDL calls this with the userdata pointer from the device description; returning 0 reports
// success.
int recordRumble(void* userdata, Uint16 low, Uint16 high)
{
    RumbleLog* log = static_cast<RumbleLog*>(userdata);
    ++log->calls;
    log->low = low;
    log->high = high;
    return 0;
}

TEST_F(KInputJoystickTest, RumbleUsesBothMotorsAtFullStrength)
{
    ASSERT_TRUE(m_headless.isOpen());
    // SDL stops the rumble when the fixture's window closes the controller, after this body returns.
    static RumbleLog log;
    // A static keeps its contents if the test is repeated in one process, so the counters are
    // reset here.
    log = RumbleLog();
    SDL_VirtualJoystickDesc desc;
    // Callbacks left unset must be null, and SDL rejects a description whose version does not
    // match.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.userdata = &log;
    desc.Rumble = recordRumble;
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0);
    KInput::rescanJoysticks();
    ASSERT_EQ(KInput::getJoystickCount(), 1);

    // Slot 1 is empty, so the request must not reach the device in slot 0.
    KInput::rumbleJoystick(1, 0, 0, 0.25);
    EXPECT_EQ(log.calls, 0);
    KInput::rumbleJoystick(0, 0, 0, 0.25);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.low, 0xFFFF);
    EXPECT_EQ(log.high, 0xFFFF);
}

TEST_F(KInputJoystickTest, ASeventeenthControllerGetsNoSlot)
{
    ASSERT_TRUE(m_headless.isOpen());
    for (int i = 0; i < 17; ++i)
        attach();
    KInput::rescanJoysticks();
    EXPECT_EQ(KInput::getJoystickCount(), 16);
    EXPECT_STREQ(KInput::getJoystickTypeName(15), "Virtual");
}

} // namespace
