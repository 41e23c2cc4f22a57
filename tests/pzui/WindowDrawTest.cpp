/*
 * Draws windows and the tooltip on a headless screen and reads single pixels back. The window
 * tests change m_dialog, call step so that the manager's tree takes the change over, then draw the
 * whole tree on white and check how dark a pixel became. The tooltip is drawn directly, on red.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"
#include "tests/support/HeadlessWindow.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Window;

int red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int blue(uint32_t pixel) { return pixel & 0xFF; }

class WindowDrawTest : public GuiFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_manager = Manager::getInstance();
        m_manager->addWindow(&m_dialog);
        place(m_dialog, 300, 250, 200, 100);
        step();
    }
    // Pictures go before the renderer that owns them.
    void TearDown() override
    {
        // The dialog is a fixture member while the manager's root keeps a pointer to it, so it is
        // taken out before it is destroyed.
        m_manager->getRoot()->removeChild(&m_dialog);
        Shapes::deleteInstance();
    }

    // The plain dialog paints nothing of its own, so any drop of red below 255 comes from the
    // effect under test.
    void drawOnWhite()
    {
        m_screen.clear(255, 255, 255);
        m_manager->getRoot()->draw();
    }

    testsupport::HeadlessWindow m_screen{kScreenWidth, kScreenHeight};
    Manager* m_manager = nullptr;
    Window m_dialog;
};

TEST_F(WindowDrawTest, ADimmingDialogDarkensEverythingButItself)
{
    m_dialog.setDimBackground(true);
    drawOnWhite();
    EXPECT_EQ(red(m_screen.pixelAt(10, 10)), 0);
    EXPECT_EQ(red(m_screen.pixelAt(799, 599)), 0);
    // The dialog covers x 300 to 499 and y 250 to 349. This pixel lies just outside its left edge,
    // and the next two are its first and last corners.
    EXPECT_EQ(red(m_screen.pixelAt(299, 300)), 0);
    EXPECT_EQ(red(m_screen.pixelAt(300, 250)), 255);
    EXPECT_EQ(red(m_screen.pixelAt(499, 349)), 255);

    // The band takes the dialog's effective alpha.
    m_dialog.setAlpha(0.5);
    step();
    drawOnWhite();
    // Black at alpha 0.5 over white leaves 255 * 0.5, about 128.
    EXPECT_NEAR(red(m_screen.pixelAt(10, 10)), 128, 2);

    // A dialog as large as the screen dims nothing.
    m_dialog.setSize(kScreenWidth, kScreenHeight);
    // Size alone would not cover the screen: the dialog must also start at the top left corner.
    m_dialog.setMargins(0, 0);
    step();
    drawOnWhite();
    EXPECT_EQ(red(m_screen.pixelAt(10, 10)), 255);
}

TEST_F(WindowDrawTest, AFadeOverlayCoversTheParentsWholeArea)
{
    auto fade = [](int type) {
        PZUI::Transition* transition = new PZUI::Transition();
        transition->setType(type);
        transition->setDuration(0.25);
        return transition;
    };
    m_dialog.setTransition(fade(5));
    step(8); // progress 0.512
    drawOnWhite();
    // Type 5 darkens with progress: 255 * (1 - 0.512) is about 124.
    EXPECT_NEAR(red(m_screen.pixelAt(5, 5)), 124, 2) << "outside the window, over its parent";
    EXPECT_NEAR(red(m_screen.pixelAt(400, 300)), 124, 2);

    m_dialog.setTransition(fade(6));
    step(8);
    drawOnWhite();
    // Type 6 runs the other way and clears with progress: 255 * 0.512 is about 130.
    EXPECT_NEAR(red(m_screen.pixelAt(5, 5)), 130, 2);
}

TEST_F(WindowDrawTest, TheTooltipIsAPaleBoxWithADarkOutline)
{
    PZUI::Tooltip* tooltip = m_manager->getTooltip();
    tooltip->show(100, 100, "Shark");
    m_screen.clear(255, 0, 0);
    tooltip->draw();
    const uint32_t inside = m_screen.pixelAt(tooltip->getLeft(), tooltip->getTop());
    EXPECT_EQ(red(inside), 230);
    EXPECT_EQ(green(inside), 230);
    EXPECT_EQ(blue(inside), 255);
    // The outline lies outside the box, one pixel above its top.
    const uint32_t edge = m_screen.pixelAt(tooltip->getLeft() + 1, tooltip->getTop() - 1);
    EXPECT_EQ(red(edge), 0);
    EXPECT_EQ(blue(edge), 51);

    tooltip->hide();
    m_screen.clear(255, 0, 0);
    tooltip->draw();
    // Once hidden, the tooltip draws nothing and the red background stays.
    EXPECT_EQ(m_screen.pixelAt(tooltip->getLeft(), tooltip->getTop()), 0xFFFF0000u);
}

} // namespace
