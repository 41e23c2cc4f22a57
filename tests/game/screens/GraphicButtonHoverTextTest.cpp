#include "game/screens/GraphicButtonHoverText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "pzui/Fonts.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/pzui/RealFont.h"
#include "tests/pzui/WidgetDrawFixture.h"
#include "tests/support/ProjectFiles.h"

namespace {

// A 60 x 20 button at (130, 120) of the headless screen, without pictures, so that anything bright
// on the screen is the hover text.
class GraphicButtonHoverTextTest : public widgettest::WidgetDrawFixture {
protected:
    void SetUp() override
    {
        WidgetDrawFixture::SetUp();
        screentest::loadStrings({{"short", "Reef"}, {"long", "A very long line over a small button"}});
        // The engine reads files under an "assets" folder from beside the program: a copy elsewhere.
        std::ifstream shipped(testsupport::shippedTrueTypeFont(), std::ios::binary);
        std::ofstream(m_fonts.file("ar.ttf"), std::ios::binary) << shipped.rdbuf();
        Fonts::setFontsFolder(m_fonts.path() + "/");
        ASSERT_GT(Fonts::getInstance()->getFont(2)->getLineHeight(), 1);
        // A window takes its font when it is made: after the table.
        m_button = std::make_unique<GraphicButtonHoverText>();
        m_button->setMargins(130, 120);
        m_button->setSize(60, 20);
        m_button->updateTree();
    }

    void TearDown() override
    {
        m_button.reset();
        Fonts::deleteInstance();
        Fonts::setFontsFolder(std::string());
        fonttest::releaseRealFontState();
        WidgetDrawFixture::TearDown();
    }

    struct Extent {
        int brightPixels = 0;
        int left = 10000;
        int right = -1;
        int bottom = -1;
    };

    // Where the screen holds white text, after one draw of the button in the given state.
    Extent drawInState(int state)
    {
        clearScreen();
        m_button->setState(state);
        m_button->draw();
        Extent extent;
        for (int y = 0; y < m_screen.height(); ++y) {
            for (int x = 0; x < m_screen.width(); ++x) {
                const uint32_t p = pixel(x, y);
                if (widgettest::redOf(p) > 200 && widgettest::greenOf(p) > 200 && widgettest::blueOf(p) > 200) {
                    ++extent.brightPixels;
                    extent.left = std::min(extent.left, x);
                    extent.right = std::max(extent.right, x);
                    extent.bottom = std::max(extent.bottom, y);
                }
            }
        }
        return extent;
    }

    testsupport::TempDir m_fonts;
    std::unique_ptr<GraphicButtonHoverText> m_button;
};

TEST_F(GraphicButtonHoverTextTest, TextShowsAboveTheButtonOnlyWhileHoveredOrPressed)
{
    m_button->setHoverText("Reef");
    for (int state : {PZUI::Button::kOver, PZUI::Button::kDown}) {
        const Extent text = drawInState(state);
        EXPECT_GT(text.brightPixels, 10) << "state " << state;
        EXPECT_LT(text.bottom, 120) << "the text stands above the button";
        EXPECT_NEAR((text.left + text.right) / 2, 160, 3) << "centred on the button";
    }
    for (int state : {PZUI::Button::kUp, PZUI::Button::kDisabled})
        EXPECT_EQ(drawInState(state).brightPixels, 0) << "state " << state;

    m_button->setHoverText("");
    EXPECT_EQ(drawInState(PZUI::Button::kOver).brightPixels, 0);
}

TEST_F(GraphicButtonHoverTextTest, ALongTextStaysCentredAndReachesPastBothSides)
{
    m_button->setHoverText("A very long line over a small button");
    const Extent text = drawInState(PZUI::Button::kOver);
    EXPECT_LT(text.left, 130);
    EXPECT_GT(text.right, 190);
    EXPECT_NEAR((text.left + text.right) / 2, 160, 4);
}

} // namespace
