/*
 * Checks how windows turn anchors, margins, relative sizes, opacity and virtual coordinates into
 * final values. Most tests set properties on a small tree, run stepTree once and read the results,
 * because the layout is worked out during the tree update, parents before children. The conversion
 * functions and the clamping of alpha are tested directly, without an update. The last test uses
 * the Manager singleton's root, which spans the screen.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "pzui/Manager.h"
#include "pzui/Window.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Window;

class WindowLayoutTest : public GuiFixture {};

// One row of the layout table. Each flag covers both axes and decides whether its pair of numbers
// is in pixels or is a fraction of the parent. expectedRelativeX is the resulting x divided by the
// parent's width.
struct LayoutCase {
    std::string name;
    int parentWidth;
    int parentHeight;
    int horizontalAnchor;
    int verticalAnchor;
    bool relativePosition;
    double marginX; // pixels, or a fraction with relativePosition
    double marginY;
    bool relativeSize;
    double width; // pixels, or a fraction with relativeSize
    double height;
    int expectedX;
    int expectedY;
    int expectedWidth;
    int expectedHeight;
    double expectedRelativeX;
};

TEST_F(WindowLayoutTest, AnchorsMarginsAndSizesGiveThePixelRectangle)
{
    // In these rows 0 and 1 anchor left and right, 2 and 3 top and bottom, and 4 centres on either
    // axis. The right row gives 800 - 100 - 10 = 690, and 690 / 800 = 0.8625. The centre row gives
    // (801 - 100) / 2 = 350.5, which becomes 351, and (600 - 101) / 2 = 249.5, which becomes 250.
    const LayoutCase cases[] = {
        {"left top by pixels", 800, 600, 0, 2, false, 25, 40, false, 100, 50, 25, 40, 100, 50, 0.03125},
        {"right keeps the margin from the right edge", 800, 600, 1, 2, false, 10, 0, false, 100, 50,
         690, 0, 100, 50, 0.8625},
        {"bottom keeps the margin from the bottom edge", 800, 600, 0, 3, false, 0, 20, false, 100, 50,
         0, 530, 100, 50, 0.0},
        {"centre ignores the margin and rounds half up", 801, 600, 4, 4, false, 77, 77, false, 100, 101,
         351, 250, 100, 101, 351.0 / 801},
        {"relative margins follow the parent", 800, 600, 0, 2, true, 0.1, 0.25, false, 100, 50,
         80, 150, 100, 50, 0.1},
        {"relative size follows the parent", 800, 600, 1, 3, false, 0, 0, true, 0.5, 0.25,
         400, 450, 400, 150, 0.5},
        {"relative size rounds half up", 801, 600, 0, 2, false, 0, 0, true, 0.5, 0.5,
         0, 0, 401, 300, 0.0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window root;
        root.setSize(c.parentWidth, c.parentHeight);
        Window child;
        root.addChild(&child);
        child.setAnchors(c.horizontalAnchor, c.verticalAnchor);
        child.setRelativePositionFlags(c.relativePosition, c.relativePosition);
        child.setRelativeSizeFlags(c.relativeSize, c.relativeSize);
        if (c.relativePosition) {
            child.setRelativeMargins(c.marginX, c.marginY);
        } else {
            // The table keeps pixels and fractions in the same double fields. Pixel rows hold
            // whole numbers, so the cast loses nothing.
            child.setMargins(static_cast<int>(c.marginX), static_cast<int>(c.marginY));
        }
        if (c.relativeSize) {
            child.setRelativeSize(c.width, c.height);
        } else {
            child.setSize(static_cast<int>(c.width), static_cast<int>(c.height));
        }
        stepTree(root);
        EXPECT_EQ(child.getX(), c.expectedX);
        EXPECT_EQ(child.getY(), c.expectedY);
        EXPECT_EQ(child.getWidth(), c.expectedWidth);
        EXPECT_EQ(child.getHeight(), c.expectedHeight);
        EXPECT_DOUBLE_EQ(child.getRelativeX(), c.expectedRelativeX);
    }
}

TEST_F(WindowLayoutTest, ParentChangesReachChildrenInTheSameUpdate)
{
    Window root;
    root.setSize(800, 600);
    Window screen;
    root.addChild(&screen);
    place(screen, 100, 50, 400, 300);
    Window widget;
    screen.addChild(&widget);
    // The width of 0 is replaced in the update by half the parent's width, 0.5 * 400 = 200. The
    // height stays at 30 pixels, since its flag is off.
    place(widget, 10, 20, 0, 30);
    widget.setRelativeSizeFlags(true, false);
    widget.setRelativeWidth(0.5);

    stepTree(root);
    EXPECT_EQ(widget.getWidth(), 200);
    // Screen positions add up the ancestors: 100 + 10 = 110 and 50 + 20 = 70. The right and bottom
    // edges add the size: 110 + 200 = 310 and 70 + 30 = 100.
    EXPECT_EQ(widget.getScreenX(), 110);
    EXPECT_EQ(widget.getScreenY(), 70);
    EXPECT_EQ(widget.getScreenRight(), 310);
    EXPECT_EQ(widget.getScreenBottom(), 100);

    screen.setWidth(512);
    screen.setMargins(0, 0);
    // A single update is enough because screen is laid out before widget reads its size: 0.5 * 512
    // = 256.
    stepTree(root);
    EXPECT_EQ(widget.getWidth(), 256);
    EXPECT_EQ(widget.getScreenX(), 10);
}

TEST_F(WindowLayoutTest, AnExplicitPositionSurvivesOnlyWithoutAnAnchor)
{
    Window root;
    root.setSize(800, 600);
    Window anchored;
    Window free;
    root.addChild(&anchored);
    root.addChild(&free);
    anchored.setMargins(30, 0);
    // This value anchors to no edge on either axis, so the update leaves the position as it was
    // set.
    free.setAnchors(7, 7);

    anchored.setX(200);
    free.setX(200);
    free.setY(120);
    stepTree(root);
    // The anchor puts x back to the left margin of 30, and the 200 is lost.
    EXPECT_EQ(anchored.getX(), 30);
    EXPECT_EQ(free.getX(), 200);
    EXPECT_EQ(free.getY(), 120);
    // The fraction is still derived from the explicit position: 200 / 800.
    EXPECT_DOUBLE_EQ(free.getRelativeX(), 0.25);
}

// Setting one dimension is enough to end auto-sizing, whether in pixels or as a fraction.
TEST_F(WindowLayoutTest, ExplicitSizesEndAutoSizing)
{
    Window byPixels;
    Window byFraction;
    Window untouched;
    byPixels.setWidth(10);
    byFraction.setRelativeHeight(0.5);
    EXPECT_FALSE(byPixels.isAutoSize());
    EXPECT_FALSE(byFraction.isAutoSize());
    EXPECT_TRUE(untouched.isAutoSize());
}

TEST_F(WindowLayoutTest, ConversionsRoundHalfUpAndTreatAZeroSizeAsNothing)
{
    Window window;
    // The plain relative conversions use the parent's size, the "local" ones the window's own. The
    // parent's height of 0 is for the zero checks below.
    window.setParentSize(801, 0);
    window.setSize(0, 0);
    EXPECT_EQ(window.relXToPixels(0.5), 401);
    // Half rounds up, not away from zero: -400.5 becomes -400, as 400.5 became 401 above.
    EXPECT_EQ(window.relWidthToPixels(-0.5), -400);
    EXPECT_EQ(window.relYToPixels(0.5), 0);
    // A size of zero yields 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(window.pixelsToRelY(30), 0.0);
    EXPECT_DOUBLE_EQ(window.pixelsToLocalRelX(30), 0.0);

    window.setSize(200, 100);
    // 0.0025 * 200 = 0.5, which rounds up to 1.
    EXPECT_EQ(window.localRelXToPixels(0.0025), 1);
    EXPECT_DOUBLE_EQ(window.pixelsToLocalRelHeight(25), 0.25);
}

TEST_F(WindowLayoutTest, AlphaMultipliesDownTheTreeAndIsClamped)
{
    Window root;
    Window parent;
    Window child;
    root.addChild(&parent);
    parent.addChild(&child);
    parent.setAlpha(0.5);
    child.setAlpha(0.5);
    stepTree(root);
    EXPECT_DOUBLE_EQ(child.getEffectiveAlpha(), 0.25);

    // The setters clamp to 0..1 immediately, so no tree update is needed before reading.
    child.setAlpha(1.5);
    EXPECT_DOUBLE_EQ(child.getAlpha(), 1.0);
    child.setAlpha(-0.5);
    EXPECT_DOUBLE_EQ(child.getAlpha(), 0.0);
    child.setEffectiveAlpha(2.0);
    EXPECT_DOUBLE_EQ(child.getEffectiveAlpha(), 1.0);
}

TEST_F(WindowLayoutTest, AFreshVirtualSpaceIsTheScreenCentredOnTheWindow)
{
    Window root;
    root.setSize(kScreenWidth, kScreenHeight);
    Window view;
    root.addChild(&view);
    place(view, 100, 40, 200, 300);
    stepTree(root);

    // Zero is in the middle of the virtual range, which is as wide as the screen but is drawn
    // across the window's 200 by 300 pixels. Virtual 0 therefore falls on the window's centre: 100
    // + 200 / 2 = 200 and 40 + 300 / 2 = 190.
    EXPECT_DOUBLE_EQ(view.getVirtualLeft(), -kScreenWidth / 2);
    EXPECT_DOUBLE_EQ(view.getVirtualRight(), kScreenWidth / 2);
    EXPECT_DOUBLE_EQ(view.getVirtualTop(), -kScreenHeight / 2);
    EXPECT_DOUBLE_EQ(view.getVirtualBottom(), kScreenHeight / 2);
    EXPECT_DOUBLE_EQ(view.virtualToScreenX(0.0), 200.0);
    EXPECT_DOUBLE_EQ(view.virtualToScreenY(0.0), 190.0);
    EXPECT_EQ(view.virtualToPixelX(kScreenWidth / 2), 300);
    EXPECT_DOUBLE_EQ(view.virtualToPixelWidth(kScreenWidth), 200.0);

    // The inverse only shifts: a screen point one pixel right of the window's left edge.
    EXPECT_EQ(view.screenToVirtualX(101), -kScreenWidth / 2 + 1);
    // No scaling here either: 10 pixels down the window is 10 units below the virtual top.
    EXPECT_EQ(view.localToVirtualY(10), -kScreenHeight / 2 + 10);
    int virtualX = 0;
    int virtualY = 0;
    view.parentToVirtual(110, 40, virtualX, virtualY);
    EXPECT_EQ(virtualX, -kScreenWidth / 2 + 10);
    EXPECT_EQ(virtualY, -kScreenHeight / 2);

    // An empty virtual range has no scale, so any x in it would need a division by zero. The
    // result is the window's left edge, 100.
    view.setVirtualLeft(0.0);
    view.setVirtualRight(0.0);
    EXPECT_DOUBLE_EQ(view.virtualToScreenX(5.0), 100.0);
}

TEST_F(WindowLayoutTest, TheManagersRootSpansTheScreenInItsOwnPixels)
{
    Manager* manager = Manager::getInstance();
    step();
    Window* root = manager->getRoot();
    EXPECT_EQ(root->getWidth(), kScreenWidth);
    EXPECT_EQ(root->getHeight(), kScreenHeight);
    // In the root, virtual and screen coordinates are the same numbers, unlike in the fresh window
    // above.
    EXPECT_EQ(manager->screenToVirtualX(123), 123);
    EXPECT_EQ(manager->screenToVirtualY(45), 45);

    Window dialog;
    dialog.setSize(300, 100);
    dialog.centerOnScreenX();
    dialog.centerOnScreenY();
    // Centring works through the margins and needs neither a parent nor an update: (800 - 300) / 2
    // and (600 - 100) / 2 are both 250.
    EXPECT_EQ(dialog.getMarginX(), 250);
    EXPECT_EQ(dialog.getMarginY(), 250);
}

} // namespace
