/*
 * Runs window transitions through the manager's updates and checks what each type does to
 * position, opacity, overlay and final visibility. A transition is attached to a window directly
 * or waits in the manager's queue until the next update; it then advances 0.016 s per update and
 * reports itself finished once its duration is reached. It stays attached for that update, and the
 * following one removes it, sets the window's visibility and calls the window's finished hook. A
 * chained transition moves to the queue for the next window when its owner finishes or is
 * replaced. Several tests count destructions to pin down who owns a transition at each stage.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pzui/Manager.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Transition;
using PZUI::Window;

// A screen that remembers how its transitions ended.
class Screen : public Window {
public:
    explicit Screen(const std::string& name) { setName(name); }
    void transitionFinished(bool endsVisible) override { m_finished.push_back(endsVisible); }
    // One entry per ending, in order, so an empty list shows that the hook has not run yet.
    std::vector<bool> m_finished;
};

// Counts destructions, to see who deletes a transition.
class CountedTransition : public Transition {
public:
    // Keeps a reference, so the counter has to outlive the transition, including one deleted late
    // by a window or the manager.
    explicit CountedTransition(int& deaths) : m_deaths(deaths) {}
    ~CountedTransition() override { ++m_deaths; }

private:
    int& m_deaths;
};

// Puts one 200 x 200 screen at (300, 100) under the manager's root. The expected slide distances
// and positions are worked out from that placement.
class TransitionTest : public GuiFixture {
protected:
    void SetUp() override
    {
        m_manager = Manager::getInstance();
        m_manager->addWindow(&m_screen);
        place(m_screen, 300, 100, 200, 200);
        step();
    }
    // The screen is a member of the fixture, so it leaves the root before it is destroyed.
    void TearDown() override { m_manager->getRoot()->removeChild(&m_screen); }

    // Returns a heap object that the caller must hand to a window, a queue or another transition,
    // which then takes over its deletion.
    Transition* make(int type, int secondary, double duration, double angle = 0.0)
    {
        Transition* transition = new Transition();
        transition->setType(type);
        transition->setSecondaryType(secondary);
        transition->setDuration(duration);
        transition->setAngle(angle);
        return transition;
    }

    Manager* m_manager = nullptr;
    Screen m_screen{"screen"};
};

// One row of the type table: what to build, when it should end and what to look at on the way.
struct TypeCase {
    std::string name;
    int type;
    int secondary;
    double duration;
    // Counts updates of 0.016 s: fifteen reach only 0.24 s, so a duration of 0.25 s ends on the
    // sixteenth, and 0.05 s ends on the fourth.
    int updatesToFinish;
    bool endsVisible;
    // Checked after the given number of updates.
    int checkAfter;
    // Receives the window and its running transition, so a row can test either.
    std::function<void(const Window&, const Transition&)> check;
};

// Each case runs one transition from attachment to removal on the same screen. Eight updates make
// 0.128 s, so the checks in the middle see a progress of 0.128 / 0.25 = 0.512.
TEST_F(TransitionTest, EveryTypeRunsItsEffectAndEndsWithItsVisibility)
{
    const auto noCheck = [](const Window&, const Transition&) {};
    const TypeCase cases[] = {
        {"0 none", 0, 0, 0.25, 16, true, 8, noCheck},
        {"1 show, suppressing a fade", 1, 9, 0.25, 16, true, 8,
         [](const Window& w, const Transition&) { EXPECT_DOUBLE_EQ(w.getEffectiveAlpha(), 1.0); }},
        {"2 hide, suppressing a slide", 2, 7, 0.25, 16, false, 8,
         [](const Window& w, const Transition&) { EXPECT_EQ(w.getY(), 100); }},
        {"3 plain show", 3, 0, 0.25, 16, true, 8, noCheck},
        {"4 plain hide", 4, 0, 0.25, 16, false, 8, noCheck},
        {"5 overlay darkening", 5, 0, 0.25, 16, false, 8,
         [](const Window&, const Transition& t) { EXPECT_DOUBLE_EQ(t.overlayAlpha(), 0.128 / 0.25); }},
        {"6 overlay clearing", 6, 0, 0.25, 16, true, 8,
         [](const Window&, const Transition& t) { EXPECT_DOUBLE_EQ(t.overlayAlpha(), 1.0 - 0.128 / 0.25); }},
        {"6 with 5: the overlay follows 5, the window stays", 6, 5, 0.25, 16, true, 8,
         [](const Window&, const Transition& t) { EXPECT_DOUBLE_EQ(t.overlayAlpha(), 0.128 / 0.25); }},
        {"7 slide out up, accelerating", 7, 0, 0.25, 16, false, 8,
         [](const Window& w, const Transition& t) {
             // Leaving upwards takes 300 pixels, the window's y of 100 plus its height of 200. The
             // squared progress is about 0.262, so y is 100 - 78.6, rounded to 21.
             EXPECT_EQ(w.getY(), static_cast<int>(std::floor(100 - 300 * t.ease(t.getProgress()) + 0.5)));
             EXPECT_DOUBLE_EQ(t.ease(0.5), 0.25);
         }},
        {"8 slide in from above, decelerating", 8, 0, 0.25, 16, true, 8,
         [](const Window& w, const Transition& t) {
             // Here the easing is the square root, about 0.716, which leaves 0.284 of the 300
             // pixels to go: y is 100 - 85.3, rounded to 15.
             EXPECT_EQ(w.getY(), static_cast<int>(std::floor(100 - 300 * (1 - t.ease(t.getProgress())) + 0.5)));
             EXPECT_DOUBLE_EQ(t.ease(0.25), 0.5);
         }},
        {"9 fade in", 9, 0, 0.25, 16, true, 8,
         [](const Window& w, const Transition&) { EXPECT_DOUBLE_EQ(w.getEffectiveAlpha(), 0.128 / 0.25); }},
        {"10 fade out", 10, 0, 0.25, 16, false, 8,
         [](const Window& w, const Transition&) { EXPECT_DOUBLE_EQ(w.getEffectiveAlpha(), 1.0 - 0.128 / 0.25); }},
        {"an unknown type does nothing and ends visible", 42, 0, 0.25, 16, true, 8, noCheck},
        {"a zero duration lasts 0.05 s: four updates", 10, 0, 0.0, 4, false, 2,
         [](const Window&, const Transition& t) { EXPECT_DOUBLE_EQ(t.getDuration(), 0.05); }},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite of the expected ending keeps the final visibility check from
        // passing just because nothing happened.
        m_screen.setVisible(!c.endsVisible);
        m_screen.m_finished.clear();
        m_screen.setTransition(make(c.type, c.secondary, c.duration, 90.0));
        EXPECT_TRUE(m_screen.isVisible()) << "attaching shows the window";
        Transition* transition = m_screen.getTransition();
        for (int update = 1; update <= c.updatesToFinish; ++update) {
            step();
            // Stops the test if the transition has been replaced or removed, since the lines below
            // go on using the pointer.
            ASSERT_EQ(m_screen.getTransition(), transition);
            EXPECT_EQ(transition->isFinished(), update == c.updatesToFinish) << "update " << update;
            if (update == c.checkAfter) {
                c.check(m_screen, *transition);
            }
        }
        // Finishing and being removed are separate steps: the hook runs in the update after the
        // one that reports the finish.
        EXPECT_TRUE(m_screen.m_finished.empty());
        step();
        EXPECT_EQ(m_screen.getTransition(), nullptr);
        EXPECT_EQ(m_screen.isVisible(), c.endsVisible);
        EXPECT_EQ(m_screen.m_finished, std::vector<bool>{c.endsVisible});
        // Leaves the screen visible and updated once more without a transition before the next
        // case.
        m_screen.setVisible(true);
        step();
    }
}

// The update that attaches a queued transition also advances it, so the opacity is already 0.016 /
// 0.25 = 0.064 when it is first seen.
TEST_F(TransitionTest, AFadeAttachedThroughTheQueueStartsTransparent)
{
    m_manager->queueTransition(make(9, 0, 0.25), &m_screen);
    EXPECT_EQ(m_screen.getTransition(), nullptr) << "queued pairs wait for the next update";
    step();
    ASSERT_NE(m_screen.getTransition(), nullptr);
    EXPECT_DOUBLE_EQ(m_screen.getEffectiveAlpha(), 0.064);
}

TEST_F(TransitionTest, ASlideInPutsTheWindowOffScreenUntilTheLayoutTakesOver)
{
    m_screen.setTransition(make(8, 9, 0.25, 90.0));
    // Attaching alone moves the window far outside the root and applies the secondary fade, so the
    // window cannot show at its resting place before the first update.
    EXPECT_EQ(m_screen.getY(), -2000);
    EXPECT_DOUBLE_EQ(m_screen.getEffectiveAlpha(), 0.0);
    step();
    // Laid out at y 100 first, then one exit distance (300 up) scaled by 1 - sqrt(0.064).
    EXPECT_EQ(m_screen.getY(), static_cast<int>(std::floor(100 - 300 * (1 - std::sqrt(0.064)) + 0.5)));
}

// The distance depends on the angle: 800 - 300 to the right, 100 + 200 up, 300 + 200 to the left
// and 600 - 100 down. At 45 degrees the window clears the top after 300 pixels of rise, before it
// clears the right side, which makes 300 times the root of 2 along the diagonal.
TEST_F(TransitionTest, SlidesTravelUntilTheWindowHasLeftTheRoot)
{
    struct Case {
        double angle;
        double distance;
    };
    // The 200 x 200 screen sits at (300, 100) in the 800 x 600 root.
    const Case cases[] = {{0.0, 500.0}, {90.0, 300.0}, {180.0, 500.0}, {270.0, 500.0}, {45.0, 300.0 * std::sqrt(2.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        m_screen.setTransition(make(7, 0, 0.5, c.angle));
        step();
        const Transition* transition = m_screen.getTransition();
        // Speed times duration gives the whole distance, so the check does not depend on the 0.5 s
        // chosen.
        EXPECT_NEAR(transition->slideSpeed() * transition->getDuration(), c.distance, 1e-6);
        // Ends the slide early and runs one update, so the next angle does not start with this
        // slide still attached.
        m_screen.setTransition(nullptr);
        step();
    }
}

// Follows one complete hand-over. The leaving screen's transition owns the arriving one until it
// finishes, the queue holds it for the moment between updates, and the next update attaches it.
TEST_F(TransitionTest, ScreensSwitchByAFadeChainedToTheNextScreen)
{
    Screen levelSelect("levelselect");
    m_manager->addWindow(&levelSelect);
    place(levelSelect, 0, 0, 800, 600);
    levelSelect.setVisible(false);
    m_screen.setFocusLock(true);
    step();

    // What a screen does to hand over to another by name.
    Transition* fadeOut = make(5, 0, 0.25);
    Transition* fadeIn = make(6, 0, 0.25);
    fadeOut->setNextTransition(fadeIn);
    // The target is looked up by name, so the leaving screen needs no pointer to the other one.
    fadeOut->setNextWindow(m_manager->findWindow("levelselect"));
    m_manager->bringWindowToFront("levelselect");
    levelSelect.setFocusLock(true);
    m_screen.setTransition(fadeOut);
    m_screen.setFocusLock(false);

    // Fifteen updates make 0.24 s, just short of the 0.25 s duration; the next one finishes it.
    step(15);
    EXPECT_FALSE(fadeOut->isFinished());
    EXPECT_FALSE(levelSelect.isVisible());
    step();
    EXPECT_TRUE(fadeOut->isFinished());
    EXPECT_EQ(fadeOut->getNextTransition(), nullptr) << "the chain went to the manager's queue";
    EXPECT_EQ(levelSelect.getTransition(), nullptr);

    // One update: the arriving screen starts under the overlay as the leaving one is hidden.
    step();
    EXPECT_FALSE(m_screen.isVisible());
    EXPECT_EQ(m_screen.getTransition(), nullptr);
    EXPECT_TRUE(levelSelect.isVisible());
    ASSERT_EQ(levelSelect.getTransition(), fadeIn);
    EXPECT_DOUBLE_EQ(fadeIn->overlayAlpha(), 1.0 - 0.064);
    // The manager's always-on-top widgets stay in front; among the screens the arriving one leads.
    const auto& children = m_manager->getRoot()->getChildren();
    const auto arriving = std::find(children.begin(), children.end(), &levelSelect);
    const auto leaving = std::find(children.begin(), children.end(), &m_screen);
    ASSERT_NE(arriving, children.end());
    // Children nearer the start of the list are in front, so the arriving screen must have the
    // smaller index.
    EXPECT_LT(std::distance(children.begin(), arriving), std::distance(children.begin(), leaving));

    // The arriving fade has already had one update: fifteen more finish it and the sixteenth
    // removes it.
    step(16);
    EXPECT_EQ(levelSelect.getTransition(), nullptr);
    EXPECT_TRUE(levelSelect.isVisible());
    EXPECT_TRUE(levelSelect.isFocused());
    EXPECT_EQ(levelSelect.m_finished, std::vector<bool>{true});
    // levelSelect is a local, so it must leave the root before the function ends.
    m_manager->getRoot()->removeChild(&levelSelect);
}

// Covers three ways a chained transition can leave its owner: passed on when the owner is
// replaced, deleted with an owner that names no next window, and deleted when another is set in
// its place.
TEST_F(TransitionTest, AnUnfinishedChainIsHandedOverOrDeletedWithItsOwner)
{
    // Declared before next, so it still exists if that window deletes the chained transition when
    // it is destroyed.
    int deaths = 0;
    Screen next("next");
    m_manager->addWindow(&next);

    // Replaced before it finished: its chain still reaches the next window.
    Transition* first = make(5, 0, 1.0);
    CountedTransition* chained = new CountedTransition(deaths);
    first->setNextTransition(chained);
    first->setNextWindow(&next);
    m_screen.setTransition(first);
    m_screen.setTransition(make(1, 0, 1.0));
    // Replacing the owner must not take the chained transition with it, which by now is waiting in
    // the manager's queue.
    EXPECT_EQ(deaths, 0);
    step();
    EXPECT_EQ(next.getTransition(), chained);

    // Without a next window nothing is queued and the chained transition dies with its owner.
    Transition* lonely = make(5, 0, 0.05);
    lonely->setNextTransition(new CountedTransition(deaths));
    m_screen.setTransition(lonely);
    // Four updates finish the 0.05 s and the fifth removes the transition, deleting what it still
    // holds.
    step(5);
    EXPECT_EQ(m_screen.getTransition(), nullptr);
    EXPECT_EQ(deaths, 1);

    // Setting another next transition deletes the one held.
    Transition holder;
    holder.setNextTransition(new CountedTransition(deaths));
    holder.setNextTransition(nullptr);
    EXPECT_EQ(deaths, 2);
    m_manager->getRoot()->removeChild(&next);
}

// The hook runs while the old transition is being taken off, so one attached inside it must
// survive that removal.
TEST_F(TransitionTest, AFinishedHookMayAttachTheNextEffect)
{
    class Blinker : public Window {
    public:
        void transitionFinished(bool endsVisible) override
        {
            // Reacts to a hidden ending alone; the show attached here ends visible, so the hook
            // does not keep attaching new ones.
            if (!endsVisible) {
                Transition* show = new Transition();
                show->setType(1);
                setTransition(show);
            }
        }
    } blinker;
    m_manager->addWindow(&blinker);
    Transition* hide = new Transition();
    hide->setType(2);
    // Zero is raised to 0.05 s, so the hook runs on the fifth update below.
    hide->setDuration(0.0);
    blinker.setTransition(hide);
    step(5);
    ASSERT_NE(blinker.getTransition(), nullptr);
    EXPECT_EQ(blinker.getTransition()->getType(), 1);
    EXPECT_TRUE(blinker.isVisible());
    m_manager->getRoot()->removeChild(&blinker);
}

// No update runs between queueing and deleting the manager, so the transition is still in the
// queue and is the manager's to delete.
TEST_F(TransitionTest, PendingPairsAreDeletedWithTheManager)
{
    int deaths = 0;
    m_manager->queueTransition(new CountedTransition(deaths), &m_screen);
    // The screen belongs to the fixture, so it is taken out before the root goes away with its
    // manager.
    m_manager->getRoot()->removeChild(&m_screen);
    Manager::deleteInstance();
    EXPECT_EQ(deaths, 1);
    // TearDown removes the screen from the manager's root, so a new manager has to be in place and
    // hold it.
    m_manager = Manager::getInstance();
    m_manager->addWindow(&m_screen);
}

} // namespace
