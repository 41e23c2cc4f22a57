/*
 * Checks how the GUI manager handles updates and events, with no engine window created here. The
 * fixture puts one logging screen into the manager's window tree and installs a game hook that
 * writes to the same log, so one vector shows who heard an event and in which order. Tests send
 * events through dispatchGuiEvent and call step() where a result appears only in an update.
 * Services and key states are shared beyond a single test, so the fixture resets them.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KEvent.h"
#include "KInput.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/MouseCursor.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"

namespace {

using guitest::GuiFixture;

// A screen that writes what reaches it into a shared log and runs an optional action in its
// update.
class RecordingScreen : public PZUI::Window {
public:
    RecordingScreen(const std::string& name, std::vector<std::string>& log) : m_log(log) { setName(name); }

    // The base class updates first, so the action runs on an updated screen, inside the manager's
    // own update. Calling an empty std::function would throw, hence the check.
    void update() override
    {
        PZUI::Window::update();
        if (onUpdate) {
            onUpdate();
        }
    }
    void mouseDown(int x, int y, int button) override
    {
        m_log.push_back(getName() + " down " + std::to_string(button));
        PZUI::Window::mouseDown(x, y, button);
    }
    void mouseUp(int x, int y, int button) override
    {
        m_log.push_back(getName() + " up");
        PZUI::Window::mouseUp(x, y, button);
    }
    void mouseUpOutside(int x, int y, int button) override
    {
        m_log.push_back(getName() + " up outside");
        PZUI::Window::mouseUpOutside(x, y, button);
    }
    // Only key presses are logged; other event types go to the base class without an entry.
    void handleEvent(const GuiEvent& event) override
    {
        if (event.type == GuiEvent::kKeyDown)
            m_log.push_back(getName() + " event " + std::to_string(event.type) + " key " + std::to_string(event.key));
        PZUI::Window::handleEvent(event);
    }

    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_log;
};

// A GUI of 800 x 600 without a screen, covered by one screen.
class ManagerTest : public GuiFixture {
protected:
    ManagerTest()
    {
        m_manager = Manager::getInstance();
        guitest::place(m_screen, 0, 0, kScreenWidth, kScreenHeight);
        m_manager->addWindow(&m_screen);
        Manager::Services services;
        services.onGameEvent = [this](const GuiEvent& event) {
            m_log.push_back("game event " + std::to_string(event.type));
        };
        Manager::setServices(services);
        // KInput keeps key states outside the fixture. A Tab left down by a test that stopped
        // early would otherwise turn a later key into a shortcut.
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code) {
            KInput::setKeyDown(code, false);
        }
    }

    ~ManagerTest() override
    {
        // The hook captures this fixture, so it is taken back first. The manager then goes while
        // m_screen, still in its window tree, exists: members are destroyed only after this body.
        Manager::setServices(Manager::Services());
        Manager::deleteInstance();
    }

    void button(int type, int number)
    {
        GuiEvent event;
        event.type = type;
        event.button = number;
        dispatchGuiEvent(event);
    }

    void key(int index)
    {
        GuiEvent event;
        event.type = GuiEvent::kKeyDown;
        event.key = index;
        dispatchGuiEvent(event);
    }

    Manager* m_manager = nullptr;
    // Declared before m_screen, which keeps a reference to it, so the log is destroyed after the
    // screen.
    std::vector<std::string> m_log;
    RecordingScreen m_screen{"mainmenu", m_log};
};

TEST_F(ManagerTest, AQueuedTransitionIsAttachedAtTheStartOfTheNextUpdate)
{
    std::vector<std::string> otherLog;
    RecordingScreen other("levelselect", otherLog);
    m_manager->addWindow(&other);
    // The action runs in each update; the flag limits it to one transition, so the pending count
    // can fall back to 0 in the second step.
    bool queued = false;
    m_screen.onUpdate = [&] {
        if (!queued) {
            queued = true;
            auto* show = new PZUI::Transition();
            show->setType(PZUI::Transition::kShowPlain);
            m_manager->queueTransition(show, &other);
        }
    };
    // Sampled from inside the tree's update. A check after step() could not tell whether the
    // transition was attached before or after the screens ran.
    std::vector<bool> seenByTree;
    other.onUpdate = [&] { seenByTree.push_back(other.getTransition() != nullptr); };

    step();
    EXPECT_EQ(m_manager->getPendingTransitionCount(), 1);
    EXPECT_EQ(other.getTransition(), nullptr);
    step();
    EXPECT_EQ(m_manager->getPendingTransitionCount(), 0);
    ASSERT_EQ(seenByTree.size(), 2u);
    EXPECT_FALSE(seenByTree[0]);
    EXPECT_TRUE(seenByTree[1]) << "attached before the window tree updates";

    m_manager->queueTransition(new PZUI::Transition(), nullptr);
    m_manager->queueTransition(nullptr, &other);
    EXPECT_EQ(m_manager->getPendingTransitionCount(), 0) << "a pair needs both halves";
    // This screen is a local that ends before the fixture deletes the manager, so the tree has to
    // let go of it here.
    m_manager->getRoot()->removeChild(&other);
}

// Requests made in an update are still there after it, and the next update drops them before the
// screens run. A screen that wants a colour or a cursor must therefore ask again in each update. A
// tooltip shown between two updates is hidden in the same way.
TEST_F(ManagerTest, EveryUpdateStartsWithTheFrameRequestsCleared)
{
    bool request = true;
    m_screen.onUpdate = [&] {
        if (request) {
            m_manager->setClearColour(0.0, 0.0, 1.0);
            m_manager->getMouseCursor()->setCursor(MouseCursor::kHand);
            m_manager->getMouseCursor()->setAlpha(0.5f);
        }
    };
    step();
    EXPECT_TRUE(m_manager->isClearColourRequested());
    EXPECT_EQ(m_manager->getMouseCursor()->getCursor(), MouseCursor::kHand);

    request = false;
    m_manager->getTooltip()->show(10, 10, "hint");
    step();
    EXPECT_FALSE(m_manager->isClearColourRequested());
    EXPECT_EQ(m_manager->getMouseCursor()->getCursor(), MouseCursor::kArrow);
    EXPECT_FLOAT_EQ(m_manager->getMouseCursor()->getAlpha(), 1.0f);
    EXPECT_FALSE(m_manager->getTooltip()->isVisible());
}

// Buttons 2 and 3 change the input state at dispatch, with no update in between. The left button's
// state changes in an update, so step() runs before it is checked.
TEST_F(ManagerTest, OtherButtonsAreOnlyRecorded)
{
    button(GuiEvent::kButtonDown, 2);
    button(GuiEvent::kButtonDown, 3);
    EXPECT_TRUE(PZUI::Input::getInstance()->isRightButtonDown());
    EXPECT_TRUE(PZUI::Input::getInstance()->isMiddleButtonDown());
    button(GuiEvent::kButtonUp, 2);
    button(GuiEvent::kButtonUp, 3);
    EXPECT_FALSE(PZUI::Input::getInstance()->isRightButtonDown());
    EXPECT_FALSE(PZUI::Input::getInstance()->isMiddleButtonDown());
    step();
    EXPECT_FALSE(PZUI::Input::getInstance()->isLeftButtonDown());
}

TEST_F(ManagerTest, KeysGoToFocusedScreensAndThenToTheGameHook)
{
    m_screen.setFocused(true);
    step();
    key(24);
    const std::vector<std::string> expected = {"mainmenu event 5 key 24", "game event 5"};
    EXPECT_EQ(m_log, expected);

    m_log.clear();
    m_screen.setFocused(false);
    step();
    key(24);
    EXPECT_EQ(m_log, std::vector<std::string>{"game event 5"}) << "an unfocused screen hears nothing";
}

TEST_F(ManagerTest, OneWhileTabIsHeldTogglesBothFrameRateLabels)
{
    m_screen.setFocused(true);
    step();
    PZUI::Label* updateLabel = m_manager->getUpdateFrameRateLabel();
    PZUI::Label* drawLabel = m_manager->getDrawFrameRateLabel();
    ASSERT_NE(updateLabel, nullptr);
    EXPECT_FALSE(updateLabel->isVisible());

    // The toggle asks KInput whether Tab is down; the key event itself does not carry it.
    key(52);
    EXPECT_FALSE(updateLabel->isVisible()) << "without Tab";
    KInput::setKeyDown(kKeyTab, true);
    key(52);
    EXPECT_TRUE(updateLabel->isVisible());
    EXPECT_TRUE(drawLabel->isVisible());
    step();
    // rfind from position 0 can match only at the start, so a result of 0 means that the text
    // begins with the prefix, whatever rate follows.
    EXPECT_EQ(updateLabel->getText().rfind("Update: ", 0), 0u) << updateLabel->getText();
    EXPECT_EQ(drawLabel->getText().rfind("Draw: ", 0), 0u) << drawLabel->getText();
    key(52);
    EXPECT_FALSE(updateLabel->isVisible());
    EXPECT_FALSE(drawLabel->isVisible());
    KInput::setKeyDown(kKeyTab, false);

    // Three presses, each heard by the screen and by the hook, make 3 x 2 = 6 entries.
    EXPECT_EQ(m_log.size(), 6u) << "every key still reaches the screen and the game hook";
}

TEST_F(ManagerTest, WhileTheConsoleIsOpenOnlyItAndTheGameHookHearEvents)
{
    m_screen.setFocused(true);
    step();
    PZUI::ConsolePrompt* console = m_manager->getConsolePrompt();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(m_manager->isConsoleOpen());

    m_manager->setConsoleOpen(true);
    EXPECT_TRUE(console->isOpen());
    GuiEvent typed;
    typed.type = GuiEvent::kCharacter;
    typed.character = 'a';
    dispatchGuiEvent(typed);
    key(24);
    EXPECT_EQ(console->getInput(), ">a");
    EXPECT_EQ(m_log, (std::vector<std::string>{"game event 4", "game event 5"}));

    m_manager->setConsoleOpen(false);
    m_log.clear();
    key(24);
    EXPECT_EQ(m_log, (std::vector<std::string>{"mainmenu event 5 key 24", "game event 5"}));
}

TEST_F(ManagerTest, NothingIsDispatchedOnceQuitting)
{
    m_screen.setFocused(true);
    step();
    m_manager->quit();
    key(7);
    button(GuiEvent::kButtonDown, 2);
    EXPECT_TRUE(m_log.empty());
    // Button 2 would show here without an update, so false means that the event was dropped before
    // it reached the input state.
    EXPECT_FALSE(PZUI::Input::getInstance()->isRightButtonDown());
}

TEST_F(ManagerTest, RelativeMouseModeHidesTheGuiCursorOnce)
{
    PZUI::Input* input = PZUI::Input::getInstance();
    MouseCursor* cursor = m_manager->getMouseCursor();
    input->setRelativeMouseMode(true);
    EXPECT_FALSE(cursor->isVisible());
    // Shown by hand, so that a second hide by the repeated call would be noticed. The hide() below
    // does the same for the way back.
    cursor->show();
    input->setRelativeMouseMode(true);
    EXPECT_TRUE(cursor->isVisible()) << "already relative: nothing happens";
    input->setRelativeMouseMode(false);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_FALSE(input->isRelativeMouseMode());
    cursor->hide();
    input->setRelativeMouseMode(false);
    EXPECT_FALSE(cursor->isVisible()) << "already absolute: nothing happens";
}

TEST_F(ManagerTest, FinishingStartupCachesTheNamedScreens)
{
    std::vector<std::string> otherLog;
    RecordingScreen game("gamewindow", otherLog);
    m_manager->addWindow(&game);
    // A screen can be found by name once it is in the tree, but this getter stays null until
    // finishStartup() looks the screen up. A known name without a screen, here the logo screens,
    // stays null after that too.
    EXPECT_EQ(m_manager->getGameWindow(), nullptr);
    EXPECT_EQ(m_manager->findWindow("gamewindow"), &game);
    EXPECT_EQ(m_manager->findWindow("GameWindow"), nullptr) << "names are case-sensitive";
    m_manager->finishStartup();
    EXPECT_EQ(m_manager->getGameWindow(), &game);
    EXPECT_EQ(m_manager->getLogoScreens(), nullptr);
    m_manager->getRoot()->removeChild(&game);
}

TEST(SafeAreaTest, MarginsKeepTenPixelsBeyondTheScaledInsets)
{
    struct Case {
        int inset;
        int scaled;
        int margin;
    };
    // A margin is 10 plus the scaled inset, and a negative inset adds nothing: 7 gives 17, while
    // -30 gives 10 and not -20. The scaled value keeps its sign.
    const Case cases[] = {{0, 0, 10}, {7, 7, 17}, {-30, -30, 10}};
    for (const Case& c : cases) {
        setSafeAreaInsets(c.inset, c.inset, c.inset, c.inset);
        EXPECT_EQ(getScaledSafeAreaLeft(), c.scaled);
        EXPECT_EQ(getSafeLeftMargin(), c.margin) << "inset " << c.inset;
        EXPECT_EQ(getSafeTopMargin(), c.margin);
        EXPECT_EQ(getSafeRightMargin(), c.margin);
        EXPECT_EQ(getSafeBottomMargin(), c.margin);
    }
    // The insets are global, and this test has no fixture to put them back.
    setSafeAreaInsets(0, 0, 0, 0);
}

} // namespace
