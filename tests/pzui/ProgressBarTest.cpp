/*
 * Checks the plain and the graphic progress bar: how the shown value moves towards its target, how
 * it becomes a fill width, and which pixels that width paints. setValue only sets the target and
 * stepping the bar moves the shown value, while setValueImmediate changes both at once. The
 * drawing cases therefore set the value immediately and step once before they draw.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include "pzui/GraphicProgressBar.h"
#include "pzui/ProgressBar.h"

namespace {

using PZUI::GraphicProgressBar;
using PZUI::ProgressBar;
using namespace widgettest;

class ProgressBarTest : public WidgetDrawFixture {};

TEST_F(ProgressBarTest, TheShownValueEasesToTheTargetWithoutOvershoot)
{
    struct Case {
        double from;
        double to;
    };
    for (const Case& c : {Case{0.0, 1.0}, Case{1.0, 0.0}, Case{0.25, 0.3}, Case{0.5, 0.5}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ProgressBar bar;
        bar.setValueImmediate(c.from);
        bar.setValue(c.to);
        double previous = c.from;
        // The cap of 200 steps ends the loop if the value never arrives. When start and target are
        // equal the body does not run at all.
        for (int i = 0; i < 200 && bar.getDisplayedValue() != c.to; ++i) {
            stepTree(bar);
            const double shown = bar.getDisplayedValue();
            // Always moving toward the target, never past it.
            EXPECT_LE(std::min(previous, c.to), shown);
            EXPECT_GE(std::max(previous, c.to), shown);
            // Each step must change the value, and the loop ends only on exact equality, so the
            // easing has to land on the target and not merely come near it.
            EXPECT_NE(previous, shown);
            previous = shown;
        }
        EXPECT_EQ(bar.getDisplayedValue(), c.to);
    }
}

TEST_F(ProgressBarTest, ValuesAreClampedAndTheFillFollowsTheShownValue)
{
    ProgressBar bar;
    bar.setSize(201, 10);
    bar.setValue(1.5);
    EXPECT_EQ(bar.getValue(), 1.0);
    // The target is clamped to 1 at once, but the shown value and the fill stay at 0 because no
    // step has run yet.
    EXPECT_EQ(bar.getDisplayedValue(), 0.0);
    EXPECT_EQ(bar.getFillWidth(), 0);
    bar.setValueImmediate(-0.5);
    EXPECT_EQ(bar.getValue(), 0.0);
    bar.setValueImmediate(0.5);
    EXPECT_EQ(bar.getFillWidth(), 101) << "201 x 0.5 rounds half up";

    GraphicProgressBar graphic("", "", "", "", "", "", 5, 2, 7);
    graphic.setSize(100, 10);
    // The first and last numbers are taken off the ends: 100 - 5 - 7 leaves 88, and half of that
    // is the fill of 44.
    EXPECT_EQ(graphic.getTrackWidth(), 88);
    graphic.setValueImmediate(0.5);
    EXPECT_EQ(graphic.getFillWidth(), 44);
}

TEST_F(ProgressBarTest, APlainBarIsABlackBoxWithAGreyFill)
{
    ProgressBar bar;
    guitest::place(bar, 10, 10, 100, 20);
    bar.setAlpha(0.2);
    bar.setValueImmediate(0.5);
    stepTree(bar);
    m_screen.clear(255, 255, 255);
    bar.draw();
    EXPECT_EQ(pixel(10, 10), kBlack) << "the bar ignores its alpha";
    EXPECT_NEAR(redOf(pixel(11, 20)), 128, 1);
    // The half fill is 50 pixels wide and starts one pixel in, so it covers columns 11 to 60 and
    // the box shows again at 61.
    EXPECT_NEAR(redOf(pixel(60, 20)), 128, 1);
    EXPECT_EQ(pixel(61, 20), kBlack);
    EXPECT_EQ(pixel(109, 29), kBlack);
    EXPECT_EQ(pixel(110, 20), kWhite);
}

TEST_F(ProgressBarTest, TheFillStripRunsOverTheTrackAndShortStripsCutTheirCaps)
{
    writeSheet({{"fill_left", 10, 6, kRed},
                {"fill_middle", 4, 6, kGreen},
                {"fill_right", 10, 6, kBlue},
                {"back_left", 2, 12, kWhite},
                {"back_middle", 2, 12, kYellow},
                {"back_right", 2, 12, kWhite}});
    // The track is 100 - 5 - 5 = 90 pixels wide and starts at 15, so half of it gives the 45-pixel
    // fill probed below.
    GraphicProgressBar bar("fill_left", "fill_middle", "fill_right", "back_left", "back_middle",
                           "back_right", 5, 2, 5);
    guitest::place(bar, 10, 10, 100, 12);
    bar.setValueImmediate(0.5);
    stepTree(bar);
    bar.draw();
    // Background across 10..109; the 45-pixel fill from 15: caps 15..24 and 50..59.
    EXPECT_EQ(pixel(10, 11), kWhite);
    EXPECT_EQ(pixel(14, 14), kYellow);
    EXPECT_EQ(pixel(15, 14), kRed);
    EXPECT_EQ(pixel(24, 14), kRed);
    EXPECT_EQ(pixel(25, 14), kGreen);
    EXPECT_EQ(pixel(49, 14), kGreen);
    EXPECT_EQ(pixel(50, 14), kBlue);
    EXPECT_EQ(pixel(59, 14), kBlue);
    EXPECT_EQ(pixel(60, 14), kYellow);
    EXPECT_EQ(pixel(109, 11), kWhite);

    // A 7-pixel fill: 4 columns of the left cap, then the last 3 of the right cap.
    clearScreen();
    // 7/90 of the 90-pixel track is 7 pixels, less than the 20 the two caps need together. The odd
    // pixel goes to the left cap, and the middle picture is not used.
    bar.setValueImmediate(7.0 / 90.0);
    bar.draw();
    EXPECT_EQ(pixel(15, 14), kRed);
    EXPECT_EQ(pixel(18, 14), kRed);
    EXPECT_EQ(pixel(19, 14), kBlue);
    EXPECT_EQ(pixel(21, 14), kBlue);
    EXPECT_EQ(pixel(22, 14), kYellow);
}

TEST_F(ProgressBarTest, AStripWithAMissingCellIsNotDrawn)
{
    writeSheet({{"fill_left", 10, 6, kRed}, {"fill_right", 10, 6, kBlue}});
    // One missing cell drops the whole strip, so even the two caps that do exist leave the screen
    // black.
    GraphicProgressBar bar("fill_left", "no_such_cell", "fill_right", "", "", "", 0, 0, 0);
    guitest::place(bar, 10, 10, 100, 12);
    bar.setValueImmediate(1.0);
    stepTree(bar);
    bar.draw();
    EXPECT_EQ(pixel(12, 12), kBlack);
    EXPECT_EQ(pixel(105, 12), kBlack);
}

} // namespace
