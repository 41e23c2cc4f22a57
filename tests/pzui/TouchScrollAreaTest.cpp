/*
 * Drives a scroll area with a simulated pointer, one update at a time, and checks how drags,
 * throws, snap points and direct scroll calls move its content. A press first belongs to the child
 * under it; once the pointer has gone past a threshold the area takes over, cancels the click and
 * follows the drag. After the release, later updates carry the motion on, by momentum, by a spring
 * at the edges or by a glide to a snap point. Tests therefore read the scroll position over a run
 * of updates as well as straight after a call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pzui/Button.h"
#include "pzui/Shapes.h"
#include "pzui/TouchScrollArea.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/WidgetTestSupport.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// A 200 x 100 area at (100, 100) over content 600 x 100 (three pages side by side), with a
// button on the content at (10, 10), 50 x 50.
class TouchScrollAreaTest : public guitest::GuiFixture {
protected:
    // m_root is declared before m_pointer, so it exists by the time the pointer and its update
    // callback refer to it.
    TouchScrollAreaTest() : m_pointer(m_root, [this] { stepTree(m_root); })
    {
        m_root.setSize(kScreenWidth, kScreenHeight);
        m_root.addChild(&m_area);
        guitest::place(m_area, 100, 100, 200, 100);
        m_area.setContentSize(600, 100);
        m_area.addChild(&m_button);
        guitest::place(m_button, 10, 10, 50, 50);
        m_button.setListener(&m_recorder);
        stepTree(m_root);
    }
    // The windows are members of the fixture, so each is detached from its parent, innermost
    // first, before any of them is destroyed.
    ~TouchScrollAreaTest() override
    {
        m_area.removeChild(&m_button);
        m_root.removeChild(&m_area);
    }

    // Points mark the middle of each page in content coordinates. Brought to the middle of the
    // 200-pixel view, 100, 300 and 500 become scroll positions 0, 200 and 400.
    void addPages()
    {
        m_area.addSnapPoint(100, 50);
        m_area.addSnapPoint(300, 50);
        m_area.addSnapPoint(500, 50);
    }

    // Scroll x after each of the next updates.
    std::vector<int> scrollsOver(int updates)
    {
        std::vector<int> scrolls;
        for (int i = 0; i < updates; ++i) {
            m_pointer.frame();
            scrolls.push_back(m_area.getScrollX());
        }
        return scrolls;
    }

    PZUI::Window m_root;
    PZUI::TouchScrollArea m_area;
    PZUI::Button m_button;
    widgettest::Recorder m_recorder;
    widgettest::Pointer m_pointer;
};

// The 20 pixels moved stay under the drag threshold, and x 140 is still on the button, which spans
// 110 to 160.
TEST_F(TouchScrollAreaTest, ShortDragStillClicksAChild)
{
    m_pointer.moveTo(120, 120);
    m_pointer.press();
    m_pointer.moveTo(140, 120);
    EXPECT_FALSE(m_area.isDragging());
    m_pointer.release();
    EXPECT_EQ(m_area.getScrollX(), 0);
    EXPECT_EQ(m_recorder.count("clicked"), 1);
}

// The threshold uses up 30 pixels: moving from 120 to 89 is 31, which leaves a scroll of 1, and
// going on to 49 adds 40.
TEST_F(TouchScrollAreaTest, LongDragScrollsWithoutJumpAndCancelsTheClick)
{
    m_pointer.moveTo(120, 120);
    m_pointer.press();
    m_pointer.moveTo(89, 120);
    EXPECT_TRUE(m_area.isDragging());
    EXPECT_EQ(m_area.getScrollX(), 1) << "the content starts from where the threshold was crossed";
    m_pointer.moveTo(49, 120);
    EXPECT_EQ(m_area.getScrollX(), 41);
    EXPECT_EQ(m_area.getChildOriginX(), 100 - 41);
    m_pointer.release();
    EXPECT_EQ(m_recorder.count("pressed"), 1);
    EXPECT_EQ(m_recorder.count("clicked"), 0);
    EXPECT_EQ(m_button.getState(), PZUI::Button::kUp);
}

// The scroll is half the difference between content and view: (100 - 200) / 2 = -50 across and (50
// - 100) / 2 = -25 down. The 100-pixel move would be ample for a drag if there were anything to
// scroll.
TEST_F(TouchScrollAreaTest, NarrowContentIsCentredAndCannotBeDragged)
{
    m_area.setContentSize(100, 50);
    m_pointer.frame();
    EXPECT_EQ(m_area.getScrollX(), -50);
    EXPECT_EQ(m_area.getScrollY(), -25);
    m_pointer.moveTo(200, 150);
    m_pointer.press();
    m_pointer.moveTo(100, 180);
    EXPECT_FALSE(m_area.isDragging());
    m_pointer.release();
    m_pointer.frame();
    EXPECT_EQ(m_area.getScrollX(), -50);
    EXPECT_EQ(m_area.getChildOriginX(), 150) << "the content's left sits 50 pixels in";
}

// Of the 70 pixels moved, 30 go to the threshold and the other 40 count half.
TEST_F(TouchScrollAreaTest, PullPastTheEdgeIsHalfSpeedAndSpringsBack)
{
    m_pointer.moveTo(200, 150);
    m_pointer.press();
    m_pointer.moveTo(270, 150);
    EXPECT_EQ(m_area.getScrollX(), -20) << "40 pixels past the edge move the content 20";
    m_pointer.release();
    const std::vector<int> scrolls = scrollsOver(120);
    EXPECT_LE(*std::max_element(scrolls.begin(), scrolls.end()), 0) << "no overshoot";
    // Rising order together with a maximum of 0 means the content returns to the edge without
    // swinging past it or back.
    EXPECT_TRUE(std::is_sorted(scrolls.begin(), scrolls.end()));
    EXPECT_EQ(scrolls.back(), 0);
}

// The pointer is still moving 40 pixels a step when released. The limit of 400 is the content
// width less the view, 600 - 200.
TEST_F(TouchScrollAreaTest, ReleasedDragKeepsMomentumUntilFrictionStopsIt)
{
    m_pointer.moveTo(280, 150);
    m_pointer.press();
    for (int x = 240; x >= 120; x -= 40) {
        m_pointer.moveTo(x, 150);
    }
    m_pointer.release();
    const int atRelease = m_area.getScrollX();
    const std::vector<int> scrolls = scrollsOver(60);
    EXPECT_GT(scrolls.back(), atRelease + 20);
    EXPECT_EQ(scrolls[40], scrolls.back()) << "friction has stopped it";
    EXPECT_LE(scrolls.back(), 400);
}

TEST_F(TouchScrollAreaTest, ThrowChoosesTheSnapPointItAimsAt)
{
    addPages();
    m_pointer.frame();
    ASSERT_EQ(m_area.getScrollX(), 0);

    // The same 105-pixel drag, once quick and once ending at rest.
    struct Case {
        int restingUpdates;
        int page;
    };
    for (const Case& c : {Case{0, 1}, Case{30, 0}}) {
        // The first case ends on page 1, so the second has to be put back to the same start.
        m_area.snapTo(0);
        m_pointer.moveTo(250, 150);
        m_pointer.press();
        for (int x : {215, 180, 145}) {
            m_pointer.moveTo(x, 150);
        }
        // Holding still before the release uses up the drag's speed. The 75 pixels scrolled beyond
        // the threshold are then nearer to 0 than to 200, so the area returns to page 0.
        m_pointer.hold(c.restingUpdates);
        m_pointer.release();
        scrollsOver(200);
        EXPECT_EQ(m_area.getSnapTarget(), c.page) << "resting " << c.restingUpdates;
        EXPECT_EQ(m_area.getScrollX(), c.page * 200);
    }
}

// snapTo moves the content within the call, while setCurrentSnapIndex only records a request that
// the following updates carry out.
TEST_F(TouchScrollAreaTest, SnapToJumpsWhileSetCurrentSnapIndexGlides)
{
    addPages();
    m_area.snapTo(1);
    EXPECT_EQ(m_area.getScrollX(), 200);
    m_area.snapTo(7);
    EXPECT_EQ(m_area.getSnapTarget(), 2) << "an index past the points is clamped";
    EXPECT_EQ(m_area.getScrollX(), 400);

    m_area.snapTo(0);
    m_area.setCurrentSnapIndex(2);
    EXPECT_EQ(m_area.getCurrentSnapIndex(), 2);
    const std::vector<int> scrolls = scrollsOver(120);
    // 400 pixels away the glide runs at its top speed of 2000 pixels a second.
    EXPECT_EQ(scrolls[0], 32);
    // Each update lasts 0.016 s, and 2000 * 0.016 = 32 pixels.
    EXPECT_EQ(scrolls[1], 64);
    EXPECT_EQ(scrolls.back(), 400);
    EXPECT_EQ(m_area.getCurrentSnapIndex(), -1) << "the request is cleared once reached";
    EXPECT_EQ(m_area.getSnapTarget(), 2);
    // Close to the point it slows to 10 pixels a second per pixel left, at least 30.
    const auto arrival = std::find(scrolls.begin(), scrolls.end(), 400);
    ASSERT_NE(arrival, scrolls.end());
    // At top speed throughout, 400 pixels would take 13 updates; needing more than 30 shows the
    // slowing down.
    EXPECT_GT(arrival - scrolls.begin(), 30);
}

TEST_F(TouchScrollAreaTest, ScrollToClampsToTheContent)
{
    m_area.scrollToX(1000);
    EXPECT_EQ(m_area.getScrollX(), 400);
    EXPECT_TRUE(m_area.isAtRightEnd());
    m_area.scrollToX(-30);
    EXPECT_EQ(m_area.getScrollX(), 0);
    m_pointer.frame();
    EXPECT_EQ(m_area.getScrollX(), 0) << "the target was set too, so nothing springs";
}

// An arrow's opacity is the distance left to scroll towards its side, divided by 200 and capped at
// 1. At scroll 300 the right arrow has 100 pixels left, so half of 255.
TEST_F(TouchScrollAreaTest, EdgeArrowsFadeInOverTheFirst200Pixels)
{
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    m_area.setEdgeArrows(true, 1.0f, 10.0f);
    // Inside each arrow: tips 10 pixels in from the edges, bases 5 pixels further in.
    const auto leftArrow = [&] { return screen.pixelAt(113, 150) & 0xFF; };
    // The right tip is at 290 and its base at 285, so x 287 falls inside; y 150 is the area's
    // middle.
    const auto rightArrow = [&] { return screen.pixelAt(287, 150) & 0xFF; };
    struct Case {
        int scroll;
        int left;
        int right;
    };
    for (const Case& c : {Case{0, 0, 255}, Case{100, 128, 255}, Case{300, 255, 128},
                          Case{400, 255, 0}}) {
        m_area.scrollToX(c.scroll);
        // On a black background the byte read back is the arrow's opacity alone, with nothing left
        // from the previous case.
        screen.clear(0, 0, 0);
        m_area.draw();
        EXPECT_NEAR(static_cast<int>(leftArrow()), c.left, 2) << "scroll " << c.scroll;
        EXPECT_NEAR(static_cast<int>(rightArrow()), c.right, 2) << "scroll " << c.scroll;
    }
    // Pictures go before the window that owns their textures.
    Shapes::deleteInstance();
}

} // namespace
