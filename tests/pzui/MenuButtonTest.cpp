/*
 * Checks how a menu button sizes itself around its label and how its fill and outline follow the
 * button state. The sizing case reads only getters, while the drawing case paints to the fixture's
 * screen and reads pixels back. The screen is cleared before each state, so colour left by one
 * state cannot satisfy the checks of the next.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/MenuButton.h"

namespace {

using PZUI::Button;
using PZUI::MenuButton;
using namespace widgettest;

class MenuButtonTest : public WidgetDrawFixture {};

TEST_F(MenuButtonTest, AutoSizeFitsTheTextAndMarker)
{
    MenuButton button;
    Font* font = Fonts::getInstance()->getFont(1);
    ASSERT_EQ(button.getFont(), font);
    button.setText("Level 1");
    EXPECT_EQ(button.getText(), "Level 1");
    // The marker is measured together with the label as one string and 20 pixels are added, so the
    // expectation holds for whatever glyph widths the font has.
    EXPECT_EQ(button.getWidth(), font->getTextWidth("Level 1-") + 20);
    EXPECT_EQ(button.getHeight(), font->getLineHeight());

    button.setAutoSize(false);
    button.setSize(300, 50);
    button.setText("Level 2");
    EXPECT_EQ(button.getWidth(), 300);
    EXPECT_EQ(button.getHeight(), 50);
}

TEST_F(MenuButtonTest, FillAndOutlineFollowTheState)
{
    MenuButton button;
    button.setAutoSize(false);
    guitest::place(button, 10, 10, 100, 30);
    button.setOverFillColour(0.0f, 1.0f, 0.0f, 1.0f);
    button.setOverOutlineColour(1.0f, 0.0f, 0.0f, 1.0f);
    stepTree(button);

    struct Case {
        int state;
        uint32_t fill;
        uint32_t outline;
    };
    const Case cases[] = {
        {Button::kUp, kWhite, kWhite},
        {Button::kDown, 0xFF00004C, 0xFF00004C},
        {Button::kOver, kGreen, kRed},
        {Button::kDisabled, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        clearScreen();
        button.setState(c.state);
        button.draw();
        // The button covers x 10 to 109 and y 10 to 39, so this probe lies well inside the
        // outline.
        EXPECT_NEAR(blueOf(pixel(60, 25)), blueOf(c.fill), 1);
        EXPECT_NEAR(greenOf(pixel(60, 25)), greenOf(c.fill), 1);
        // The outline is two pixels deep.
        for (int y : {10, 11}) {
            EXPECT_NEAR(redOf(pixel(60, y)), redOf(c.outline), 1);
            EXPECT_NEAR(blueOf(pixel(60, y)), blueOf(c.outline), 1);
        }
    }
}

} // namespace
