/*
 * Tests text buttons through their getters and through drawn pixels: what the style fixes, how the
 * skin is put together from sheet cells, and how the state moves or dims skin and caption. The
 * drawing tests place and step a button, draw it on a black screen and compare pixels. The skin
 * tests first write a sheet of plainly coloured cells, so a pixel's colour tells which cell it
 * came from.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "pzui/Fonts.h"
#include "pzui/TextButton.h"
#include "tests/pzui/RealFont.h"

namespace {

using PZUI::Button;
using PZUI::TextButton;
using namespace widgettest;

class TextButtonTest : public WidgetDrawFixture {};

TEST_F(TextButtonTest, TheHeightIsFixedByTheStyle)
{
    struct Case {
        int style;
        int expectedHeight;
    };
    for (const Case& c : {Case{0, 84}, Case{1, 36}}) {
        SCOPED_TRACE(c.style);
        TextButton button(c.style);
        EXPECT_EQ(button.getHeight(), c.expectedHeight);
        for (int height : {0, 20, 500}) {
            button.setHeight(height);
            EXPECT_EQ(button.getHeight(), c.expectedHeight);
        }
        button.setSize(200, 10);
        EXPECT_EQ(button.getWidth(), 200);
        EXPECT_EQ(button.getHeight(), c.expectedHeight);
    }
    // Style 5 is neither of the two above, so its height is only compared with itself, not with a
    // set figure.
    TextButton other(5);
    const int before = other.getHeight();
    other.setHeight(50);
    EXPECT_EQ(other.getHeight(), before) << "another style ignores the setter too";
}

TEST_F(TextButtonTest, StylesPickTheirFontAndColours)
{
    TextButton large(0);
    TextButton small(1);
    EXPECT_EQ(large.getFont(), Fonts::getInstance()->getFont(9));
    EXPECT_EQ(small.getFont(), Fonts::getInstance()->getFont(8));
    // The channels come in the order red, green, blue, alpha, so index 3 below is the alpha of a
    // disabled button.
    EXPECT_DOUBLE_EQ(large.getStateColour(Button::kDown)[0], 0.8);
    EXPECT_DOUBLE_EQ(small.getStateColour(Button::kDown)[0], 1.0);
    EXPECT_DOUBLE_EQ(small.getStateColour(Button::kDisabled)[3], 0.7);
    // This changes the pressed colour and leaves the up colour alone: green becomes 0.6 for kDown
    // and stays 1.0 for kUp.
    small.setCaptionColours(0.5, 0.6, 0.7, 0.9);
    EXPECT_DOUBLE_EQ(small.getStateColour(Button::kDown)[1], 0.6);
    EXPECT_DOUBLE_EQ(small.getStateColour(Button::kUp)[1], 1.0);
    small.setText("Play");
    EXPECT_EQ(small.getText(), "Play");
}

TEST_F(TextButtonTest, TheSkinIsCapsAroundATiledCentreCutAtTheRightCap)
{
    // The three up cells differ in width as well as colour, so swapped caps would also move the
    // edges checked below.
    writeSheet({{"gui_small_button_up_left", 4, 36, kRed},
                {"gui_small_button_up_fill", 6, 36, kGreen},
                {"gui_small_button_up_right", 5, 36, kBlue},
                {"gui_small_button_over_left", 4, 36, kWhite},
                {"gui_small_button_over_fill", 6, 36, kWhite},
                {"gui_small_button_over_right", 5, 36, kWhite}});
    TextButton button(1);
    // The button covers columns 10 to 49. The caps leave 31 columns between them: five whole tiles
    // of 6 fill 14 to 43, and a sixth is cut down to column 44 alone.
    guitest::place(button, 10, 20, 40, 1);
    stepTree(button);
    button.draw();
    // Left cap 10..13, centre tiles from 14 cut at 45, right cap 45..49.
    EXPECT_EQ(pixel(9, 30), kBlack);
    EXPECT_EQ(pixel(10, 30), kRed);
    EXPECT_EQ(pixel(13, 30), kRed);
    EXPECT_EQ(pixel(14, 30), kGreen);
    EXPECT_EQ(pixel(44, 30), kGreen);
    EXPECT_EQ(pixel(45, 30), kBlue);
    EXPECT_EQ(pixel(49, 30), kBlue);
    EXPECT_EQ(pixel(50, 30), kBlack);
    // The style's 36 rows run from 20 to 55, although the button was placed with a height of 1.
    EXPECT_EQ(pixel(30, 55), kGreen);
    EXPECT_EQ(pixel(30, 56), kBlack);

    clearScreen();
    button.setState(Button::kOver);
    button.draw();
    EXPECT_EQ(pixel(30, 30), kWhite);

    // Disabled shows the up cells at alpha 0.7.
    clearScreen();
    button.disable();
    button.draw();
    EXPECT_NEAR(greenOf(pixel(30, 30)), 0.7 * 255, 2);
}

TEST_F(TextButtonTest, ALargeButtonDarkensItsSkinWhilePressed)
{
    // No separate cells for the pressed state are written, so the darker look has to come from
    // tinting these. White at 0.8 gives 204, in the centre and in the left cap alike.
    writeSheet({{"gui_button_left", 4, 84, kWhite},
                {"gui_button_fill", 4, 84, kWhite},
                {"gui_button_right", 4, 84, kWhite}});
    TextButton button(0);
    guitest::place(button, 10, 10, 40, 1);
    stepTree(button);
    button.setState(Button::kDown);
    button.draw();
    EXPECT_NEAR(redOf(pixel(30, 40)), 0.8 * 255, 2);
    EXPECT_NEAR(redOf(pixel(11, 40)), 0.8 * 255, 2);

    clearScreen();
    button.setAlpha(0.5);
    button.setState(Button::kUp);
    stepTree(button);
    button.draw();
    EXPECT_NEAR(redOf(pixel(30, 40)), 0.5 * 255, 2) << "the window's alpha multiplies the skin";
}

TEST_F(TextButtonTest, TheCaptionMovesAndFadesWithTheState)
{
    // White caption ink on the black screen; no skin cells exist, so only the caption draws.
    struct Ink {
        // 1000 lies outside the 320 x 240 screen, so the first inked pixel replaces it, and it
        // remains if nothing bright enough is drawn.
        int left = 1000;
        int top = 1000;
        int peak = 0;
    };
    const auto inkOf = [this](TextButton& button) {
        clearScreen();
        button.draw();
        Ink ink;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int red = redOf(pixel(x, y));
                ink.peak = std::max(ink.peak, red);
                // The level of 32 applies after dimming: an edge pixel of 60 drawn at half
                // brightness is 30 and no longer counts. The caption therefore needs strong outer
                // strokes for its edges to compare equal between states.
                if (red > 0x20) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                }
            }
        }
        return ink;
    };
    struct Case {
        int style;
        int state;
        int dx;
        int dy;
        double brightness;
    };
    const Case cases[] = {
        {TextButton::kSmall, Button::kDown, 1, 1, 1.0},
        {TextButton::kSmall, Button::kDisabled, 0, 0, 0.5},
        {TextButton::kLarge, Button::kDown, 0, 0, 0.8},
        {TextButton::kLarge, Button::kDisabled, 0, 0, 0.5},
    };
    std::unique_ptr<Font> font = fonttest::makeRealFont(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", state " << c.state);
        TextButton button(c.style);
        button.setFont(font.get());
        button.setText("HH");
        guitest::place(button, 10, 20, 100, 1);
        stepTree(button);
        // Each state is compared with the same button drawn up, so the position of the glyphs and
        // the font's own peak need not be known. With a peak of 250, a brightness of 0.8 is
        // expected to give about 200.
        const Ink up = inkOf(button);
        ASSERT_GT(up.peak, 0xF0);
        button.setState(c.state);
        const Ink shown = inkOf(button);
        EXPECT_EQ(shown.left - up.left, c.dx);
        EXPECT_EQ(shown.top - up.top, c.dy);
        EXPECT_NEAR(shown.peak, c.brightness * up.peak, 3);
    }
    // The buttons were given this font as a raw pointer and each is gone by the end of its loop
    // turn, so the font can go now, ahead of the shared font state.
    font.reset();
    fonttest::releaseRealFontState();
}

} // namespace
