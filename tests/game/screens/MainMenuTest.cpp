/*
 * Checks the main menu's layout at several screen sizes, where its buttons lead, and what it logs
 * and draws. The fixture adds the menu together with the screens its buttons open, because a click
 * acts on both sides: it moves the focus lock and sets up the target at once. The transitions then
 * run over later updates. For a change of screen the tests let the menu settle, take one step to
 * start the target's transition, and let that settle too. The drawing test reads single pixels
 * from a window that isn't shown on a display.
 */
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/ConfirmExitWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SplashAdWindow.h"
#include "pzui/FancyWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Label.h"
#include "pzui/Languages.h"
#include "pzui/Shapes.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// Its temporary graphics folder starts empty, so the menu runs without pictures unless a test
// writes some.
class MainMenuTest : public screentest::ScreenFixture {
protected:
    // The menu shown and focus-locked with the screens it hands over to, as after the logo screens.
    void showMenu(int width = 1366, int height = 768)
    {
        useScreen(width, height);
        addMenuScreens();
    }

    // Separate from showMenu() so that a window, a controller or an image map can be set up after
    // useScreen() but before the menu is built.
    void addMenuScreens()
    {
        m_menu = addScreen(new MainMenu(m_graphics.path() + "/"));
        m_levelSelect = addScreen(new LevelSelect());
        m_options = addScreen(new OptionsWindow());
        m_exit = addScreen(new ConfirmExitWindow());
        addScreen(new ChangePlayerWindow());
        addScreen(new SplashAdWindow());
        m_menu->setVisible(true);
        m_menu->setFocusLock(true);
        step();
    }

    // Goes through a mouse click at the button's place on the screen, so the button's position and
    // the event dispatch are tested along with the handler.
    static void clickOn(const PZUI::Window* button) { click(screenX(*button), screenY(*button)); }

    testsupport::TempDir m_graphics;
    MainMenu* m_menu = nullptr;
    LevelSelect* m_levelSelect = nullptr;
    OptionsWindow* m_options = nullptr;
    ConfirmExitWindow* m_exit = nullptr;
};

// The frame's size is compared only when framed is true; the zeros in the other rows are
// placeholders.
struct LayoutCase {
    int screenWidth;
    int screenHeight;
    int playX;
    int playY;
    int exitX;
    bool framed;
    int frameWidth;
    int frameHeight;
    int welcomeX;
    int welcomeY;
    int welcomeWidth;
};

TEST_F(MainMenuTest, LayoutPositionsFollowTheScreenSize)
{
    // The rows follow from the 1024 one. At 800 the values are scaled by 800 / 1024, so 412
    // becomes 322 and 638 becomes 498. On wider screens x moves by half the added menu width: 412
    // + 128 = 540 at 1280 and 412 + 171 = 583 at 1366, where the width stops growing. A frame adds
    // 32 pixels to each dimension: 1280 x 768 gives 1312 x 800.
    const LayoutCase cases[] = {
        {800, 600, 322, 4, 662, false, 0, 0, 270, 498, 270},
        {1024, 768, 412, 5, 847, false, 0, 0, 346, 638, 346},
        {1280, 800, 540, 5, 975, true, 1312, 800, 474, 638, 346},
        {1366, 768, 583, 5, 1018, false, 0, 0, 517, 638, 346},
        {1920, 1080, 583, 5, 1018, true, 1398, 800, 517, 638, 346},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        // Removes the options loaded for the previous row, so that the file written next is what
        // the new menu sees. The stream is a temporary and is closed at the end of its statement,
        // before the menu is built.
        Options::deleteInstance();
        std::ofstream(Paths::getInstance()->getUserFolder() + "options.xml")
            << "<options><display width=\"" << c.screenWidth << "\" height=\"" << c.screenHeight
            << "\" depth=\"32\" windowed=\"true\"/></options>";
        MainMenu menu;
        const bool small = c.screenWidth < 1024;
        EXPECT_EQ(menu.getWidth(), small ? 800 : std::min(c.screenWidth, 1366));
        EXPECT_EQ(menu.getHeight(), small ? 600 : 768);
        EXPECT_EQ(menu.getPlayButton()->getMarginX(), c.playX);
        EXPECT_EQ(menu.getPlayButton()->getMarginY(), c.playY);
        EXPECT_EQ(menu.getExitButton()->getMarginX(), c.exitX);
        // An ASSERT, because the frame window is dereferenced below when one is expected.
        ASSERT_EQ(menu.getFrameWindow() != nullptr, c.framed);
        if (c.framed) {
            EXPECT_EQ(menu.getFrameWindow()->getWidth(), c.frameWidth);
            EXPECT_EQ(menu.getFrameWindow()->getHeight(), c.frameHeight);
        }
        EXPECT_EQ(menu.getWelcomeBox()->getMarginX(), c.welcomeX);
        EXPECT_EQ(menu.getWelcomeBox()->getMarginY(), c.welcomeY);
        EXPECT_EQ(menu.getWelcomeBox()->getWidth(), c.welcomeWidth);
        // Without its picture a button keeps the default 100 pixels, scaled on a small screen.
        EXPECT_EQ(menu.getPlayButton()->getWidth(), small ? 78 : 100);
        EXPECT_TRUE(menu.getTwoPlayerButton()->isVisible());
        EXPECT_FALSE(menu.getMoreGamesButton()->isVisible());
    }
}

TEST_F(MainMenuTest, PlayButtonsHandOverToTheLevelSelectWithTheirPlayerCount)
{
    showMenu();
    struct Case {
        bool twoPlayers;
        int players;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.players);
        // The previous round ended with the level select in front and the menu hidden, so the
        // starting state is restored by hand.
        m_levelSelect->setVisible(false);
        m_levelSelect->setFocusLock(false);
        m_menu->setVisible(true);
        m_menu->setFocusLock(true);
        step();
        clickOn(c.twoPlayers ? m_menu->getTwoPlayerButton() : m_menu->getPlayButton());
        // No step lies between the click and these checks: the player count, the page and the
        // focus lock are set by the click itself, and only the fades need updates.
        EXPECT_EQ(Options::getInstance()->getNumPlayers(), c.players);
        EXPECT_EQ(m_levelSelect->getPlayers(), c.players);
        EXPECT_EQ(m_levelSelect->getPage(), 0);
        EXPECT_TRUE(m_levelSelect->isFocusLocked());
        EXPECT_FALSE(m_menu->isFocusLocked());
        stepUntilSettled(*m_menu);
        EXPECT_FALSE(m_menu->isVisible()) << "the menu faded to black and hid";
        step();
        stepUntilSettled(*m_levelSelect);
        EXPECT_TRUE(m_levelSelect->isVisible()) << "then the level select faded in";
    }
}

TEST_F(MainMenuTest, OptionsCreatesTheDefaultProfileWhenNoneIsActive)
{
    // The first string gives the name of the default profile, and %1% in the second is replaced by
    // the active profile's name.
    screentest::loadStrings({{"player1name", "Diver"}, {"profilewelcome", "Welcome, %1%!"}});
    showMenu();
    ASSERT_FALSE(Profiles::getInstance()->hasActiveProfile());
    EXPECT_FALSE(m_menu->getWelcomeLabel()->isVisible());
    EXPECT_FALSE(m_menu->getChangePlayerButton()->isVisible());

    // Set to the other origin beforehand, so that the later check proves the menu sets it and
    // doesn't just find a default.
    m_options->setOpenedFrom(OptionsWindow::kOpenedFromGame);
    clickOn(m_menu->getOptionsButton());
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Diver");
    EXPECT_EQ(m_options->getOpenedFrom(), OptionsWindow::kOpenedFromMainMenu);
    EXPECT_TRUE(m_options->isFocusLocked());
    step();
    EXPECT_TRUE(m_menu->getWelcomeLabel()->isVisible()) << "the welcome line shows from the next update on";
    EXPECT_EQ(m_menu->getWelcomeLabel()->getText(), "Welcome, Diver!");

    stepUntilSettled(*m_menu);
    step();
    stepUntilSettled(*m_options);
    EXPECT_TRUE(m_options->isVisible());
    EXPECT_FALSE(m_menu->isVisible());
}

TEST_F(MainMenuTest, ExitOpensTheConfirmationOverTheMenu)
{
    showMenu();
    clickOn(m_menu->getExitButton());
    EXPECT_FALSE(m_menu->isFocusLocked());
    EXPECT_TRUE(m_exit->isFocusLocked());
    ASSERT_NE(m_exit->getTransition(), nullptr);
    const int updates = stepUntilSettled(*m_exit);
    // 0.3 / 0.016 is 18.75, so the slide needs 19 updates; the tolerance allows for the updates at
    // either end.
    EXPECT_NEAR(updates, 19, 2) << "0.3 s at 16 ms per update";
    EXPECT_TRUE(m_exit->isVisible());
    EXPECT_TRUE(m_menu->isVisible()) << "the menu stays beneath the dimmed dialog";
}

TEST_F(MainMenuTest, AControllersAButtonStartsOnePlayer)
{
    useScreen(1366, 768);
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    screentest::VirtualPad pad;
    ASSERT_TRUE(pad.isAttached());
    addMenuScreens();
    // Starts at two players, so that the 1 checked below must come from the button and can't be
    // left over.
    Options::getInstance()->setNumPlayers(2);
    pad.setButton(0, true);
    step();
    EXPECT_TRUE(m_levelSelect->isFocusLocked());
    EXPECT_EQ(m_levelSelect->getPlayers(), 1);
    EXPECT_EQ(Options::getInstance()->getNumPlayers(), 1);
    pad.setButton(0, false);
    // The screens have to go before the pad and the window, which are locals and end with this
    // body.
    removeScreens();
}

// A missing picture is logged and draws nothing; a missing text shows the string table's mark and
// leaves a line in the debug log.
TEST_F(MainMenuTest, MissingPicturesAndTextsAreLogged)
{
    showMenu();
    EXPECT_TRUE(logged("Main menu: no picture 'playbutton'"));
    EXPECT_TRUE(logged("Main menu: no background picture 'main_page_wide'"));
    EXPECT_EQ(m_menu->getPlayButton()->getCaption(), "#####");
    // Called directly because this button is hidden in the menu, so a click on the screen isn't
    // the way to reach it.
    m_menu->buttonClicked(m_menu->getMoreGamesButton());
    EXPECT_TRUE(logged("No more-games page is configured")) << "the address is a setting, empty by default";
    Languages::getInstance()->setLanguage(1);
    step();
    m_menu->draw();
    std::ifstream debugLog(Paths::getInstance()->getUserFolder() + "debugfile.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string debugText((std::istreambuf_iterator<char>(debugLog)), std::istreambuf_iterator<char>());
    EXPECT_NE(debugText.find("##### windowtitle not found in string table."), std::string::npos);
}

// What a player sees on a 1280 x 800 screen: the 1366-pixel background cut equally on both sides
// (43 pixels each), the play button in its place over it, the frame above and below the menu.
TEST_F(MainMenuTest, TheBackgroundIsCentredAndTheButtonsStandOverIt)
{
    // The manager first, so that it runs without a screen and leaves the test's window alone.
    useScreen(1280, 800);
    testsupport::HeadlessWindow screen(1280, 800);
    ASSERT_TRUE(screen.isOpen());
    const uint32_t kBlue = 0xFF0000FF;
    const uint32_t kGreen = 0xFF00FF00;
    // Shorter than the real picture: the software renderer of the tests fails on textures this wide
    // and over about 640 pixels high.
    screentest::writePicture(m_graphics, "main_page_wide", 1366, 600, kBlue, 171, kGreen);
    // The image maps are dropped first, so that the next getInstance() reads the XML from the
    // test's folder. This has to happen before the menu is built: the play button then takes its 8
    // x 8 cell's size, not the default 100 pixels.
    ImageMaps::deleteInstance();
    ImageMaps::setFolder(m_graphics.path());
    screentest::writePicture(m_graphics, "buttons", 8, 8, 0xFFFF0000);
    m_graphics.writeFile("imagemaps.xml",
                         "<imagemaps><imagemap name=\"buttons\" alwaysneeded=\"true\" width=\"8\" height=\"8\">"
                         "<cell name=\"playbutton\" x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\"/></imagemap></imagemaps>");
    ImageMaps::getInstance()->getMap("buttons")->load();

    addMenuScreens();
    // White occurs in none of the pictures, so a pixel that is still white was not drawn on.
    screen.clear(255, 255, 255);
    m_menu->draw();

    // The two samples lie on either side of x = 128, where the green strip ends once 43 of its 171
    // pixels are cut off.
    EXPECT_EQ(screen.pixelAt(120, 400), kGreen) << "the strip ends 171 - 43 pixels into the screen";
    EXPECT_EQ(screen.pixelAt(135, 400), kBlue);
    EXPECT_NE(screen.pixelAt(640, 8), 0xFFFFFFFFu) << "the frame covers the 16 pixels above the menu";
    EXPECT_NE(screen.pixelAt(640, 8), kBlue);
    const PZUI::GraphicButton* play = m_menu->getPlayButton();
    EXPECT_EQ(play->getScreenLeft(), 540);
    // The menu is 768 high and centred in 800, so it starts at 16. The margin of 5 is measured
    // from its bottom edge and the button is 8 high, which gives 771.
    EXPECT_EQ(play->getScreenTop(), 16 + 768 - 5 - 8);
    EXPECT_EQ(screen.pixelAt(play->getScreenLeft() + 4, play->getScreenTop() + 4), 0xFFFF0000u);

    // The screens go before the image maps their buttons draw from. The folder is set outside the
    // instance and would otherwise still point to this test's temporary folder in later tests.
    removeScreens();
    ImageMaps::deleteInstance();
    ImageMaps::setFolder("");
    Shapes::deleteInstance();
}

} // namespace
