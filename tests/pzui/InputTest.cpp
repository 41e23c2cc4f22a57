/*
 * Checks how raw engine and SDL input turns into what the GUI reads: key indexes, GUI events,
 * mouse button state, controller values and the guess that a touch screen is in use. Engine key
 * state goes in through KInput::setKeyDown and pointer positions through SDL's warp; results come
 * back from Input, or from a GuiEvent built over a KEvent. Key state, settings, services and the
 * frame step are static and outlive a test, so the fixture or the test puts them back. Time and
 * the left button queue advance through the update() calls a test makes, each worth one Timer
 * step.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "KEvent.h"
#include "KInput.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiEvent.h"
#include "pzui/GuiSettings.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/UserFolder.h"

namespace {

using PZUI::Input;

// A fresh input service on a headless window, with every key released.
class InputTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the window already exists. The key table is
    // static, and a key left down by another test would read as held here.
    InputTest()
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code) {
            KInput::setKeyDown(code, false);
        }
    }

    ~InputTest() override
    {
        // This body runs before the members are destroyed, so the input service goes while its
        // window still exists.
        Input::deleteInstance();
        // Services set by a test may hold a lambda that refers to the test's locals, as the touch
        // counter does. Those locals are gone by now, so empty services take its place.
        Manager::setServices(Manager::Services());
        // Without the defaults, the run count set by one test would keep the jump detector off in
        // the next.
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    void movePointer(int x, int y)
    {
        // The pump lets SDL take in the warp, so that the next update() reads the new position.
        SDL_WarpMouseInWindow(testsupport::sdlWindowOf(m_screen.window()), x, y);
        SDL_PumpEvents();
    }

    // Declared before the window, so the folder is there when the window is built and outlives it.
    testsupport::UserFolder m_user;
    testsupport::HeadlessWindow m_screen{800, 600};
};

TEST_F(InputTest, KeysAreReadThroughTheRemapTable)
{
    Input* input = Input::getInstance();
    struct Case {
        const char* name;
        int engineKey;
        int index;
        bool down;
    };
    // The index is the GUI's own key number, not the engine's: Tab is 23, and the letters run from
    // A at 25 to Z at 50. Index 100 maps to the unknown key and reads as up even while that key is
    // set down. Indexes outside 0 to 101 read as up too.
    const Case cases[] = {
        {"left arrow", kKeyLeft, 0, true},
        {"Tab", kKeyTab, 23, true},
        {"the letter A", kKeyA, 25, true},
        {"digit 1", kKey0 + 1, 52, true},
        {"index 88 holds no key", kKeyGrave, 88, false},
        {"index 101 holds the grave key", kKeyGrave, 101, true},
        {"index 100 holds the unknown key", kKeyUnknown, 100, false},
        {"out of range", kKeyLeft, 102, false},
        {"negative", kKeyLeft, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KInput::setKeyDown(c.engineKey, true);
        // No update() comes between setting and reading, so this also shows that the key state is
        // read live and not from a per-frame copy.
        EXPECT_EQ(input->isKeyDown(c.index), c.down);
        KInput::setKeyDown(c.engineKey, false);
        EXPECT_FALSE(input->isKeyDown(c.index));
    }

    // The reverse lookup does find the unknown key, at 100, although isKeyDown never reports it as
    // down. Engine keys that are not in the table, such as 500, give -1.
    const int lookups[][2] = {{kKeyLeft, 0}, {kKeyEscape, 24}, {kKeyZ, 50}, {kKeyGrave, 101},
                              {kKeyUnknown, 100}, {-1, -1}, {500, -1}};
    for (const auto& lookup : lookups) {
        EXPECT_EQ(input->findKeyIndex(lookup[0]), lookup[1]) << "engine key " << lookup[0];
    }
}

TEST_F(InputTest, EngineEventsBecomeGuiEvents)
{
    // The events below say nothing about modifiers. Shift and control have to come from the key
    // table at the moment the GuiEvent is built, and either side's key counts.
    KInput::setKeyDown(kKeyRightShift, true);
    KInput::setKeyDown(kKeyLeftControl, true);

    struct Case {
        const char* name;
        int kind;
        int16_t wheel;
        int button;
        int keyCode;
        uint8_t character;
        int type;
        int key;
        int guiButton;
        uint8_t guiCharacter;
    };
    // Fields that do not belong to a kind get neutral values: key is -1 except for key events, and
    // the button stays 0 on a move even if the engine sends 3. For the wheel the sign decides and
    // not the amount, so -2 is one wheel-down event, while 0 gives type 0. Unknown kinds give type
    // -1.
    const Case cases[] = {
        {"move", kEventMouseMove, 0, 0, 0, 0, 1, -1, 0, 0},
        {"right button up", kEventMouseUp, 0, 2, 0, 0, 2, -1, 2, 0},
        {"left button down", kEventMouseDown, 0, 1, 0, 0, 3, -1, 1, 0},
        {"character", kEventChar, 0, 0, 0, 'q', 4, -1, 0, 'q'},
        {"delete typed as backspace", kEventChar, 0, 0, 0, 127, 4, -1, 0, 8},
        {"key down", kEventKeyDown, 0, 0, kKeyEscape, 0, 5, 24, 0, 0},
        {"key up of the grave key", kEventKeyUp, 0, 0, kKeyGrave, 0, 6, 101, 0, 0},
        {"wheel up", kEventWheel, 1, 0, 0, 0, 8, -1, 0, 0},
        {"wheel down", kEventWheel, -2, 0, 0, 0, 9, -1, 0, 0},
        {"wheel without movement", kEventWheel, 0, 0, 0, 0, 0, -1, 0, 0},
        {"button number on a move is ignored", kEventMouseMove, 0, 3, 0, 0, 1, -1, 0, 0},
        {"unknown kind", 4, 0, 0, 0, 0, -1, -1, 0, 0},
        {"kind beyond the table", 500, 0, 0, 0, 0, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KEvent engine{};
        engine.type = c.kind;
        engine.x = 12;
        engine.y = -7;
        engine.wheel = c.wheel;
        engine.button = c.button;
        engine.keyCode = c.keyCode;
        engine.character = c.character;
        engine.reserved2 = 42;
        const GuiEvent event(engine);
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.key, c.key);
        EXPECT_EQ(event.button, c.guiButton);
        EXPECT_EQ(event.character, c.guiCharacter);
        EXPECT_EQ(event.x, 12);
        EXPECT_EQ(event.y, -7);
        EXPECT_EQ(event.reserved2, 42);
        EXPECT_TRUE(event.shift);
        EXPECT_TRUE(event.control);
    }

    // With the same keys released, a newly built event must lose both flags.
    KInput::setKeyDown(kKeyRightShift, false);
    KInput::setKeyDown(kKeyLeftControl, false);
    KEvent plain{};
    plain.type = kEventKeyDown;
    const GuiEvent event(plain);
    EXPECT_FALSE(event.shift);
    EXPECT_FALSE(event.control);

    // The mapping is not one fixed offset. Kinds 100 and 101 lie 85 above their GUI types (15 and
    // 16), 102 has no type, and after that gap the offset is 86: 103 gives 17 and 106 gives 20.
    const int types[][2] = {{8, 7}, {13, 13}, {14, 14}, {100, 15}, {101, 16}, {102, -1},
                            {103, 17}, {106, 20}, {0, -1}, {107, -1}, {-1, -1}};
    for (const auto& type : types) {
        EXPECT_EQ(guiEventTypeFromEngine(type[0]), type[1]) << "engine kind " << type[0];
    }
    EXPECT_EQ(engineKindFromGuiEventType(9), 11);
    EXPECT_EQ(engineKindFromGuiEventType(4), 5);
}

TEST_F(InputTest, TheLeftButtonQueueFeedsOneEventPerUpdate)
{
    Input* input = Input::getInstance();
    // Both events are queued before the first update, so each update() must take exactly one,
    // oldest first: down, then up.
    input->queueLeftButtonDown();
    input->queueLeftButtonUp();
    input->update();
    EXPECT_TRUE(input->isLeftButtonDown());
    input->update();
    EXPECT_FALSE(input->isLeftButtonDown());
    input->update();
    EXPECT_FALSE(input->isLeftButtonDown()) << "an empty queue keeps the state";

    input->queueLeftButtonDown();
    input->update();
    ASSERT_TRUE(input->isLeftButtonDown());
    // Seven is one more than the queue tolerates. They are all releases, so the button would read
    // as up if even one were applied; the second update() shows that none was left behind.
    for (int i = 0; i < 7; ++i) {
        input->queueLeftButtonUp();
    }
    input->update();
    EXPECT_TRUE(input->isLeftButtonDown()) << "seven pending events are dropped together";
    input->update();
    EXPECT_TRUE(input->isLeftButtonDown());

    for (int i = 0; i < 6; ++i) {
        input->queueLeftButtonUp();
    }
    input->update();
    EXPECT_FALSE(input->isLeftButtonDown()) << "six pending events are kept";

    // The other two buttons have no queue: their setters take effect at once, without an update().
    input->setRightButtonDown();
    input->setMiddleButtonDown();
    EXPECT_TRUE(input->isRightButtonDown());
    EXPECT_TRUE(input->isMiddleButtonDown());
    input->setRightButtonUp();
    input->setMiddleButtonUp();
    EXPECT_FALSE(input->isRightButtonDown());
    EXPECT_FALSE(input->isMiddleButtonDown());
}

TEST_F(InputTest, ControllersOutsideTheTrackedPairReadAsIdle)
{
    Input* input = Input::getInstance();
    input->update();
    EXPECT_FALSE(input->isJoystickButtonDown(2, 0));
    EXPECT_FALSE(input->isJoystickButtonDown(0, 16));
    EXPECT_FALSE(input->isJoystickButtonDown(-1, 0));
    EXPECT_DOUBLE_EQ(input->getJoystickX(0), 0.0) << "a stick at rest (axis 32768)";
    EXPECT_DOUBLE_EQ(input->getJoystickY(1), 0.0);
    EXPECT_DOUBLE_EQ(input->getJoystickX(99), 0.0);
    EXPECT_FALSE(input->findJoystickWithAPressed());
    EXPECT_FALSE(input->wasStartPressed(0));
    EXPECT_FALSE(input->wasStartPressed(5));
    // The numbers are the same for both controllers and match SDL's game controller buttons, where
    // B is 1 and the D-pad starts at 11.
    const int buttons[] = {input->getButtonB(0),        input->getButtonX(1),         input->getButtonY(0),
                           input->getDpadUpButton(0),   input->getDpadDownButton(1),  input->getDpadLeftButton(0),
                           input->getDpadRightButton(1)};
    const int expected[] = {1, 2, 3, 11, 12, 13, 14};
    for (size_t i = 0; i < sizeof(buttons) / sizeof(buttons[0]); ++i) {
        EXPECT_EQ(buttons[i], expected[i]);
    }
}

TEST_F(InputTest, ResumingAfterRestAndJumpingFarSwitchesToTouchOnTheFirstRun)
{
    ASSERT_TRUE(m_screen.isOpen());
    // The step is static, so the test ends by setting it to 0.01.
    Timer::setFrameStep(0.016);
    int touchSwitches = 0;
    Manager::Services services;
    services.useTouchControls = [&touchSwitches] { ++touchSwitches; };
    Manager::setServices(services);
    Input* input = Input::getInstance();
    ASSERT_TRUE(input->isJumpDetectorEnabled()) << "the settings of a first run";

    movePointer(100, 100);
    ASSERT_EQ(input->getMouseX(), 100) << "the pointer can be placed in this environment";
    for (int i = 0; i < 12; ++i) {
        input->update();
    }
    // Each target is 300 pixels from the last position, which counts as a jump over 200. The check
    // before each jump sees 0, 1 and 2 jumps and must stay quiet; the third jump tips it.
    const int targets[][2] = {{400, 100}, {100, 100}, {400, 100}};
    for (int jump = 0; jump < 3; ++jump) {
        // 40 still updates are 0.64 s of rest.
        for (int i = 0; i < 40; ++i) {
            input->update();
        }
        input->checkTouchInput();
        EXPECT_EQ(touchSwitches, 0) << "after " << jump << " jumps";
        movePointer(targets[jump][0], targets[jump][1]);
        input->update();
    }
    EXPECT_EQ(input->getJumpsOver200(), 3);

    input->checkTouchInput();
    EXPECT_EQ(touchSwitches, 1) << "the game switches its settings to touch";
    // The player is asked then, and the answer decides from there on.
    input->checkTouchInput();
    EXPECT_EQ(touchSwitches, 1) << "one verdict a run";
    EXPECT_FALSE(input->isJumpDetectorEnabled());
    Timer::setFrameStep(0.01);
}

TEST_F(InputTest, LaterRunsDoNotWatchForTouch)
{
    // The settings must be in place before the first getInstance(), which creates the service
    // under them.
    PZUI::GuiSettings settings;
    settings.numRuns = 4;
    PZUI::GuiSettings::set(settings);
    EXPECT_FALSE(Input::getInstance()->isJumpDetectorEnabled());
}

TEST_F(InputTest, ShortMovesAfterRestAreNotJumps)
{
    Timer::setFrameStep(0.016);
    Input* input = Input::getInstance();
    movePointer(300, 300);
    for (int i = 0; i < 50; ++i) {
        input->update();
    }
    // The first move is 30 pixels and the second 150, which lands in the over-100 count but not in
    // the higher ones. The 40 still updates after each move give 0.64 s of rest before the next.
    const int moves[][2] = {{330, 300}, {330, 450}};
    for (const auto& move : moves) {
        movePointer(move[0], move[1]);
        input->update();
        for (int i = 0; i < 40; ++i) {
            input->update();
        }
    }
    EXPECT_EQ(input->getJumpsOver100(), 1) << "150 pixels after rest";
    EXPECT_EQ(input->getJumpsOver200() + input->getJumpsOver500(), 0);
    EXPECT_NEAR(input->getSmallMoveTime(), 0.016, 1e-9) << "the 30-pixel move";
    Timer::setFrameStep(0.01);
}

TEST(TypeableCharacterTest, PrintableAsciiWithoutTheBackslash)
{
    // The accepted range is 32 to 126 without the backslash; 31 and 127 are its nearest neighbours
    // outside.
    const int typeable[] = {' ', 'a', 'Z', '0', '~', '/', '`'};
    const int other[] = {31, 127, '\\', 8, 10, 200, -1};
    for (int c : typeable) {
        EXPECT_TRUE(isTypeableChar(c)) << c;
    }
    for (int c : other) {
        EXPECT_FALSE(isTypeableChar(c)) << c;
    }
}

} // namespace
