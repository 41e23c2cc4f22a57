/*
 * Takes the victory, failure and tip windows through what follows a level: counting up the kinds
 * eaten, awarding a medal, wording a failure and handing over to the level select. One fixture
 * puts them on a shared screen after loading the profile's progress and totals. The victory count
 * needs a fixed order: fillIcons hands over the list, openVictory ends the opening, and update
 * then advances the count. Tests call update directly where the number of updates matters, and
 * stepUntilSettled where a transition has to run out.
 */
#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/EatenIcon.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenIconList.h"
#include "game/screens/FailureWindow.h"
#include "game/screens/TipWindow.h"
#include "game/screens/VictoryWindow.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/GuiEvent.h"
#include "pzui/Label.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"

#include "KInput.h"

#include <fstream>

namespace {

// The victory, failure and tip windows over a level select stand-in, with "alice" active.
class EndWindowsTest : public screentest::ScreenFixture {
protected:
    EndWindowsTest()
    {
        useScreen(1024, 768);
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        LevelProgress::getInstance()->load("alice");
        TotalEntitiesEaten::getInstance()->load("alice");
        // The windows under test are given no pointer to the level select; its name is the link,
        // so a bare window with that name can receive the focus and the fade.
        m_levelSelect = addScreen(namedWindow("levelselect"));
        m_victory = addScreen(new VictoryWindow());
        m_failure = addScreen(new FailureWindow());
        m_tip = addScreen(new TipWindow());
    }

    ~EndWindowsTest() override
    {
        // These singletons carry loaded progress, kinds and levels; dropping them lets the next
        // test start with fresh ones.
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        ElementEntityDefs::deleteInstance();
        LevelDefinitions::deleteInstance();
    }

    static PZUI::Window* namedWindow(const char* name)
    {
        auto* window = new PZUI::Window();
        window->setName(name);
        return window;
    }

    // A list of kinds eaten that many times each.
    void fillIcons(const std::vector<int>& counts)
    {
        m_icons.clear();
        for (size_t kind = 0; kind < counts.size(); ++kind) {
            auto entity = std::make_shared<ElementEntity>();
            // An index of its own keeps each entity a separate entry, so getAt(kind) below is the
            // one just added and its count can be overwritten.
            entity->setEatenDefIndex(static_cast<int>(kind));
            m_icons.add(entity);
            m_icons.getAt(static_cast<int>(kind))->count = counts[kind];
        }
        m_victory->setEatenIcons(&m_icons);
    }

    // Opened as the game window leaves it: focus, then the end of the opening transition.
    void openVictory()
    {
        m_victory->setVisible(true);
        m_victory->onFocus();
        // Counting waits for the end of the opening transition, so that end is reported by hand
        // and no transition has to be played.
        m_victory->transitionFinished(true);
    }

    // Updates until the count is done; how many it took (or -1).
    int countUpdates(int limit = 5000)
    {
        // Starting at 1 makes the returned value the number of update calls made.
        for (int i = 1; i <= limit; ++i) {
            m_victory->update();
            if (m_victory->isCountDone())
                return i;
        }
        return -1;
    }

    PZUI::Window* m_levelSelect = nullptr;
    VictoryWindow* m_victory = nullptr;
    FailureWindow* m_failure = nullptr;
    TipWindow* m_tip = nullptr;
    EatenIconList m_icons;
};

TEST_F(EndWindowsTest, TheCountUpFadesEachKindInThenCountsAtItsRate)
{
    struct Case {
        int count;
        int updates; // the fade-in of 0.2 s, then the count at its rate
        int biggestStep;
    };
    // 1 at 30 per second (its unit comes with the end of the fade-in); 500 and 5000 in two
    // seconds, 2 or 3 and 25 units per update.
    const Case cases[] = {{1, 20, 1}, {500, 219, 3}, {5000, 219, 25}};
    // An update lasts 0.01 s, so the fade-in takes 20 updates and two seconds of counting take
    // 200. The last fade-in update already counts, which gives 20 + 200 - 1 = 219. Over those 200
    // updates 500 units are 2.5 each, hence whole steps of at most 3, and 5000 units are 25 each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        fillIcons({c.count});
        openVictory();
        EXPECT_TRUE(m_victory->isCounting());
        int biggest = 0;
        int updates = 0;
        while (!m_victory->isCountDone() && updates < 5000) {
            m_victory->update();
            biggest = std::max(biggest, m_victory->getLastStep());
            ++updates;
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(biggest, c.biggestStep);
        EXPECT_EQ(m_victory->getShownTotal(), c.count);
    }

    // Nothing eaten: done as soon as the window has opened.
    fillIcons({});
    openVictory();
    // No update has run here: the end of the opening alone has to finish an empty count.
    EXPECT_TRUE(m_victory->isCountDone());
    EXPECT_EQ(m_victory->getShownTotal(), 0);
}

TEST_F(EndWindowsTest, APressInTheIconBoxCountsTheRestFast)
{
    fillIcons({500, 500});
    openVictory();
    // One update puts the press into the first kind's fade-in, with nearly the whole count still
    // to come.
    m_victory->update();
    const PZUI::Window& box = *m_victory->getIconBox();
    // The box's position is relative to the window, so the window's own is added; 10 pixels more
    // land inside the box.
    m_victory->mouseDown(box.getX() + m_victory->getX() + 10, box.getY() + m_victory->getY() + 10, 1);
    const int updates = countUpdates();
    EXPECT_GT(updates, 0);
    // Fewer updates than one ordinary fade-in of 20, for two kinds and 1000 units together.
    EXPECT_LT(updates, 20);
    EXPECT_DOUBLE_EQ(m_victory->getEntryDelay(), 0.001) << "the short fade-in stays for later showings";
    EXPECT_EQ(m_victory->getShownTotal(), 1000);
}

TEST_F(EndWindowsTest, TheGridGrowsItsColumnsWithTheKinds)
{
    struct Case {
        int entries;
        bool coconut;
        int columns;
    };
    // The plain cases fit the smallest square that holds the entries: 9 fill 3 x 3, 10 need 4 x 4
    // and 17 need 5 x 5. With the coconut a single entry still gets 6 columns, while 40 exceed 6 x
    // 6 and take 7.
    const Case cases[] = {{9, false, 3}, {10, false, 4}, {17, false, 5}, {1, true, 6}, {40, true, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(VictoryWindow::gridColumns(c.entries, c.coconut), c.columns) << c.entries << " " << c.coconut;
}

TEST_F(EndWindowsTest, TheMedalComesFromTheLevelsTimesInHundredths)
{
    LevelDefinitions* levels = LevelDefinitions::getInstance();
    // Taking the first one-player level keeps the test independent of level names and of their
    // gold times.
    const std::string name = levels->getList(LevelDefinitions::kOnePlayer)[0]->name;
    // The game window is missing, so difficulty 1 counts.
    const int goldMs = levels->findLevel(name, 1, false)->getGoldTime(1) * 1000;
    // The time is rounded to the nearest hundredth before it is compared: 4 ms over rounds down to
    // the gold time itself, 5 ms over rounds up to 0.01 s too much.
    m_victory->setup(goldMs + 4, name, 1, false);
    EXPECT_EQ(m_victory->getMedal(), LevelDefinitions::kGold);
    m_victory->setup(goldMs + 5, name, 1, false);
    EXPECT_NE(m_victory->getMedal(), LevelDefinitions::kGold);
    m_victory->setup(1000, "nosuchlevel", 1, false);
    EXPECT_EQ(m_victory->getMedal(), LevelDefinitions::kNoMedal);
    // 83456 ms is 83.456 s, which rounds to 83.46 s and is written as 1 minute and 23.46 seconds.
    m_victory->setup(83456, name, 1, false);
    EXPECT_EQ(m_victory->getTimeLabel()->getText(), StringTable::getInstance()->getText("timetaken", "1:23.46"));
}

TEST_F(EndWindowsTest, ContinueDuringTheCountWritesBothFilesAndFadesToTheLevelSelect)
{
    fillIcons({5000});
    openVictory();
    // A single update leaves the count of 5000 far from done, so Continue has to break it off.
    m_victory->update();
    LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 61000);
    m_victory->buttonClicked(m_victory->getContinueButton());
    EXPECT_FALSE(m_victory->isCounting());
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
    ASSERT_NE(m_victory->getTransition(), nullptr);
    const std::string folder = Paths::getInstance()->getUserFolder();
    // Looked up before the fade has run, so the press itself must have written the files, not the
    // end of the transition.
    EXPECT_TRUE(std::ifstream(folder + Profiles::getProgressFileName("alice") + ".xml").good());
    EXPECT_TRUE(std::ifstream(folder + Profiles::getEatenFileName("alice") + ".xml").good());
    stepUntilSettled(*m_victory);
    stepUntilSettled(*m_levelSelect);
    EXPECT_FALSE(m_victory->isVisible());
    EXPECT_TRUE(m_levelSelect->isVisible());
}

TEST_F(EndWindowsTest, TheFailureMessageFollowsItsKeyAndOtherKindsKeepIt)
{
    StringTable* strings = StringTable::getInstance();
    m_failure->setReason(0);
    EXPECT_EQ(m_failure->getMessage(), strings->getText("failureeaten"));
    // Reason 7 leaves the key as reason 0 set it.
    m_failure->setReason(7);
    EXPECT_EQ(m_failure->getReasonKey(), "failureeaten");
    for (const char* key : {"failureeaten2", "torpedofail", "failurenothingsmaller"}) {
        m_failure->setReasonText(key);
        EXPECT_EQ(m_failure->getMessage(), strings->getText(key));
    }

    // Back to the level select: slides away while the level select fades in, focus moved.
    m_failure->setVisible(true);
    // The lock is set by hand so that the press has one to take from this window and give to the
    // level select.
    m_failure->setFocusLock(true);
    m_failure->buttonClicked(m_failure->getLevelSelectButton());
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
    EXPECT_FALSE(m_failure->isFocusLocked());
    stepUntilSettled(*m_failure);
    stepUntilSettled(*m_levelSelect);
    EXPECT_FALSE(m_failure->isVisible());
    EXPECT_TRUE(m_levelSelect->isVisible());
}

TEST_F(EndWindowsTest, TheTipSizesItselfAroundItsTextAndPicture)
{
    m_tip->setText("Eat what is smaller than you.");
    m_tip->setTitle("Hidden");
    // The setters come first, because relayout measures the text and picture present when it is
    // called.
    m_tip->relayout();
    EXPECT_EQ(m_tip->getWidth(), 520);
    EXPECT_EQ(m_tip->getContinueButton()->getHorizontalAnchor(), PZUI::Window::kAnchorCentre);

    // A picture that does not load keeps the text-only layout.
    m_tip->setImage("nosuchtippicture.png");
    // The missing picture must not widen the window: the width stays at the 520 of the layout
    // without one.
    m_tip->relayout();
    EXPECT_EQ(m_tip->getWidth(), 520);

    // Closing happens on the release of Return, not on its press.
    m_tip->setVisible(true);
    m_tip->setFocusLock(true);
    GuiEvent key;
    key.type = GuiEvent::kKeyDown;
    key.key = kKeyReturn;
    m_tip->handleEvent(key);
    EXPECT_EQ(m_tip->getTransition(), nullptr);
    // The same event is sent again as a release. The lock goes at once, while the closing
    // transition is still under way.
    key.type = GuiEvent::kKeyUp;
    m_tip->handleEvent(key);
    EXPECT_NE(m_tip->getTransition(), nullptr);
    EXPECT_FALSE(m_tip->isFocusLocked());
}

} // namespace
