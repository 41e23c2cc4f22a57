#include "game/screens/CreditsWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/app/player/Options.h"
#include "game/screens/UnlockedBonusWindow.h"
#include "game/screens/VictoryWindow.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

class CreditsWindowTest : public screentest::ScreenFixture {
protected:
    void SetUp() override
    {
        useScreen(800, 600);
        m_credits = addScreen(new CreditsWindow());
        m_notice = addScreen(new UnlockedBonusWindow());
        m_victory = addScreen(new VictoryWindow());
    }

    // As the comic window hands over: shown, then the focus lock starts the roll.
    void rollCredits()
    {
        m_credits->setVisible(true);
        m_credits->setFocusLock(true);
    }

    // Updates until the credits start to leave; the updates it took.
    int stepUntilLeaving(int limit = 100000)
    {
        int updates = 0;
        while (!m_credits->isLeaving() && updates < limit) {
            step();
            ++updates;
        }
        return updates;
    }

    // The window the credits hand over to, once their fade to black has ended.
    PZUI::Window* handedOverTo()
    {
        stepUntilSettled(*m_credits);
        step();
        if (m_notice->getTransition())
            return m_notice;
        if (m_victory->getTransition())
            return m_victory;
        return nullptr;
    }

    CreditsWindow* m_credits = nullptr;
    UnlockedBonusWindow* m_notice = nullptr;
    VictoryWindow* m_victory = nullptr;
};

// A line the string table lacks shows its not-found mark, so a gap in the credits is seen.
TEST_F(CreditsWindowTest, TheTextHoldsTheFiftyFourCreditLines)
{
    screentest::loadStrings({{"credits1", "Reef Team"}, {"credits54", "Thanks"}});
    CreditsWindow credits;
    const std::string& text = credits.getCreditsText();
    EXPECT_EQ(text.rfind("Reef Team\n#####\n#####\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 54);
    EXPECT_EQ(text.substr(text.size() - 13), "#####\nThanks\n");
}

TEST_F(CreditsWindowTest, TheRollEndsWhenTheLastLineHasPassedTheTopThenTheNoticeFollowsOnce)
{
    rollCredits();
    EXPECT_DOUBLE_EQ(m_credits->getScrollY(), 600.0) << "the text starts just below the screen";
    const int height = m_credits->getTextHeight();
    // Half a pixel per update from 600: the first update with scrollY below -height. For a text of
    // 3000 pixels this is update 7201.
    const int expected = static_cast<int>(std::floor((600 + height) / 0.5)) + 1;
    EXPECT_EQ(stepUntilLeaving(), expected);
    EXPECT_TRUE(Options::getInstance()->getPlayedCredits());
    EXPECT_TRUE(Options::getInstance()->getShownUnlockedBonus());
    EXPECT_NE(readOptionsFile().find("shownunlockedbonus=\"true\""), std::string::npos) << "written at once";
    EXPECT_EQ(m_credits->getTransition()->getDuration(), 1.0);
    EXPECT_EQ(handedOverTo(), m_notice);
    EXPECT_TRUE(m_notice->isFocusLocked());

    rollCredits();
    EXPECT_FALSE(m_credits->isLeaving());
    stepUntilLeaving();
    EXPECT_EQ(handedOverTo(), m_victory) << "every later roll goes straight to the victory window";
}

TEST_F(CreditsWindowTest, SkippingGoesWhereTheRollWouldButLeavesTheCreditsUnplayed)
{
    rollCredits();
    step(10);
    click(screenX(*m_credits->getSkipButton()), screenY(*m_credits->getSkipButton()));
    EXPECT_TRUE(m_credits->isLeaving());
    EXPECT_FALSE(Options::getInstance()->getPlayedCredits());
    EXPECT_EQ(handedOverTo(), m_notice);
}

TEST_F(CreditsWindowTest, TheNoticeLeadsOnToTheVictoryWindow)
{
    m_notice->setVisible(true);
    m_notice->setFocusLock(true);
    step();
    click(screenX(*m_notice->getOkButton()), screenY(*m_notice->getOkButton()));
    EXPECT_TRUE(m_victory->isFocusLocked());
    EXPECT_FALSE(m_notice->isFocusLocked());
    EXPECT_NEAR(stepUntilSettled(*m_notice), 32, 2) << "0.5 s fade to black";
    step();
    stepUntilSettled(*m_victory);
    EXPECT_TRUE(m_victory->isVisible());
    EXPECT_FALSE(m_notice->isVisible());
}

// Nothing behind the notice shows while it is open.
TEST_F(CreditsWindowTest, TheNoticeHidesTheScreenBehindIt)
{
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    m_notice->setVisible(true);
    step();
    screen.clear(200, 200, 200);
    m_notice->draw();
    EXPECT_EQ(screen.pixelAt(2, 2), 0xFF000000u);
    removeScreens();
    Shapes::deleteInstance();
}

} // namespace
