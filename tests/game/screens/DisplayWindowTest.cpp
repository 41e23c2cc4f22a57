/*
 * Drives the display settings dialog through its check boxes, resolution list and OK button, and
 * checks what lands in Options and which restart notice appears. Options holds the stored settings
 * and DisplayModes the selectable sizes; the dialog takes up both when it is shown, so a test sets
 * them first and then calls open(). A click on a box is imitated in two steps, setToggled for its
 * state and buttonClicked for the dialog's handler, because the handler does not flip the box
 * itself.
 */
#include "game/app/player/Options.h"
#include "game/screens/DisplayModes.h"
#include "game/screens/DisplayWindow.h"
#include "game/screens/NotifyOkWindow.h"
#include "game/screens/OptionsWindow.h"
#include "pzui/CheckBox.h"
#include "pzui/DebugLog.h"
#include "pzui/ListBox.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/EngineAccess.h"

#include "KWindow.h"

namespace {

KDisplayMode reported(int width, int height, int bits) { return KDisplayMode{width, height, bits, 60}; }

// The display dialog over the options menu, on a 1920 x 1080 desktop reporting a few modes.
class DisplayWindowTest : public screentest::ScreenFixture {
protected:
    DisplayWindowTest()
    {
        useScreen(800, 600);
        // Full screen gets four rows from these: 800 x 600, 1024 x 768, 1280 x 720 and 1920 x
        // 1080. Windowed play gets the first three, as a desktop-sized window has no pixels to
        // spare.
        useModes({reported(800, 600, 16), reported(1024, 768, 16), reported(1024, 768, 32), reported(1280, 720, 32),
                  reported(1920, 1080, 32)});
        m_options = addScreen(new OptionsWindow());
        m_display = addScreen(new DisplayWindow());
        m_options->setVisible(true);
    }

    // This body runs before m_fakeDisplay is destroyed, so the list does not outlive the window it
    // was made from.
    ~DisplayWindowTest() override { DisplayModes::deleteInstance(); }

    void useModes(const std::vector<KDisplayMode>& modes)
    {
        // The old list goes before the assignment below destroys the fake display behind it.
        // createInstance gets a plain pointer; m_fakeDisplay keeps the ownership.
        DisplayModes::deleteInstance();
        m_fakeDisplay = testsupport::makeFakeDisplay(1920, 1080, modes);
        DisplayModes::createInstance(m_fakeDisplay.get());
    }

    void open()
    {
        // An earlier call may have left the dialog visible; hiding it makes the next line a fresh
        // showing that takes up the stored options.
        m_display->setVisible(false);
        m_display->setVisible(true);
        step();
    }

    std::string selectedRow() const
    {
        const int row = m_display->getResolutionList()->getSelectedIndex();
        // With no row selected, a negative index turns into a huge size_t and at() throws instead
        // of reading a wrong mode.
        const DisplayMode& mode = m_display->getListedModes().at(static_cast<size_t>(row));
        return std::to_string(mode.width) + "x" + std::to_string(mode.height);
    }

    std::unique_ptr<KWindow> m_fakeDisplay;
    OptionsWindow* m_options = nullptr;
    DisplayWindow* m_display = nullptr;
};

TEST_F(DisplayWindowTest, TheStoredSizeOrTheNearestIsSelectedWithoutCountingAsAChange)
{
    struct Case {
        int width, height;
        bool windowed;
        const char* selected;
    };
    // 1280 x 800 is 80 lines away from 1280 x 720. 1900 x 1000 is closest to 1920 x 1080, but the
    // windowed list lacks that size. The last case is far from everything and ends on the first
    // row, not on the largest mode.
    const Case cases[] = {
        {1024, 768, false, "1024x768"}, {1280, 800, false, "1280x720"}, {1900, 1000, true, "1280x720"},
        {100000, 100000, false, "800x600"},
    };
    Options* options = Options::getInstance();
    for (const Case& c : cases) {
        options->setStoredWidth(c.width);
        options->setStoredHeight(c.height);
        options->setStoredWindowed(c.windowed);
        open();
        EXPECT_EQ(selectedRow(), c.selected) << c.width << "x" << c.height;
        EXPECT_FALSE(m_display->isRestartNeeded()) << c.width;
        EXPECT_EQ(m_display->getFullscreenCheckBox()->isToggled(), !c.windowed);
    }

    // The nearest size is stored on OK, and no notice is needed for it.
    options->setStoredWindowed(false);
    options->setStoredWidth(1280);
    options->setStoredHeight(800);
    open();
    m_display->buttonClicked(m_display->getOkButton());
    EXPECT_FALSE(m_display->getNotice()->isVisible());
    EXPECT_EQ(options->getStoredHeight(), 720);
}

TEST_F(DisplayWindowTest, TheDepthBoxFollowsTheSelectedMode)
{
    Options* options = Options::getInstance();
    options->setStoredWindowed(false);
    options->setStoredWidth(1024);
    options->setStoredHeight(768);
    options->setStoredDepth(32);
    open();
    EXPECT_TRUE(m_display->getColour32CheckBox()->isEnabled());
    EXPECT_TRUE(m_display->getColour32CheckBox()->isToggled());

    struct Case {
        int row;
        bool checked;
        int storedDepth;
    };
    // Row 0 has 16 bits alone and row 2 has 32 alone, so the box is fixed at the one possible
    // depth and storeSettings writes that. Row 1, selected above, has both and leaves the choice
    // open.
    const Case cases[] = {{0, false, 16}, {2, true, 32}};
    for (const Case& c : cases) {
        m_display->getResolutionList()->select(c.row);
        EXPECT_FALSE(m_display->getColour32CheckBox()->isEnabled()) << c.row;
        EXPECT_EQ(m_display->getColour32CheckBox()->isToggled(), c.checked) << c.row;
        m_display->storeSettings();
        EXPECT_EQ(options->getStoredDepth(), c.storedDepth) << c.row;
    }
    // The stored depth is back at 32, but the size has gone from 1024 x 768 to 1280 x 720 since
    // opening.
    EXPECT_TRUE(m_display->isRestartNeeded());

    m_display->getFullscreenCheckBox()->setToggled(false);
    // Row 1 is 1024 x 768 in both lists and has both depths, so windowed play must be what
    // disables the box.
    m_display->getResolutionList()->select(1);
    step();
    EXPECT_FALSE(m_display->getColour32CheckBox()->isEnabled()) << "windowed play has no depth choice";
}

TEST_F(DisplayWindowTest, TheNoticeSaysWhichRestartIsNeeded)
{
    Options* options = Options::getInstance();
    options->setStoredWidth(1024);
    options->setStoredHeight(768);
    StringTable* strings = StringTable::getInstance();

    open();
    m_display->buttonClicked(m_display->getOkButton());
    EXPECT_FALSE(m_display->getNotice()->isVisible());

    open();
    m_display->getSplitScreenCheckBox()->setToggled(true);
    m_display->buttonClicked(m_display->getSplitScreenCheckBox());
    m_display->buttonClicked(m_display->getOkButton());
    ASSERT_TRUE(m_display->getNotice()->isVisible());
    EXPECT_EQ(m_display->getNotice()->getText(), strings->getText("restartleveldisplaychange"));
    EXPECT_TRUE(options->getStoredSplitScreen());

    m_display->getNotice()->setVisible(false);
    open();
    // The boxes keep their state here: the two clicks alone have to ask for a level restart and a
    // game restart.
    m_display->buttonClicked(m_display->getSplitScreenCheckBox());
    m_display->buttonClicked(m_display->getVsyncCheckBox());
    m_display->buttonClicked(m_display->getOkButton());
    EXPECT_EQ(m_display->getNotice()->getText(), strings->getText("displayrestartmessage"))
        << "the game restart wins over the level restart";
    m_display->getNotice()->buttonClicked(m_display->getNotice()->getOkButton());
    step();
    EXPECT_FALSE(m_display->getNotice()->isVisible());
    EXPECT_NE(m_display->getTransition(), nullptr);
}

TEST_F(DisplayWindowTest, FullScreenSwitchesKindsAndUndoesAClickWithoutModes)
{
    Options* options = Options::getInstance();
    options->setStoredWindowed(false);
    options->setStoredWidth(1280);
    options->setStoredHeight(720);
    open();
    m_display->getFullscreenCheckBox()->setToggled(false);
    m_display->buttonClicked(m_display->getFullscreenCheckBox());
    EXPECT_TRUE(options->getStoredWindowed());
    EXPECT_TRUE(m_display->isRestartNeeded()) << "without an engine window the switch waits for a restart";
    // Three sizes now instead of four, with 1920 x 1080 gone. The selection stays on 1280 x 720
    // because both lists have it.
    EXPECT_EQ(m_display->getListedModes().size(), DisplayModes::getInstance()->getWindowedModes().size());
    EXPECT_EQ(selectedRow(), "1280x720");

    // A desktop too small for any window: no windowed modes, and the box goes back.
    useModes({reported(1920, 1080, 32)});
    // The click above stored windowed play, so full screen is put back before the dialog reopens.
    options->setStoredWindowed(false);
    open();
    step();
    EXPECT_FALSE(m_display->getFullscreenCheckBox()->isEnabled());
    // These direct calls reach the handler even though the box is disabled. With an empty windowed
    // list it must tick the box again and leave the stored option alone.
    m_display->getFullscreenCheckBox()->setToggled(false);
    m_display->buttonClicked(m_display->getFullscreenCheckBox());
    EXPECT_TRUE(m_display->getFullscreenCheckBox()->isToggled());
    EXPECT_FALSE(options->getStoredWindowed());
}

} // namespace
