/*
 * Checks how dialogs open over a screen and close back to it: who holds the focus lock, who takes
 * a click and when a window ends up hidden. Dialogs are opened and closed by window name, step
 * moves the 16 ms clock, and click counters and flags give the result. A full-screen button lies
 * behind the dialog, so a press that gets past the dialog is counted there.
 */
#include "game/screens/ScreenFramework.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/screens/FramedDialog.h"
#include "game/screens/OptionsWindow.h"
#include "pzui/Button.h"
#include "pzui/Listener.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// A full-screen window with one big button that counts its clicks.
class BehindScreen : public PZUI::Window, public PZUI::Listener {
public:
    BehindScreen()
    {
        setName("behind");
        setSize(800, 600);
        // Covers the whole 800 x 600 area, so a click at (10, 10) that gets past the dialog is
        // counted here.
        m_button.setMargins(0, 0);
        m_button.setSize(800, 600);
        addChild(&m_button);
        m_button.setListener(this);
    }
    void buttonClicked(PZUI::Window* sender) override
    {
        if (sender == &m_button)
            ++clicks;
    }
    int clicks = 0;

private:
    PZUI::Button m_button;
};

class TestDialog : public FramedDialog {
public:
    explicit TestDialog(const Look& look) : FramedDialog(1, "testdialog", look)
    {
        // The 400 x 200 frame leaves (10, 10) outside it, which the click test relies on.
        placeCentred(400, 200);
        m_ok = makeTextButton(0, "ok", 0, 20, 180, kAnchorCentre, kAnchorBottom);
    }
    void buttonClicked(PZUI::Window* sender) override
    {
        if (sender == m_ok.get())
            ++okClicks;
    }
    PZUI::TextButton* ok() const { return m_ok.get(); }
    int okClicks = 0;

private:
    std::unique_ptr<PZUI::TextButton> m_ok;
};

class ScreenFrameworkTest : public screentest::ScreenFixture {
protected:
    void SetUp() override
    {
        useScreen(800, 600);
        m_behind = addScreen(new BehindScreen());
        // addScreen hides what it adds, so the screen is shown again and given the lock that
        // openDialog has to take from it.
        m_behind->setVisible(true);
        m_behind->setFocusLock(true);
        FramedDialog::Look look;
        look.backdrop = FramedDialog::Backdrop::Dimmed;
        m_dialog = addScreen(new TestDialog(look));
        step();
    }

    // Both are owned by the fixture's screen list, which deletes them before the manager.
    BehindScreen* m_behind = nullptr;
    TestDialog* m_dialog = nullptr;
};

TEST_F(ScreenFrameworkTest, AShownDialogTakesEveryClickAndAClosingOneLetsThemThrough)
{
    ASSERT_TRUE(openDialog(*m_behind, "testdialog"));
    EXPECT_FALSE(m_behind->isFocusLocked());
    EXPECT_TRUE(m_dialog->isFocusLocked());
    EXPECT_TRUE(m_dialog->isVisible());

    // Three updates are 48 ms, too short for the slide to end.
    step(3);
    ASSERT_NE(m_dialog->getTransition(), nullptr) << "still sliding in";
    click(screenX(*m_dialog->ok()), screenY(*m_dialog->ok()));
    click(10, 10);
    EXPECT_EQ(m_dialog->okClicks, 0) << "the opening slide blocks the dialog's buttons";
    EXPECT_EQ(m_behind->clicks, 0) << "and the dialog already takes the events";

    stepUntilSettled(*m_dialog);
    click(10, 10);
    EXPECT_EQ(m_behind->clicks, 0) << "a point far outside the frame still belongs to the dialog";
    click(screenX(*m_dialog->ok()), screenY(*m_dialog->ok()));
    EXPECT_EQ(m_dialog->okClicks, 1);

    // The lock changes hands during the call, before any update; only hiding the dialog waits for
    // the end of the slide.
    ASSERT_TRUE(closeDialogTo(*m_dialog, "behind"));
    EXPECT_TRUE(m_behind->isFocusLocked());
    EXPECT_FALSE(m_dialog->isFocusLocked());
    step();
    click(10, 10);
    EXPECT_EQ(m_behind->clicks, 1) << "a dialog sliding away lets the events through";

    // One update of the closing slide is already spent: 0.25 / 0.016 is about 15.6, which leaves
    // about 15 to count.
    const int updates = stepUntilSettled(*m_dialog);
    EXPECT_FALSE(m_dialog->isVisible());
    // 0.25 s at 16 ms per update.
    EXPECT_NEAR(updates, 15, 2);
}

TEST_F(ScreenFrameworkTest, ADialogCoversTheOptionsMenuOnceOpenAndClosingBackUncoversIt)
{
    auto* options = addScreen(new OptionsWindow());
    FramedDialog::Look look;
    look.coversOptions = true;
    auto* subDialog = addScreen(new TestDialog(look));
    // SetUp has already added a window named testdialog, so this one needs a name of its own to be
    // found.
    subDialog->setName("subdialog");
    options->setVisible(true);
    options->setFocusLock(true);

    ASSERT_TRUE(openDialog(*options, "subdialog"));
    step();
    EXPECT_FALSE(options->isCoveredByDialog()) << "covered only once the dialog has finished opening";
    stepUntilSettled(*subDialog);
    EXPECT_TRUE(options->isCoveredByDialog());

    ASSERT_TRUE(closeDialogTo(*subDialog, "optionswindow"));
    EXPECT_FALSE(options->isCoveredByDialog()) << "drawn again beneath the closing fade";
    EXPECT_TRUE(options->isFocusLocked());
    // The closing fade ends a transition too, and that end must not be taken for a finished
    // opening.
    stepUntilSettled(*subDialog);
    EXPECT_FALSE(options->isCoveredByDialog()) << "a dialog that ends hidden covers nothing";
}

TEST_F(ScreenFrameworkTest, BlackClearAndErrorLabelRules)
{
    FramedDialog::Look look;
    look.clearsBlack = true;
    auto* clearing = addScreen(new TestDialog(look));
    clearing->setName("clearing");
    step();
    EXPECT_FALSE(Manager::getInstance()->isClearColourRequested()) << "every update starts without a request";
    clearing->setVisible(true);
    step();
    EXPECT_TRUE(Manager::getInstance()->isClearColourRequested()) << "the shown dialog asks for black each update";

    PZUI::Window input;
    PZUI::Window other;
    PZUI::Window errorLabel;
    // The first argument is the window whose text changed; the label goes only when that is the
    // watched input.
    hideErrorOnTextChange(&other, &input, &errorLabel);
    EXPECT_TRUE(errorLabel.isVisible());
    hideErrorOnTextChange(&input, &input, &errorLabel);
    EXPECT_FALSE(errorLabel.isVisible());
}

TEST_F(ScreenFrameworkTest, AMissingWindowNameLogsOneLineAndChangesNothing)
{
    EXPECT_FALSE(openDialog(*m_behind, "nosuchdialog"));
    // The failed call must leave the lock here, or no window would hold it.
    EXPECT_TRUE(m_behind->isFocusLocked());
    EXPECT_TRUE(logged("No screen named 'nosuchdialog'"));
}

} // namespace
