/*
 * Tests the dialog that asks before the game quits, from the menu's exit button to the end of its
 * slide or fade. Clicks are sent at screen positions, so they reach a button only if the focus
 * lock and the running transition let them through. No hands the focus lock back to the menu at
 * once, while Yes keeps the quit pending until the fade is over.
 */
#include "game/screens/ConfirmExitWindow.h"

#include <gtest/gtest.h>

#include "game/screens/LevelSelect.h"
#include "game/screens/MainMenu.h"
#include "pzui/GraphicButton.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

class ConfirmExitWindowTest : public screentest::ScreenFixture {
protected:
    // All three screens are added before the exit button is pressed, so the menu can find the
    // dialog, and later the level select, when it hands over.
    void openFromMenu()
    {
        m_menu = addScreen(new MainMenu());
        m_levelSelect = addScreen(new LevelSelect());
        m_dialog = addScreen(new ConfirmExitWindow());
        m_menu->setVisible(true);
        m_menu->setFocusLock(true);
        step();
        m_menu->buttonClicked(m_menu->getExitButton());
    }

    static void clickOn(const PZUI::Window* button) { click(screenX(*button), screenY(*button)); }

    MainMenu* m_menu = nullptr;
    LevelSelect* m_levelSelect = nullptr;
    ConfirmExitWindow* m_dialog = nullptr;
};

TEST_F(ConfirmExitWindowTest, NoSlidesTheDialogAwayAndGivesTheMenuBack)
{
    useScreen(1024, 768);
    openFromMenu();
    // Five updates are 80 ms, so the dialog is still sliding in when the two clicks arrive.
    step(5);
    clickOn(m_menu->getPlayButton());
    clickOn(m_dialog->getNoButton());
    EXPECT_FALSE(m_levelSelect->isFocusLocked()) << "a click while the dialog slides in reaches nothing";
    EXPECT_TRUE(m_dialog->isFocusLocked());
    stepUntilSettled(*m_dialog);

    clickOn(m_dialog->getNoButton());
    EXPECT_TRUE(m_menu->isFocusLocked());
    EXPECT_FALSE(m_dialog->isFocusLocked());
    // 0.3 s divided by 0.016 s is 18.75, so the slide ends at about the 19th update.
    EXPECT_NEAR(stepUntilSettled(*m_dialog), 19, 2) << "0.3 s at 16 ms per update";
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(m_menu->isVisible());
    EXPECT_FALSE(Manager::getInstance()->isQuitting());

    clickOn(m_menu->getPlayButton());
    EXPECT_TRUE(m_levelSelect->isFocusLocked()) << "the menu takes clicks again";
}

TEST_F(ConfirmExitWindowTest, YesFadesEverythingToBlackThenQuits)
{
    useScreen(1024, 768);
    openFromMenu();
    stepUntilSettled(*m_dialog);
    clickOn(m_dialog->getYesButton());
    EXPECT_TRUE(m_dialog->isQuitAfterClose());
    EXPECT_FALSE(m_menu->isFocusLocked());
    // Thirty updates are 480 ms, just short of the 500 ms fade.
    step(30);
    EXPECT_FALSE(Manager::getInstance()->isQuitting()) << "not before the 0.5 s fade has ended";
    stepUntilSettled(*m_dialog);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_menu->isVisible());
    EXPECT_TRUE(Manager::getInstance()->isQuitting());
}

// The menu stays visible behind the shown dialog, darkened to a quarter.
TEST_F(ConfirmExitWindowTest, TheMenuShowsDimmedBehindTheDialog)
{
    useScreen(320, 240);
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    m_dialog = addScreen(new ConfirmExitWindow());
    m_dialog->setVisible(true);
    step();
    screen.clear(200, 200, 200);
    m_dialog->draw();
    const uint32_t corner = screen.pixelAt(2, 2);
    // The background of 200 darkened to a quarter is 50. Red is in bits 16 to 23 and blue in the
    // lowest byte.
    EXPECT_NEAR((corner >> 16) & 0xFF, 50, 2);
    EXPECT_NEAR(corner & 0xFF, 50, 2);
    // The screens and shapes are released here, while the local window is still open. It closes at
    // the end of this test, before the fixture is destroyed.
    removeScreens();
    Shapes::deleteInstance();
}

} // namespace
