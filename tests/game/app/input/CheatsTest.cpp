/*
 * Sends made-up key events to Cheats and checks the flags they switch. Character events fill a
 * buffer of eight characters that is searched for cheat words, while key-down events act as
 * shortcuts, some of which need Tab to be held according to KInput. Cheats is a singleton with its
 * state in public fields, so a test that needs a clean start deletes it first.
 */
#include "game/app/input/Cheats.h"

#include "KInput.h"
#include "game/app/player/Options.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "tests/game/app/AppFixture.h"

#include <string>

namespace {

class CheatsTest : public apptest::AppFixture {
protected:
    // Cheats goes before the base class removes Options, where the developer code is kept. Tab is
    // released because KInput's key state outlives the fixture.
    ~CheatsTest() override
    {
        KInput::setKeyDown(kKeyTab, false);
        Cheats::deleteInstance();
        PZUI::Input::deleteInstance();
    }

    static void type(Cheats* cheats, const std::string& text)
    {
        // Unsigned, so that a character above 127 would not reach the event as a negative number.
        for (unsigned char character : text) {
            GuiEvent event;
            event.type = GuiEvent::kCharacter;
            event.character = character;
            cheats->onKeyEvent(event);
        }
    }

    static void press(Cheats* cheats, int key, bool withTab)
    {
        // The event itself does not say that Tab is held, so KInput must be set before it is sent.
        // Tab is released again below, so that the next press starts without it.
        KInput::setKeyDown(kKeyTab, withTab);
        GuiEvent event;
        event.type = GuiEvent::kKeyDown;
        event.key = key;
        cheats->onKeyEvent(event);
        KInput::setKeyDown(kKeyTab, false);
    }

    // Relies on the digit keys having consecutive codes.
    static int digit(int value) { return Cheats::kKeyDigit0 + value; }
};

TEST_F(CheatsTest, TypedWordsAreFoundAmongTheLastEightAcceptedCharacters)
{
    struct Case {
        const char* typed;
        bool developerMode;
        bool allLevels;
        const char* buffer;
    };
    // The buffer fills from the right, and a found word resets it to eight spaces. Ten characters
    // keep the last eight: "abcdefghij" leaves "cdefghij". The developer word is a toggle, so
    // typing it twice ends with the mode off. 'X' lies within '0'..'z' and therefore does break a
    // word.
    const Case cases[] = {
        {"levels", false, true, "        "},
        {"xxlevels", false, true, "        "},
        {"quimbel", true, false, "        "},
        {"quimbelquimbel", false, false, "        "},
        // Characters outside '0'..'z' neither enter the buffer nor break a word.
        {"lev els", false, true, "        "},
        {"lev-e{l~s", false, true, "        "},
        {"quim\tbel", true, false, "        "},
        {"levXels", false, false, " levXels"},
        {"Levels", false, false, "  Levels"},
        {"abcdefghij", false, false, "cdefghij"},
    };
    for (const Case& c : cases) {
        Cheats::deleteInstance();
        Cheats* cheats = Cheats::getInstance();
        type(cheats, c.typed);
        EXPECT_EQ(cheats->developerMode, c.developerMode) << c.typed;
        EXPECT_EQ(cheats->allLevelsUnlocked, c.allLevels) << c.typed;
        EXPECT_EQ(cheats->typedCharacters, c.buffer) << c.typed;
    }
}

TEST_F(CheatsTest, TheDeveloperCodeComesFromTheSettings)
{
    // The setter can refuse a code, and the rest would then test nothing.
    ASSERT_TRUE(Options::getInstance()->setDeveloperCode("zq9"));
    Cheats* cheats = Cheats::getInstance();
    type(cheats, "quimbel");
    EXPECT_FALSE(cheats->developerMode);
    // The buffer now ends as "imbelzq9": the code is found although other characters stand before
    // it.
    type(cheats, "zq9");
    EXPECT_TRUE(cheats->developerMode);
}

TEST_F(CheatsTest, DeveloperKeysNeedTheDeveloperModeAndTab)
{
    Cheats* cheats = Cheats::getInstance();
    press(cheats, digit(2), true);
    press(cheats, digit(6), true);
    EXPECT_FALSE(cheats->showPhysicsDebug);
    EXPECT_EQ(cheats->developerDisplayMode, 0);

    type(cheats, "quimbel");
    ASSERT_TRUE(cheats->developerMode);
    struct Case {
        int digit;
        // Pointers to members let one loop check a different flag for each digit.
        bool Cheats::*flag;
    };
    const Case cases[] = {
        {2, &Cheats::showPhysicsDebug},
        {3, &Cheats::showPathDebug},
        {4, &Cheats::showLayerCells},
        {9, &Cheats::showWaterDebug},
    };
    for (const Case& c : cases) {
        press(cheats, digit(c.digit), false);
        EXPECT_FALSE(cheats->*c.flag) << "without Tab, digit " << c.digit;
        press(cheats, digit(c.digit), true);
        EXPECT_TRUE(cheats->*c.flag) << "digit " << c.digit;
        press(cheats, digit(c.digit), true);
        EXPECT_FALSE(cheats->*c.flag) << "digit " << c.digit << " again";
    }

    // The preview mode steps through 1 to 8, and the ninth press returns it to 0.
    for (int step = 1; step <= 9; ++step) {
        press(cheats, digit(6), true);
        EXPECT_EQ(cheats->getScreenPreviewMode(), step % 9);
    }
    // Other digits do nothing.
    press(cheats, digit(1), true);
    press(cheats, digit(5), true);
    EXPECT_FALSE(cheats->showPhysicsDebug || cheats->showPathDebug || cheats->showLayerCells || cheats->showWaterDebug);
}

TEST_F(CheatsTest, TheConsoleKeyClearsTheTypedCharactersOnlyInDeveloperMode)
{
    Cheats* cheats = Cheats::getInstance();
    type(cheats, "lev");
    press(cheats, Cheats::kKeyBackquote, false);
    type(cheats, "els");
    EXPECT_TRUE(cheats->allLevelsUnlocked);

    Cheats::deleteInstance();
    cheats = Cheats::getInstance();
    // Finding the word already clears the buffer, so "lev" starts on a blank one and only the
    // console key can remove it.
    type(cheats, "quimbel");
    type(cheats, "lev");
    press(cheats, Cheats::kKeyBackquote, false);
    type(cheats, "els");
    EXPECT_FALSE(cheats->allLevelsUnlocked);
    EXPECT_EQ(cheats->typedCharacters, "     els");
}

TEST_F(CheatsTest, TheConsoleKeyOpensAndClosesTheConsoleOnlyInDeveloperMode)
{
    // A manager without a screen still has its console.
    Manager* manager = Manager::getInstance();
    Cheats* cheats = Cheats::getInstance();
    press(cheats, Cheats::kKeyBackquote, true);
    EXPECT_FALSE(manager->isConsoleOpen());

    type(cheats, "quimbel");
    press(cheats, Cheats::kKeyBackquote, false);
    EXPECT_TRUE(manager->isConsoleOpen());
    press(cheats, Cheats::kKeyBackquote, true);
    EXPECT_FALSE(manager->isConsoleOpen());
    // The fixture does not delete the manager, so the test does it itself.
    Manager::deleteInstance();
}

} // namespace
