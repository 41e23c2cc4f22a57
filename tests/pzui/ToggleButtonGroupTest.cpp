/*
 * Drives a group of three toggle buttons with a simulated pointer and checks which one is
 * selected, what the listener hears and who deletes the buttons. A click that changes the
 * selection is reported, while selections made by adding buttons or by calling the group stay
 * silent, so an empty log is itself a result in several tests. The fixture connects root, group
 * and listener before it adds the buttons, and takes the group out of the root again at the end.
 */
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pzui/Button.h"
#include "pzui/ToggleButtonGroup.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Button;
using PZUI::ToggleButtonGroup;
using widgettest::Pointer;
using widgettest::Recorder;
using Log = std::vector<std::string>;

// Notes its own deletion, so a test can see that the group deleted it.
class TrackedButton : public Button {
public:
    explicit TrackedButton(int* deleted) : m_deleted(deleted) {}
    ~TrackedButton() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Three 50 x 30 buttons in a row, 10 pixels apart, in a group at (100, 100).
class ToggleButtonGroupTest : public GuiFixture {
protected:
    // pointer is the last member declared, so root already exists when it is passed on here.
    ToggleButtonGroupTest() : pointer(root, [this] { stepTree(root); })
    {
        root.setSize(800, 600);
        root.addChild(&group);
        place(group, 100, 100, 400, 100);
        group.setListener(&recorder);
        for (int i = 0; i < 3; ++i) {
            auto* button = new TrackedButton(&deleted);
            place(*button, i * 60, 0, 50, 30);
            // The group owns the button from here on, so the test must not delete it.
            group.addButton(button);
        }
        pointer.frame();
    }
    ~ToggleButtonGroupTest() override { root.removeChild(&group); }

    // Aims 10 pixels inside the button's corner: index 2 gives x 230, within that button's span of
    // 220 to 270.
    void click(int index)
    {
        pointer.moveTo(110 + index * 60, 110);
        pointer.press();
        pointer.release();
    }
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (int i = 0; i < group.getCount(); ++i) {
            out.push_back(group.getButton(i)->getState());
        }
        return out;
    }

    // Declared first and so destroyed last, because a button deleted along with the group still
    // writes to it.
    int deleted = 0;
    PZUI::Window root;
    ToggleButtonGroup group;
    Recorder recorder;
    Pointer pointer;
};

// The listener is in place before the first button goes in, so the empty log covers the adding
// too.
TEST_F(ToggleButtonGroupTest, TheFirstButtonAddedIsSelectedQuietly)
{
    EXPECT_EQ(group.getCount(), 3);
    EXPECT_EQ(group.getSelectedIndex(), 0);
    EXPECT_EQ(group.getSelectedButton(), group.getButton(0));
    EXPECT_EQ(states(), (std::vector<int>{Button::kDown, Button::kUp, Button::kUp}));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(group.getButton(-1), nullptr);
    EXPECT_EQ(group.getButton(3), nullptr);
}

TEST_F(ToggleButtonGroupTest, AClickSelectsTheClickedButtonAndReportsTheChange)
{
    click(2);
    EXPECT_EQ(group.getSelectedIndex(), 2);
    EXPECT_EQ(recorder.withoutDrags(), (Log{"selection 2"}));
    pointer.moveTo(700, 500);
    EXPECT_EQ(states(), (std::vector<int>{Button::kUp, Button::kUp, Button::kDown}))
        << "the selection shows down even with the pointer gone";

    click(2);
    EXPECT_EQ(recorder.withoutDrags(), (Log{"selection 2"})) << "clicking the selection again is no change";
    click(1);
    EXPECT_EQ(recorder.withoutDrags(), (Log{"selection 2", "selection 1"}));
}

TEST_F(ToggleButtonGroupTest, SelectingByIndexOrButtonIsQuietAndClamped)
{
    struct Case {
        int index;
        int expected;
    };
    for (const Case& c : {Case{7, 2}, Case{-4, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.index);
        group.select(c.index);
        EXPECT_EQ(group.getSelectedIndex(), c.expected);
    }
    group.selectButton(group.getButton(2));
    EXPECT_EQ(group.getSelectedIndex(), 2);
    Button stranger;
    // A button from outside the group leaves the selection where it was.
    group.selectButton(&stranger);
    EXPECT_EQ(group.getSelectedIndex(), 2);
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(ToggleButtonGroupTest, ClearDeletesTheButtons)
{
    group.clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(group.getCount(), 0);
    EXPECT_EQ(group.getSelectedIndex(), -1);
    EXPECT_EQ(group.getSelectedButton(), nullptr);
    EXPECT_TRUE(group.getChildren().empty());
    group.select(7);
    EXPECT_EQ(group.getSelectedIndex(), -1) << "nothing to select in an empty group";
    pointer.frame();
    EXPECT_TRUE(recorder.log.empty());
}

// The width comes from the third button, 120 + 50 = 170, and the height from the moved second one,
// 70 + 45 = 115.
TEST_F(ToggleButtonGroupTest, FitToButtonsReachesTheFurthestEdges)
{
    place(*group.getButton(1), 30, 70, 50, 45);
    group.fitToButtons();
    EXPECT_EQ(group.getWidth(), 170);
    EXPECT_EQ(group.getHeight(), 115);
}

} // namespace
