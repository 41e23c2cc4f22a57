/*
 * Drives a check box through a simulated pointer and looks at three things: its checked flag, what
 * an outer listener hears, and the pixels it draws. In the input tests the pointer steps the
 * window tree through a callback, so the box is updated while a press is held. The drawing test
 * uses a fixture of its own, with a small sheet of coloured cells standing for the box and its
 * tick.
 */
#include "tests/pzui/WidgetDrawFixture.h"
#include "tests/pzui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pzui/CheckBox.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::CheckBox;
using widgettest::Pointer;
using widgettest::Recorder;
using Log = std::vector<std::string>;

// An outer listener that notes the checked flag it sees at each report.
class FlagWatcher : public Recorder {
public:
    // Calls the base first so the click still lands in the log. The downcast holds because these
    // tests attach the watcher to nothing but a CheckBox.
    void buttonClicked(PZUI::Window* sender) override
    {
        Recorder::buttonClicked(sender);
        seenChecked.push_back(static_cast<CheckBox*>(sender)->isToggled());
    }
    std::vector<bool> seenChecked;
};

class CheckBoxTest : public GuiFixture {
protected:
    CheckBoxTest() : pointer(root, [this] { stepTree(root); })
    {
        root.setSize(800, 600);
        root.addChild(&box);
        place(box, 100, 100, 10, 10);
        stepTree(root);
    }
    // The box is a member, not a heap object, so it leaves the root before either of them is
    // destroyed.
    ~CheckBoxTest() override { root.removeChild(&box); }
    void TearDown() override { ImageMaps::deleteInstance(); }

    void click()
    {
        pointer.moveTo(box.getX(), box.getY());
        pointer.press();
        pointer.release();
    }

    PZUI::Window root;
    CheckBox box{1};
    Pointer pointer;
};

TEST_F(CheckBoxTest, AClickFlipsTheFlagBeforeTheOuterListenerHearsOfIt)
{
    FlagWatcher watcher;
    box.setListener(&watcher);
    click();
    click();
    EXPECT_EQ(watcher.seenChecked, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher.withoutDrags(), (Log{"pressed", "clicked", "pressed", "clicked"}));
}

TEST_F(CheckBoxTest, WithoutAnOuterListenerTheFlagStillFlips)
{
    click();
    EXPECT_TRUE(box.isToggled());
}

TEST_F(CheckBoxTest, RepeatsArePassedOnButDragsAreNot)
{
    Recorder outer;
    box.setListener(&outer);
    pointer.moveTo(box.getX(), box.getY());
    pointer.press();
    // Holding for 40 is long enough for exactly two repeats, which makes four log entries with the
    // press and the click.
    pointer.hold(40);
    pointer.release();
    EXPECT_EQ(outer.count("held"), 2);
    EXPECT_EQ(outer.log.size(), 4u) << "pressed, two repeats, clicked; no drags";
}

TEST_F(CheckBoxTest, TheToggledOperationsReadAndWriteOnlyTheCheckedFlag)
{
    box.setToggled(true);
    EXPECT_TRUE(box.isToggled());
    EXPECT_EQ(box.getState(), PZUI::Button::kUp);
    box.disable();
    // The flag was set to true above, so a flip here would show as false.
    click();
    EXPECT_TRUE(box.isToggled()) << "a disabled check box does not flip";
}

TEST_F(CheckBoxTest, ItSizesItselfToBoxGapAndText)
{
    box.setText("Music");
    stepTree(root);
    Font* font = Fonts::getInstance()->getFont(3);
    // No image maps here: the box is 0 wide, so the width is the gap of 4 and the text.
    EXPECT_EQ(box.getWidth(), 4 + font->getTextWidth("Music"));
    EXPECT_EQ(box.getHeight(), font->getLineHeight());
    EXPECT_EQ(box.getFont(), font);
    // The constructor argument picks the font: 1 gives font 3 above, 0 gives font 2.
    EXPECT_EQ(CheckBox(0).getFont(), Fonts::getInstance()->getFont(2));
}

class CheckBoxDrawTest : public widgettest::WidgetDrawFixture {};

TEST_F(CheckBoxDrawTest, TheTickSitsOnTheBoxAndFadesWhenDisabled)
{
    using namespace widgettest;
    writeSheet({{"gui_checkbox_up", 12, 12, kBlue},
                {"gui_checkbox_over", 12, 12, kCyan},
                {"gui_checkbox_selected", 6, 6, kWhite}});
    CheckBox box(1);
    guitest::place(box, 20, 20, 10, 10);
    stepTree(box);
    // The update replaces the placed height of 10 with the 12 of the box cell, so the box covers
    // 20 to 31 and pixel 32 is outside.
    ASSERT_EQ(box.getHeight(), 12);
    box.draw();
    EXPECT_EQ(pixel(20, 20), kBlue);
    EXPECT_EQ(pixel(31, 31), kBlue);
    EXPECT_EQ(pixel(32, 25), kBlack);

    // The tick at (left + 2, box top - 2).
    box.setToggled(true);
    box.draw();
    // The 6 x 6 tick starts at (22, 18) and so covers x 22 to 27 and y 18 to 23; x 28 shows the
    // box again.
    EXPECT_EQ(pixel(22, 20), kWhite);
    EXPECT_EQ(pixel(27, 23), kWhite);
    EXPECT_EQ(pixel(28, 23), kBlue);
    EXPECT_EQ(pixel(22, 18), kWhite) << "the tick reaches above the box";

    clearScreen();
    box.disable();
    box.draw();
    EXPECT_EQ(pixel(30, 30), kCyan) << "a disabled box shows the over cell";
    // This pixel lies above the box, so the tick blends with black alone: half of 255 is about
    // 128.
    EXPECT_NEAR(redOf(pixel(22, 18)), 128, 1);
}

} // namespace
