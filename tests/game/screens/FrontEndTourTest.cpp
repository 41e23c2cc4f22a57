#include <gtest/gtest.h>

#include "game/screens/MainMenu.h"
#include "pzui/GraphicButton.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "tests/game/screens/LevelFlowFixture.h"

namespace {

class FrontEndTourTest : public screentest::LevelFlowFixture {
protected:
    // Steps and draws the whole screen, as the main loop does, until the condition holds.
    template <class Condition>
    bool runUntil(Condition condition, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            step();
            Manager::getInstance()->getRoot()->draw();
        }
        return condition();
    }
};

// A player's way from the main menu into the first level and back through the pause menu.
TEST_F(FrontEndTourTest, FromTheMainMenuIntoALevelAndBack)
{
    // The settings first: the main menu reads the screen size when it is made.
    useScreen(1024, 768);
    auto* menu = new MainMenu(m_work.path() + "/");
    addFlowScreens(1024, 768, menu);
    menu->setVisible(true);
    menu->setFocusLock(true);
    step();

    click(screenX(*menu->getPlayButton()), screenY(*menu->getPlayButton()));
    ASSERT_TRUE(runUntil([&] { return m_levelSelect->isVisible() && !m_levelSelect->getTransition(); }));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(m_levelSelect->getHighlightedLevel(), 0);

    const PZUI::Window& first = *m_levelSelect->getRecords()[0]->button;
    click(screenX(first), screenY(first));
    PlayLevelWindow* dialog = m_levelSelect->getPlayDialog();
    ASSERT_TRUE(runUntil([&] { return dialog->isVisible() && !dialog->getTransition(); }));
    click(screenX(*dialog->getPlayButton()), screenY(*dialog->getPlayButton()));

    ASSERT_TRUE(runUntil([&] { return m_game->isVisible() && !m_game->getTransition() && !m_loading->isVisible(); }));
    EXPECT_EQ(m_game->getMultiLevelName(), levelName(0));
    EXPECT_TRUE(m_game->isFocusLocked());
    EXPECT_FALSE(m_game->isSuspended());
    EXPECT_FALSE(m_levelSelect->isVisible());

    // The game window's pause, as it opens the menu.
    m_game->setSuspended(true);
    m_game->setFocusLock(false);
    auto* opening = new PZUI::Transition();
    opening->setType(PZUI::Transition::kFadeIn);
    opening->setSecondaryType(PZUI::Transition::kSlideIn);
    opening->setAngle(90.0);
    opening->setDuration(0.3);
    m_paused->setTransition(opening);
    m_paused->setFocusLock(true);
    m_paused->layoutForPause();
    Manager::getInstance()->bringWindowToFront("gamepaused");
    ASSERT_TRUE(runUntil([&] { return !m_paused->getTransition(); }));

    click(screenX(*m_paused->getMainMenuButton()), screenY(*m_paused->getMainMenuButton()));
    ASSERT_TRUE(runUntil([&] { return menu->isVisible() && !menu->getTransition() && !m_game->isVisible(); }));
    EXPECT_TRUE(menu->isFocusLocked());
    EXPECT_FALSE(m_paused->isVisible());
}

} // namespace
