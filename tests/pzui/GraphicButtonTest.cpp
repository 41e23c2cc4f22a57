/*
 * Draws PZUI::GraphicButton and reads pixels back to check how state, size, pressed offset and
 * language decide what shows. The sheet has a white up picture and a green down picture, so the
 * colour of a pixel tells which one was drawn. Each button is placed and stepped before it is
 * drawn.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include "pzui/GraphicButton.h"
#include "pzui/Languages.h"

namespace {

using PZUI::Button;
using PZUI::GraphicButton;
using namespace widgettest;

class GraphicButtonTest : public WidgetDrawFixture {
protected:
    void SetUp() override
    {
        WidgetDrawFixture::SetUp();
        writeSheet({{"arrow_up", 20, 16, kWhite}, {"arrow_down", 20, 16, kGreen}});
    }
    void TearDown() override
    {
        // The caption test changes the language, which later tests must not inherit.
        Languages::deleteInstance();
        WidgetDrawFixture::TearDown();
    }
};

TEST_F(GraphicButtonTest, EachStateShowsItsPictureAndColour)
{
    GraphicButton button;
    button.setImages("arrow_up", "arrow_down", "arrow_up", "missing");
    EXPECT_EQ(button.getWidth(), 20) << "the up picture's size";
    EXPECT_EQ(button.getHeight(), 16);
    guitest::place(button, 10, 10, 20, 16);
    button.setDownColour(1.0, 1.0, 1.0, 0.5);
    stepTree(button);

    struct Case {
        int state;
        int expectedGreen;
        int expectedRed;
        bool hasImage;
    };
    // Down is the green picture at alpha 0.5 over black, so green is about 128 and red 0. The
    // white picture gives 255 in both. The disabled state names a picture the sheet lacks, so it
    // has no image and the screen stays black.
    const Case cases[] = {{Button::kUp, 255, 255, true},
                          {Button::kDown, 128, 0, true},
                          {Button::kOver, 255, 255, true},
                          {Button::kDisabled, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        clearScreen();
        button.setState(c.state);
        EXPECT_EQ(button.getStateImage() != nullptr, c.hasImage);
        button.draw();
        EXPECT_NEAR(greenOf(pixel(20, 18)), c.expectedGreen, 1);
        EXPECT_NEAR(redOf(pixel(20, 18)), c.expectedRed, 1);
    }
}

TEST_F(GraphicButtonTest, ThePressedOffsetMovesTheDownPicture)
{
    for (bool stretched : {false, true}) {
        SCOPED_TRACE(stretched);
        GraphicButton button;
        button.setImages("arrow_up", "arrow_down", "arrow_up", "arrow_up");
        guitest::place(button, 10, 10, 20, 16);
        if (stretched) {
            button.setSize(40, 32);
        }
        button.setPressedOffset(2, 2);
        button.setState(Button::kDown);
        stepTree(button);
        clearScreen();
        button.draw();
        // Moved by 2, the picture covers 12 to 31 across, or 12 to 51 when stretched to 40, so
        // right + 1 is its last column and right + 2 is outside.
        const int right = stretched ? 50 : 30;
        const int bottom = stretched ? 42 : 26;
        EXPECT_EQ(pixel(11, 11), kBlack);
        EXPECT_EQ(pixel(12, 12), kGreen);
        EXPECT_EQ(pixel(right + 1, bottom + 1), kGreen);
        EXPECT_EQ(pixel(right + 2, bottom + 2), kBlack);
    }
}

TEST_F(GraphicButtonTest, TheCaptionShowsOnlyOutsideEnglish)
{
    GraphicButton button;
    button.setImages("arrow_up", "arrow_down", "arrow_up", "arrow_up");
    guitest::place(button, 10, 10, 80, 64);
    button.setCaption("Jouer");
    stepTree(button);
    // The caption sits on a half-dark box whose bottom is at three quarters of the height.
    const int captionRow = 10 + 64 * 3 / 4 - 1;
    button.draw();
    EXPECT_EQ(pixel(50, captionRow), kWhite);

    // There is no further stepTree, so the draw itself must notice the new language.
    Languages::getInstance()->setLanguage(1);
    clearScreen();
    button.draw();
    EXPECT_LT(redOf(pixel(50, captionRow)), 200);
}

} // namespace
