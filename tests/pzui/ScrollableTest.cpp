/*
 * Drives a Scrollable with a simulated pointer and hand-made events, and checks its bars, scroll
 * limits and thumb positions in whole pixels. The area is a child of the fixture's root, so
 * pointer positions are root coordinates: the area's corner (50, 50) plus a local offset. Each
 * test first sets the content size, which also steps one frame, and then reads the scroll back
 * after each action. Held presses are counted in updates of 16 ms, so the expected scrolls depend
 * on that step.
 */
#include "tests/pzui/ScrollFixture.h"

#include <vector>

#include "pzui/GraphicButton.h"
#include "pzui/GuiEvent.h"

namespace {

using scrolltest::ScrollFixture;

// A 100 x 100 scroll area at (50, 50).
class ScrollableTest : public ScrollFixture {
protected:
    ScrollableTest()
    {
        m_root.addChild(&m_area);
        guitest::place(m_area, 50, 50, 100, 100);
    }
    // The area is a member of this class and is destroyed before the base's root, so it must leave
    // the root here or the root would keep a pointer to a dead child.
    ~ScrollableTest() override { m_root.removeChild(&m_area); }

    // Sets both sizes before the single frame, so the expectations see the layout for the pair and
    // not for one new and one old size.
    void setContent(int width, int height)
    {
        m_area.setContentWidth(width);
        m_area.setContentHeight(height);
        m_pointer.frame();
    }

    PZUI::Scrollable m_area;
};

TEST_F(ScrollableTest, BarsAppearOnlyForContentThatDoesNotFit)
{
    struct Case {
        int contentWidth;
        int contentHeight;
        bool vertical;
        bool horizontal;
        int viewWidth;
        int viewHeight;
    };
    // One bar can force the other. At 100 x 101 the vertical bar takes 16 of the width, and the 84
    // left no longer hold 100, so the horizontal bar appears too. At 101 x 95 the horizontal bar
    // leaves 84 of the height for 95. At 101 x 50 the 50 still fit in 84, so there is one bar.
    const Case cases[] = {
        {0, 0, false, false, 100, 100},
        {100, 100, false, false, 100, 100},
        {100, 101, true, true, 84, 84},
        {50, 101, true, false, 84, 100},
        {101, 95, true, true, 84, 84},
        {101, 50, false, true, 100, 84},
        {0, 500, true, false, 84, 100},
    };
    for (const Case& c : cases) {
        setContent(c.contentWidth, c.contentHeight);
        const std::string label =
            std::to_string(c.contentWidth) + " x " + std::to_string(c.contentHeight);
        EXPECT_EQ(m_area.isVerticalBarShown(), c.vertical) << label;
        EXPECT_EQ(m_area.isHorizontalBarShown(), c.horizontal) << label;
        EXPECT_EQ(m_area.getViewWidth(), c.viewWidth) << label;
        EXPECT_EQ(m_area.getViewHeight(), c.viewHeight) << label;
        EXPECT_EQ(m_area.getUpButton()->isVisible(), c.vertical) << label;
        EXPECT_EQ(m_area.getRightButton()->isVisible(), c.horizontal) << label;
    }
}

TEST_F(ScrollableTest, ScrollIsClampedToTheContent)
{
    // Width 0 needs no horizontal bar, so the view keeps its full height of 100 and the largest
    // scroll is 400 - 100 = 300.
    setContent(0, 400);
    struct Case {
        int wanted;
        int scroll;
    };
    for (const Case& c : {Case{-5, 0}, Case{120, 120}, Case{301, 300}, Case{100000, 300}}) {
        m_area.setScrollY(c.wanted);
        EXPECT_EQ(m_area.getScrollY(), c.scroll) << c.wanted;
    }
    setContent(0, 60);
    EXPECT_EQ(m_area.getScrollY(), 0) << "a shrunken content takes the scroll back";
    m_area.setScrollY(30);
    EXPECT_EQ(m_area.getScrollY(), 0);
}

TEST_F(ScrollableTest, WheelAndKeysScrollByTheirSteps)
{
    // Both bars show, so the limit is 400 - 84 = 316 each way. Starting at 150 leaves room for a
    // step of 80 in either direction without clamping.
    setContent(400, 400);
    struct Case {
        int type;
        int key;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {GuiEvent::kWheelDown, -1, 0, 80}, {GuiEvent::kWheelUp, -1, 0, -80},
        {11, -1, 80, 0},                   {10, -1, -80, 0},
        {GuiEvent::kKeyDown, 2, 0, 5},     {GuiEvent::kKeyDown, 1, 0, -5},
        {GuiEvent::kKeyDown, 0, 0, 0},
    };
    for (bool enabled : {true, false}) {
        m_area.setWheelScrolling(enabled);
        m_area.setKeyScrolling(enabled);
        for (const Case& c : cases) {
            // Reset for each case, so that steps do not add up from one case to the next.
            m_area.setScrollX(150);
            m_area.setScrollY(150);
            GuiEvent event;
            event.type = c.type;
            event.key = c.key;
            m_area.handleEvent(event);
            EXPECT_EQ(m_area.getScrollX(), 150 + (enabled ? c.dx : 0)) << "type " << c.type;
            EXPECT_EQ(m_area.getScrollY(), 150 + (enabled ? c.dy : 0)) << "type " << c.type;
        }
    }
}

TEST_F(ScrollableTest, ArrowClickScrollsAStepAndRepeatsWhileHeld)
{
    setContent(0, 1000);
    // The down arrow sits under the track at local (84, 84).
    m_pointer.moveTo(50 + 90, 50 + 90);
    m_pointer.press();
    EXPECT_EQ(m_area.getScrollY(), 10);
    m_pointer.release();
    EXPECT_EQ(m_area.getScrollY(), 10);

    m_pointer.press();
    // The second press has already made the scroll 20. 45 updates last 0.72 s, which ends before a
    // fourth repeat at about 0.75 s.
    m_pointer.hold(45);
    // Repeats once the press time passes 0.5 s, then whenever 0.07 s more have gone by: every
    // fifth 16 ms update, so at about 0.51, 0.59 and 0.67 s.
    EXPECT_EQ(m_area.getScrollY(), 20 + 3 * 10);
    m_pointer.release();

    m_pointer.moveTo(50 + 90, 50 + 8);
    m_pointer.press();
    m_pointer.release();
    EXPECT_EQ(m_area.getScrollY(), 40) << "the up arrow";
}

TEST_F(ScrollableTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    setContent(0, 1000);
    // Track 16..84 (68 pixels) for content 1000: the thumb is 7 pixels long.
    m_pointer.moveTo(50 + 90, 50 + 60);
    m_pointer.press();
    EXPECT_EQ(m_area.getScrollY(), 100) << "one page at the press";
    std::vector<int> scrolls;
    // Pages land at indexes 31, 38, 45, 52 and 59. At scroll 500 the thumb covers 50..57 and
    // misses y 60, so one more page follows; 80 updates run past index 66, where a page to 700
    // would show if paging did not stop.
    for (int i = 0; i < 80; ++i) {
        m_pointer.hold(1);
        scrolls.push_back(m_area.getScrollY());
    }
    // The 32nd hold is the first to see a press time over 0.5 s, then a page every 7 updates
    // (0.112 s) until the thumb (at 57..64 for scroll 600) covers y 60.
    EXPECT_EQ(scrolls[30], 100);
    EXPECT_EQ(scrolls[31], 200);
    EXPECT_EQ(scrolls[37], 200);
    EXPECT_EQ(scrolls[38], 300);
    EXPECT_EQ(scrolls[45], 400);
    EXPECT_EQ(scrolls.back(), 600);
    m_pointer.release();
    EXPECT_EQ(m_area.getVerticalThumbTop(), 57);
}

TEST_F(ScrollableTest, DraggedThumbFollowsThePointerAndSnapsBackWhenItStrays)
{
    setContent(0, 400);
    // Track 68 pixels for content 400: a pixel of thumb travel is 400/68 pixels of content.
    ASSERT_EQ(m_area.getVerticalThumbTop(), 16);
    // Local y 20 is inside the thumb, which is 68 * 100 / 400 = 17 pixels long and starts at 16.
    // Moving 34 pixels then gives 34 * 400 / 68 = 200.
    m_pointer.moveTo(50 + 90, 50 + 20);
    m_pointer.press();
    m_pointer.moveTo(50 + 90, 50 + 20 + 34);
    EXPECT_EQ(m_area.getScrollY(), 200);
    m_pointer.moveTo(50 + 90 + 160, 50 + 20 + 34);
    EXPECT_EQ(m_area.getScrollY(), 0) << "more than 150 pixels sideways";
    // The drag is still measured from the press and not from the snap back: 17 pixels below it
    // give 17 * 400 / 68 = 100.
    m_pointer.moveTo(50 + 90 + 140, 50 + 20 + 17);
    EXPECT_EQ(m_area.getScrollY(), 100) << "back within reach the drag resumes";
    m_pointer.release();
    m_pointer.moveTo(50 + 90, 50 + 90 - 20);
    EXPECT_EQ(m_area.getScrollY(), 100) << "released, a move does nothing";
}

} // namespace
