/*
 * These cases walk a comic window through its whole life on a running game: pages built by a Lua
 * script, presses on its next button, then the hand-over to the level, the victory window or the
 * credits. The script fills the game's comic manager, the window turns its pages, and the step
 * calls let transitions, hiding and the hint arrow play out. All windows hang under the shared GUI
 * manager's root, so the fixture adds them before a case and takes them out after it. A case that
 * needs pages has to call open first, as the window has no comic manager until then.
 */
#include "game/play/ComicWindow.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>

#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/Comic.h"
#include "game/play/ComicManager.h"
#include "game/screens/CreditsWindow.h"
#include "game/screens/VictoryWindow.h"
#include "pzui/GuiEvent.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "tests/game/play/ScriptFixture.h"

namespace {

// The comic window among the running game's screens, on the fixture's 800 x 600 screen, where the
// small layout fills it: the next button's lower right corner lies 10 pixels in from the screen's.
class ComicWindowTest : public playtest::ScriptFixture {
protected:
    ComicWindowTest()
    {
        Manager* manager = Manager::getInstance();
        for (PZUI::Window* window : {static_cast<PZUI::Window*>(&m_victory), static_cast<PZUI::Window*>(&m_credits),
                                     static_cast<PZUI::Window*>(&m_comic)}) {
            window->setVisible(false);
            manager->addWindow(window);
        }
    }
    ~ComicWindowTest() override
    {
        // The windows are members of this fixture, so they leave the root before they are
        // destroyed; otherwise the shared manager would keep pointers to dead windows. A case may
        // end in the middle of a transition, which is dropped first.
        Manager* manager = Manager::getInstance();
        for (PZUI::Window* window : {static_cast<PZUI::Window*>(&m_victory), static_cast<PZUI::Window*>(&m_credits),
                                     static_cast<PZUI::Window*>(&m_comic)}) {
            window->setTransition(nullptr);
            manager->getRoot()->removeChild(window);
        }
        MusicSystem::deleteInstance();
        IntroLoop::deleteInstance();
    }

    ComicManager& comics() { return *m_game.window().getComicManager(); }
    GameWindow& game() { return m_game.window(); }

    // Three pages built by a comic script, then the window opened as its openers do.
    void open(int mode)
    {
        // Each page's first text is its own number, "page 1" to "page 3", which is how frontText
        // tells the pages apart.
        ASSERT_TRUE(run("for i = 1, 3 do local page = createComic('page' .. i) "
                        "addText(page, 'page ' .. i, 0, 0, 100, 50) end"))
            << m_error;
        ASSERT_TRUE(comics().isComicPending());
        m_comic.setComicManager(&comics());
        m_comic.setNextMode(mode);
        m_comic.setVisible(true);
        m_comic.setFocusLock(true);
        step();
    }

    // Index 0 is the page in front. The result is empty when there is no page or the page has no
    // text, so a failed setup shows up as a mismatch instead of a crash.
    std::string frontText()
    {
        Comic* front = comics().findComic(0);
        return front && !front->getTexts().empty() ? front->getTexts()[0]->getBlock().getText() : "";
    }

    // Calls the button's handler directly, without a pointer position or a hit test, so it works
    // whatever lies under the pointer.
    void pressNext() { m_comic.buttonClicked(m_comic.getNextButton()); }

    VictoryWindow m_victory;
    CreditsWindow m_credits;
    ComicWindow m_comic;
};

TEST_F(ComicWindowTest, PagesPassOneByOneAndTheLastLeadsBackToTheLevel)
{
    // The game starts in the opposite state to the one checked after the last press, so those
    // checks prove that the window itself shows and resumes it.
    game().setVisible(false);
    game().setSuspended(true);
    open(ComicWindow::kNextGame);
    EXPECT_EQ(frontText(), "page 1");
    pressNext();
    EXPECT_EQ(frontText(), "page 2");
    // Keys never pass a page.
    m_comic.handleEvent(GuiEvent());
    pressNext();
    EXPECT_EQ(frontText(), "page 3");
    // Two presses have only turned to page 3; leaving takes a third one.
    EXPECT_EQ(m_comic.getTransition(), nullptr);

    pressNext();
    EXPECT_FALSE(comics().isComicPending());
    EXPECT_EQ(frontText(), "page 3") << "the last page stays while the window fades";
    ASSERT_NE(m_comic.getTransition(), nullptr);
    EXPECT_EQ(m_comic.getTransition()->getType(), PZUI::Transition::kFadeOut);
    EXPECT_TRUE(game().isVisible());
    EXPECT_FALSE(game().isSuspended());
    EXPECT_TRUE(game().isFocusLocked());
    EXPECT_FALSE(m_comic.isFocusLocked());

    // A press while the window fades does not reach it.
    EXPECT_FALSE(m_comic.getNextButton()->hitTest(700, 550));
    // Enough steps for the fade to end; the window hides itself only then.
    step(40);
    EXPECT_FALSE(m_comic.isVisible());
    EXPECT_EQ(comics().getComicCount(), 0) << "hiding the window empties the manager";
    EXPECT_TRUE(game().isVisible());
}

TEST_F(ComicWindowTest, AfterAVictoryTheComicHandsOverToTheVictoryOrTheCredits)
{
    struct Case {
        int mode;
        PZUI::Window* next;
        PZUI::Window* other;
    };
    // Each case names the window that must appear and the one that must stay hidden.
    const Case cases[] = {{ComicWindow::kNextVictory, &m_victory, &m_credits},
                          {ComicWindow::kNextCredits, &m_credits, &m_victory}};
    for (const Case& c : cases) {
        // The first round leaves its next window visible and holding the focus lock, so both
        // windows are reset before each round.
        for (PZUI::Window* window : {c.next, c.other}) {
            window->setVisible(false);
            window->setFocusLock(false);
        }
        open(c.mode);
        pressNext();
        pressNext();
        pressNext();
        ASSERT_NE(m_comic.getTransition(), nullptr) << c.mode;
        // Unlike the way back to the level, which fades the comic out over a game already shown,
        // the transition here carries the next window in.
        EXPECT_EQ(m_comic.getTransition()->getType(), PZUI::Transition::kOverlayIn) << c.mode;
        EXPECT_EQ(m_comic.getTransition()->getNextWindow(), c.next) << c.mode;
        EXPECT_TRUE(c.next->isFocusLocked()) << c.mode;
        EXPECT_FALSE(m_comic.isFocusLocked()) << c.mode;
        step(80);
        EXPECT_FALSE(m_comic.isVisible()) << c.mode;
        EXPECT_TRUE(c.next->isVisible()) << c.mode;
        EXPECT_FALSE(c.other->isVisible()) << c.mode;
        EXPECT_EQ(comics().getComicCount(), 0) << c.mode;
    }
}

TEST_F(ComicWindowTest, TwoPressesBesideTheButtonBringTheHintArrowPulsing)
{
    open(ComicWindow::kNextGame);
    m_comic.onFocus();
    // The button's lower right corner is at (790, 590), so this point lies 90 pixels left of it
    // and 40 above, still on the button.
    const int buttonX = 700;
    const int buttonY = 550;
    m_comic.mouseDown(buttonX, buttonY, 1);
    EXPECT_EQ(m_comic.getClicksOutside(), 0) << "a press on the button is no press beside it";
    m_comic.mouseDown(100, 100, 1);
    // Several updates pass, so an arrow started by a single press would already be seen.
    step(5);
    EXPECT_EQ(m_comic.getArrowAlpha(), 0.0) << "one press shows nothing";
    m_comic.mouseDown(100, 200, 1);
    EXPECT_EQ(m_comic.getClicksOutside(), 2);

    // It rises by 4 x the frame step an update, to 1, and falls back to 0.
    step();
    EXPECT_NEAR(m_comic.getArrowAlpha(), 4.0 * Timer::getFrameStep(), 1e-9);
    double highest = 0.0;
    bool fellBack = false;
    // The limit of 60 updates ends the loop if the arrow never falls back. Both comparisons are
    // exact, so the alpha has to be held at 1 and at 0, not just come near them.
    for (int i = 0; i < 60 && !fellBack; ++i) {
        step();
        highest = std::max(highest, m_comic.getArrowAlpha());
        fellBack = highest == 1.0 && m_comic.getArrowAlpha() == 0.0;
    }
    EXPECT_EQ(highest, 1.0);
    EXPECT_TRUE(fellBack);

    m_comic.onFocus();
    EXPECT_EQ(m_comic.getClicksOutside(), 0);
    // With the count back at 0 an update must not start the pulse again.
    step();
    EXPECT_EQ(m_comic.getArrowAlpha(), 0.0) << "gaining the focus starts the hint over, hidden";
}

TEST_F(ComicWindowTest, ThePointerPicksTheCaptionExceptOverTheButton)
{
    open(ComicWindow::kNextGame);
    // The caption's area covers the whole screen, so only the button can keep the pointer from
    // picking it. Its index is 0, and -1 means that no caption is picked.
    ASSERT_TRUE(run("addMouseOver(0, 'wide', 0, 0, 800, 600, 400, 300)")) << m_error;
    m_comic.mouseMove(300, 200, 0, true);
    EXPECT_EQ(comics().findComic(0)->getCurrentMouseOver(), 0);
    m_comic.mouseMove(700, 550, 0, true);
    EXPECT_EQ(comics().findComic(0)->getCurrentMouseOver(), -1) << "over the next button";
    m_comic.mouseDrag(300, 200, 1, true);
    EXPECT_EQ(comics().findComic(0)->getCurrentMouseOver(), 0);
}

TEST_F(ComicWindowTest, WithoutComicsTheWindowDoesNothing)
{
    // Open was not called, so there is no comic manager. Pressing next, showing and hiding must
    // all cope with that, though hiding otherwise empties the manager.
    m_comic.onNextPressed();
    EXPECT_EQ(m_comic.getTransition(), nullptr);
    m_comic.setVisible(true);
    m_comic.setVisible(false);
    EXPECT_EQ(m_comic.getComicManager(), nullptr);
}

} // namespace
