/*
 * Moves a slider by code and by a simulated pointer, and checks its value, its thumb's place and
 * what its listener hears. A value change takes effect at once, but its report and the thumb's new
 * place are checked after an update, so tests step a frame in between. Pointer positions are root
 * coordinates with the slider at (100, 100), and the value follows from the thumb's left edge as
 * (local left + 2) / 95.
 */
#include "tests/pzui/WidgetDrawFixture.h"
#include "tests/pzui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include "pzui/GraphicButton.h"
#include "pzui/Slider.h"

namespace {

using PZUI::Button;
using PZUI::Slider;
using namespace widgettest;

// A small slider at (100..200, 100..124) in a 320 x 240 root, with a 10 x 20 thumb: the thumb
// travels 95 pixels (100 - (-3) - 10 - (-2)), its left edge at local x = round(95 v) - 2.
class SliderTest : public WidgetDrawFixture {
protected:
    // The sheet is written before the slider is made, so its cells exist whenever the slider first
    // looks them up. The listener is attached before the first frame, so a report from that frame
    // would show in the log.
    void SetUp() override
    {
        WidgetDrawFixture::SetUp();
        writeSheet({{"gui_small_slider_button_up", 10, 20, kWhite},
                    {"gui_small_slider_button_down", 10, 20, kWhite},
                    {"gui_small_slider_button_over", 10, 20, kWhite},
                    {"gui_small_slider_left", 6, 8, kRed},
                    {"gui_small_slider_middle", 4, 8, kGreen},
                    {"gui_small_slider_right", 6, 8, kBlue}});
        slider = new Slider(0);
        root.setSize(320, 240);
        root.addChild(slider);
        slider->setMargins(100, 100);
        slider->setListener(&recorder);
        pointer = new Pointer(root, [this] { stepTree(root); });
        pointer->frame();
    }
    // The pointer works on the root and goes first. The slider is taken out of the root before it
    // is deleted, so the root never holds a deleted child.
    void TearDown() override
    {
        delete pointer;
        root.removeChild(slider);
        delete slider;
        WidgetDrawFixture::TearDown();
    }

    int thumbScreenX() const { return slider->getThumb()->getScreenLeft(); }

    PZUI::Window root;
    Slider* slider = nullptr;
    Recorder recorder;
    Pointer* pointer = nullptr;
};

TEST_F(SliderTest, AValueChangeIsReportedOnceOnTheNextUpdate)
{
    EXPECT_EQ(slider->getWidth(), 100);
    EXPECT_EQ(slider->getHeight(), 24);
    EXPECT_EQ(slider->getTravel(), 95);
    EXPECT_TRUE(recorder.log.empty()) << "a new slider reports nothing";

    // A new slider stands at 0.5, so this is a repeat of the same value.
    slider->setValue(0.5);
    pointer->frame();
    EXPECT_TRUE(recorder.log.empty()) << "setting the value it has is no change";

    // Values are clamped to 0..1 when set: 2.0 reads back as 1.0 at once. The two frames that
    // follow must give a single report.
    slider->setValue(2.0);
    EXPECT_EQ(slider->getValue(), 1.0);
    EXPECT_TRUE(recorder.log.empty()) << "the report waits for the update";
    pointer->frame();
    pointer->frame();
    EXPECT_EQ(recorder.count("value"), 1);

    slider->setValue(-3.0);
    pointer->frame();
    EXPECT_EQ(slider->getValue(), 0.0);
    EXPECT_EQ(recorder.count("value"), 2);
}

TEST_F(SliderTest, TheThumbSitsAtTheValueCentredVertically)
{
    struct Case {
        double value;
        int expectedThumbX;
    };
    // round(95 * 0.5) - 2 = 46 puts the middle thumb at x 146, and the ends are at local -2 and
    // 93. Vertically a thumb of 20 in a height of 24 leaves 2 pixels above it.
    for (const Case& c : {Case{0.0, 98}, Case{0.5, 146}, Case{1.0, 193}}) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        pointer->frame();
        pointer->frame();
        EXPECT_EQ(thumbScreenX(), c.expectedThumbX);
        EXPECT_EQ(slider->getThumb()->getScreenTop(), 102);
    }
}

TEST_F(SliderTest, DraggingTheThumbFollowsThePointerWithinTheEnds)
{
    // Grab the thumb (146..156) four pixels in from its left edge.
    pointer->moveTo(150, 110);
    pointer->press();
    EXPECT_EQ(slider->getThumb()->getState(), Button::kDown);

    // The grip of four pixels is kept: pointer 169 puts the thumb's left edge at 165, local 65, so
    // the value is (65 + 2) / 95.
    pointer->moveTo(169, 110);
    EXPECT_DOUBLE_EQ(slider->getValue(), 67.0 / 95.0);
    pointer->frame();
    EXPECT_EQ(thumbScreenX(), 165) << "the thumb moved with the pointer";
    EXPECT_EQ(recorder.count("value"), 1);

    // Far past either end gives 0 or 1, never beyond; far off the track still drags.
    pointer->moveTo(900, 300);
    EXPECT_EQ(slider->getValue(), 1.0);
    pointer->moveTo(-400, 150);
    EXPECT_EQ(slider->getValue(), 0.0);
    pointer->release();
    EXPECT_EQ(slider->getThumb()->getState(), Button::kUp);
}

TEST_F(SliderTest, StrayingFarAboveOrBelowReturnsTheValueAtThePress)
{
    for (int strayY : {100 - 1001, 100 + 1001}) {
        SCOPED_TRACE(strayY);
        // Each round starts again from 0.5 with a frame, so that the thumb is back at 146..156 and
        // the press at 150 grabs it.
        slider->setValue(0.5);
        pointer->frame();
        pointer->moveTo(150, 110);
        pointer->press();
        pointer->moveTo(180, 110);
        EXPECT_GT(slider->getValue(), 0.5);
        // The distance counts from the slider's top at y 100. Both strays are 1001 away, one more
        // than allowed. The value returned is worked out from the thumb's whole-pixel place, (46 +
        // 2) / 95, and so differs slightly from the 0.5 that was set.
        pointer->moveTo(180, strayY);
        EXPECT_DOUBLE_EQ(slider->getValue(), 48.0 / 95.0) << "the thumb's own place at the press";
        pointer->moveTo(180, 100 + 1000);
        EXPECT_GT(slider->getValue(), 0.5) << "within 1000 pixels the drag resumes";
        pointer->release();
    }
}

TEST_F(SliderTest, APressOnTheTrackJumpsTheThumbsCentreToThePointer)
{
    // At 0 the thumb covers x 98..108, so the press at 180 hits the bare track.
    slider->setValue(0.0);
    pointer->frame();
    pointer->moveTo(180, 112);
    pointer->press();
    pointer->hold(1);
    // Local x 80: thumb left 75, value (75 + 2) / 95.
    EXPECT_DOUBLE_EQ(slider->getValue(), 77.0 / 95.0);
    // The jump goes on as a drag with the thumb's centre under the pointer: local 20 puts the left
    // edge at 15, and (15 + 2) / 95 is the value.
    pointer->moveTo(120, 112);
    EXPECT_DOUBLE_EQ(slider->getValue(), 17.0 / 95.0);
    pointer->release();
}

TEST_F(SliderTest, ADisabledSliderIgnoresTheMouseAndShowsADisabledThumb)
{
    slider->disable();
    pointer->frame();
    EXPECT_EQ(slider->getThumb()->getState(), Button::kDisabled);
    // 180 is on the track and 150 on the thumb, so both ways of changing the value are tried.
    for (int x : {180, 150}) {
        SCOPED_TRACE(x);
        pointer->moveTo(x, 112);
        pointer->press();
        pointer->moveTo(x + 30, 112);
        pointer->release();
        EXPECT_EQ(slider->getValue(), 0.5);
    }
    slider->enable();
    pointer->frame();
    EXPECT_EQ(slider->getThumb()->getState(), Button::kUp);
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(SliderTest, TheTrackIsDrawnAtHalfAlphaWhenDisabled)
{
    pointer->frame();
    slider->draw();
    // The track cells are 8 high, centred on y = 112 by the right cell: 108..115.
    EXPECT_EQ(pixel(100, 110), kRed);
    EXPECT_EQ(pixel(110, 110), kGreen);
    EXPECT_EQ(pixel(199, 110), kBlue);
    EXPECT_EQ(pixel(150, 102), kWhite) << "the thumb on top";

    // Without the clear, half-transparent red would blend over the opaque red of the first drawing
    // and still read 255. On the cleared screen it reads about 128.
    clearScreen();
    slider->disable();
    pointer->frame();
    slider->draw();
    EXPECT_NEAR(redOf(pixel(100, 110)), 128, 1);
    EXPECT_NEAR(greenOf(pixel(110, 110)), 128, 1);
}

} // namespace
