/*
 * Checks the two dialogs that ask whether the player uses a mouse or a tablet. Each is a child of
 * an owner screen whose full-size button counts the presses that reach it. The tests show the
 * dialog, let time pass and press its answers: the first answer stands, and the switch offer also
 * ignores early presses and starts afresh at each showing.
 */
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/SwitchToTabletWindow.h"

#include <gtest/gtest.h>

#include "pzui/Button.h"
#include "pzui/Listener.h"
#include "pzui/TextButton.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// A screen with a button over its whole area and a question dialog of its own, as the game window
// and the controls dialog hold theirs.
template <class Dialog>
class OwnerScreen : public PZUI::Window, public PZUI::Listener {
public:
    OwnerScreen()
    {
        setName("owner");
        setSize(800, 600);
        m_button.setSize(800, 600);
        addChild(&m_button);
        m_button.setListener(this);
        addChild(&dialog);
    }
    void buttonClicked(PZUI::Window*) override { ++clicks; }

    // A member of the owner, so it is deleted along with it and is not passed to addScreen.
    Dialog dialog;
    int clicks = 0;

private:
    PZUI::Button m_button;
};

class TabletQuestionDialogTest : public screentest::ScreenFixture {
protected:
    void SetUp() override { useScreen(800, 600); }

    template <class Dialog>
    OwnerScreen<Dialog>* addOwner()
    {
        // addScreen hides the owner only; its dialog keeps its own visibility, and each test shows
        // it when its timing should start.
        auto* owner = addScreen(new OwnerScreen<Dialog>());
        owner->setVisible(true);
        owner->setFocusLock(true);
        step();
        return owner;
    }

    static void press(const PZUI::TextButton* button) { click(screenX(*button), screenY(*button)); }
};

TEST_F(TabletQuestionDialogTest, TheSwitchOfferIgnoresPressesInItsFirstThreeQuartersOfASecond)
{
    auto* owner = addOwner<SwitchToTabletWindow>();
    SwitchToTabletWindow& offer = owner->dialog;
    ASSERT_FALSE(offer.isVisible());
    offer.setVisible(true);
    // Each update adds 0.01 s to the shown time: 50 give 0.5 s, below the 0.75 s guard, and 30
    // more give 0.8 s, past it.
    step(50);
    press(offer.getMouseButton());
    EXPECT_FALSE(offer.choseMouse()) << "0.5 s after it appeared";
    step(30);
    press(offer.getMouseButton());
    EXPECT_TRUE(offer.choseMouse()) << "0.8 s after it appeared";
    press(offer.getTabletButton());
    EXPECT_FALSE(offer.choseTablet()) << "the first answer wins";
    click(5, 5);
    EXPECT_EQ(owner->clicks, 0) << "the shown dialog takes every press";

    // Hiding and showing again must clear both the answer and the shown time, without an update in
    // between.
    offer.setVisible(false);
    offer.setVisible(true);
    EXPECT_FALSE(offer.choseMouse()) << "a new showing asks again";
    EXPECT_DOUBLE_EQ(offer.getShownTime(), 0.0);
    step();
    press(offer.getTabletButton());
    EXPECT_FALSE(offer.choseTablet()) << "and restarts the guard";
}

TEST_F(TabletQuestionDialogTest, TheClickToGoConfirmationAcceptsAnImmediatePress)
{
    auto* owner = addOwner<NotTabletConfirmWindow>();
    NotTabletConfirmWindow& confirm = owner->dialog;
    EXPECT_EQ(confirm.getName(), "confirmwindow");
    confirm.setVisible(true);
    // A single update, far too short for a guard like the switch offer's, so the press below shows
    // that this dialog has none.
    step();
    press(confirm.getTabletButton());
    EXPECT_TRUE(confirm.choseTablet());
    press(confirm.getMouseButton());
    EXPECT_FALSE(confirm.choseMouse());
}

} // namespace
