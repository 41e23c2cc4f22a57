/*
 * Drives a Button inside a small window tree with simulated mouse input and checks its look, its
 * reports to the listener and the mouse cursor. Pointer sends the events to the root window and
 * steps the tree, the button changes state, and a Recorder logs what the listener hears.
 * Coordinates given to the pointer are the root's, while the button sits inside an offset panel.
 * Holding and dragging depend on the number of updates run, so the tests count those exactly.
 */
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pzui/Button.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Button;
using widgettest::Pointer;
using widgettest::Recorder;
using Log = std::vector<std::string>;

// Counts the look changes that go through setState.
class CountingButton : public Button {
public:
    void onStateChanged() override { ++changes; }
    int changes = 0;
};

// A button at (100..200, 100..140) inside a panel at (50, 50), in an 800 x 600 root.
class ButtonTest : public GuiFixture {
protected:
    // The callback lets the pointer step this fixture's tree. It is declared after the windows, so
    // it is built last and destroyed first.
    ButtonTest() : pointer(root, [this] { stepTree(root); })
    {
        root.setSize(800, 600);
        root.addChild(&panel);
        place(panel, 50, 50, 400, 300);
        panel.addChild(&button);
        place(button, 50, 50, 100, 40);
        button.setListener(&recorder);
        stepTree(root);
    }
    ~ButtonTest() override
    {
        // Members are destroyed in reverse order, so the button would go while the panel still
        // listed it. Taking the tree apart first, from the inside out, avoids that.
        panel.removeChild(&button);
        root.removeChild(&panel);
    }

    PZUI::Window root;
    PZUI::Window panel;
    CountingButton button;
    Recorder recorder;
    Pointer pointer;
};

// One row of the table: arrange sets up the button before any input, act plays the mouse, and the
// rest is the state expected when act returns. Drag reports are not part of expectedReports.
struct StateCase {
    std::string name;
    std::function<void(Button&)> arrange;
    std::function<void(Pointer&)> act;
    int expectedState;
    Log expectedReports;
    bool expectedToggled = false;
};

TEST_F(ButtonTest, MouseEventsDriveTheLookAndTheReports)
{
    const auto none = [](Button&) {};
    const auto toggle = [](Button& b) { b.setToggleMode(true); };
    const StateCase cases[] = {
        {"hovering shows over", none, [](Pointer& p) { p.moveTo(120, 120); }, Button::kOver, {}},
        {"leaving again shows up", none,
         [](Pointer& p) { p.moveTo(120, 120); p.moveTo(500, 500); }, Button::kUp, {}},
        {"a press shows down and is reported", none,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); }, Button::kDown, {"pressed"}},
        {"a click leaves it over", none,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.release(); }, Button::kOver,
         {"pressed", "clicked"}},
        {"pressing, leaving and releasing outside is no click", none,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); p.release(); },
         Button::kUp, {"pressed"}},
        {"a pressed button that the pointer leaves shows over", none,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); }, Button::kOver,
         {"pressed"}},
        {"coming back while pressed shows down again", none,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); p.moveTo(130, 120); },
         Button::kDown, {"pressed"}},
        {"keep pressed on leave shows down until the release",
         [](Button& b) { b.setKeepPressedOnLeave(true); },
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); }, Button::kDown,
         {"pressed"}},
        {"keep pressed on leave still ends up on release outside",
         [](Button& b) { b.setKeepPressedOnLeave(true); },
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); p.release(); },
         Button::kUp, {"pressed"}},
        {"entering with a button held elsewhere changes nothing", none,
         [](Pointer& p) { p.moveTo(500, 500); p.press(); p.moveTo(120, 120); }, Button::kUp, {}},
        {"releasing over it after a press elsewhere shows over", none,
         [](Pointer& p) { p.moveTo(500, 500); p.press(); p.moveTo(120, 120); p.release(); },
         Button::kOver, {}},
        {"a disabled button keeps its look and reports nothing",
         [](Button& b) { b.disable(); },
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.hold(40); p.release(); p.moveTo(500, 500); },
         Button::kDisabled, {}},
        {"in toggle mode a click leaves it down and toggled", toggle,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.release(); }, Button::kDown,
         {"pressed", "clicked"}, true},
        {"in toggle mode a second click returns it to up", toggle,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.release(); p.press(); p.release(); },
         Button::kUp, {"pressed", "clicked", "pressed", "clicked"}, false},
        {"hovering a toggled button shows down, not over", toggle,
         [](Pointer& p) {
             // After the click has set the toggle, leaving and returning shows that hovering
             // follows the toggle and does not bring up the over look.
             p.moveTo(120, 120); p.press(); p.release(); p.moveTo(500, 500); p.moveTo(120, 120);
         },
         Button::kDown, {"pressed", "clicked"}, true},
        {"hovering an untoggled toggle button shows up", toggle,
         [](Pointer& p) { p.moveTo(120, 120); }, Button::kUp, {}},
        {"in toggle mode a release outside keeps the flag", toggle,
         [](Pointer& p) { p.moveTo(120, 120); p.press(); p.moveTo(500, 500); p.release(); },
         Button::kUp, {"pressed"}, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountingButton fresh;
        // Each case gets a new button so that no state carries over. It takes the same place as
        // the fixture's button, which therefore has to leave the panel.
        panel.removeChild(&button);
        panel.addChild(&fresh);
        place(fresh, 50, 50, 100, 40);
        Recorder heard;
        fresh.setListener(&heard);
        c.arrange(fresh);
        // The pointer is new as well; otherwise a position or pressed button from the previous
        // case could affect this one.
        Pointer p(root, [this] { stepTree(root); });
        p.frame();
        c.act(p);
        EXPECT_EQ(fresh.getState(), c.expectedState);
        // Moving with the button held also reports drags, which have their own test below.
        EXPECT_EQ(heard.withoutDrags(), c.expectedReports);
        EXPECT_EQ(fresh.isToggled(), c.expectedToggled);
        // Some cases end with the mouse button held. It is released after the checks, so the
        // result is not changed, and while the button is still in the tree to receive it.
        if (p.isDown()) {
            p.release();
        }
        // The button is local to the loop body and must leave the panel before it is destroyed.
        panel.removeChild(&fresh);
        panel.addChild(&button);
    }
}

TEST_F(ButtonTest, HoldingOverTheButtonRepeats)
{
    // A press, then updates held still over the button: the first repeat once the press has
    // lasted past 0.5 s (the 32nd update after the press, 0.512 s), then one every 5 updates
    // (0.08 s, the first 16 ms step past 0.07 s).
    struct Case {
        int heldUpdates;
        int expectedRepeats;
    };
    // Repeats fall on updates 32, 37, 42, 47, 52, 57 and 62, which makes 7 for the last case. The
    // pairs 31/32 and 36/37 lie on either side of a repeat.
    const Case cases[] = {{31, 0}, {32, 1}, {36, 1}, {37, 2}, {62, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldUpdates);
        recorder.log.clear();
        pointer.moveTo(120, 120);
        pointer.press();
        pointer.hold(c.heldUpdates);
        EXPECT_EQ(recorder.count("held"), c.expectedRepeats);
        // Ends the hold, so that the next case starts its half second from a new press.
        pointer.release();
    }
}

TEST_F(ButtonTest, HoldingOutsideTheButtonNeverRepeats)
{
    // Keeping the pressed look after the pointer leaves must not keep the repeats going, so both
    // settings are tried.
    for (bool keepPressed : {false, true}) {
        SCOPED_TRACE(keepPressed);
        button.setKeepPressedOnLeave(keepPressed);
        recorder.log.clear();
        pointer.moveTo(120, 120);
        pointer.press();
        pointer.moveTo(300, 300);
        // 60 updates are 0.96 s, well past the 0.5 s after which a hold over the button starts to
        // repeat.
        pointer.hold(60);
        EXPECT_EQ(recorder.count("held"), 0);
        pointer.release();
    }
}

TEST_F(ButtonTest, DragsAreReportedInTheParentsCoordinatesEveryUpdate)
{
    pointer.moveTo(120, 120);
    pointer.press();
    pointer.moveTo(130, 125);
    // These two updates report the drag again although the pointer stands still; together with the
    // move before them that makes three equal entries.
    pointer.hold(2);
    // Far outside both the button and the panel, but the button that was pressed still gets the
    // drag: 600 - 50 = 550 and 500 - 50 = 450.
    pointer.moveTo(600, 500);
    // The panel sits at (50, 50): screen (130, 125) is (80, 75) in the button's parent.
    EXPECT_EQ(recorder.log, (Log{"pressed", "dragged 80,75", "dragged 80,75", "dragged 80,75",
                                 "dragged 550,450"}));
}

TEST_F(ButtonTest, OperationsOnTheState)
{
    pointer.moveTo(120, 120);
    ASSERT_EQ(button.getState(), Button::kOver);
    // Hovering has already counted as a change, so the checks below compare with this number and
    // not with 0.
    const int changes = button.changes;

    // If this acted on an enabled button, the look would fall back from over to up.
    button.setDisabled(false);
    EXPECT_EQ(button.getState(), Button::kOver) << "only a disabled button is re-enabled";
    button.setState(Button::kOver);
    EXPECT_EQ(button.changes, changes) << "an unchanged state is not a change";

    button.setDisabled(true);
    EXPECT_FALSE(button.isEnabled());
    button.setDisabled(false);
    // Enabling gives up, not the over look from before, even though the pointer has not moved
    // away. Disabling and enabling count as one change each.
    EXPECT_EQ(button.getState(), Button::kUp);
    EXPECT_EQ(button.changes, changes + 2);

    // The look becomes down without a call to onStateChanged, so a subclass that relies on that
    // hook does not hear of it.
    button.setToggled(true);
    EXPECT_TRUE(button.isToggled());
    EXPECT_EQ(button.getState(), Button::kDown);
    EXPECT_EQ(button.changes, changes + 2) << "setToggled writes the look directly";
}

TEST_F(ButtonTest, AListenerThatDisablesTheButtonOnClickKeepsItDisabled)
{
    class Disabler : public PZUI::Listener {
    public:
        // The cast holds because this listener is attached to a Button only.
        void buttonClicked(PZUI::Window* sender) override { static_cast<Button*>(sender)->disable(); }
    } disabler;
    button.setListener(&disabler);
    pointer.moveTo(120, 120);
    pointer.press();
    // The listener runs in the middle of the release. If the button set its over look after
    // reporting the click, it would overwrite the disabled state.
    pointer.release();
    EXPECT_EQ(button.getState(), Button::kDisabled);
}

TEST_F(ButtonTest, ThePointerOverAnEnabledButtonIsTheHand)
{
    MouseCursor* cursor = Manager::getInstance()->getMouseCursor();
    ASSERT_NE(cursor, nullptr);
    // The cursor belongs to the shared Manager, so it is set to a known shape first; the hand can
    // then only come from the move below.
    cursor->setCursor(MouseCursor::kArrow);
    root.mouseMove(120, 120, 0, true);
    EXPECT_EQ(cursor->getCursor(), MouseCursor::kHand);

    cursor->setCursor(MouseCursor::kArrow);
    button.disable();
    // One pixel further, so the pointer really moves while staying over the button. The arrow
    // remains because a disabled button does not ask for the hand.
    root.mouseMove(121, 120, 0, true);
    EXPECT_EQ(cursor->getCursor(), MouseCursor::kArrow);
}

} // namespace
