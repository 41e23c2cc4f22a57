#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/screens/ControlsWindow.h"
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/SwitchToTabletWindow.h"
#include "game/screens/TipWindow.h"
#include "game/world/Level.h"
#include "pzui/CheckBox.h"
#include "pzui/GuiSettings.h"
#include "pzui/Input.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// A first run on a pointer that jumps the way a finger on a touch screen makes it jump (three jumps
// of over 200 pixels, each after a rest): the game switches to touch controls as the comic at the
// end of Down the Drain Stage Two finishes, and asks. The next level opens with its own tip, whose
// Continue answers a click, and the player's answer is kept. The controls dialog asks the same
// later, and its mouse answer undoes the switch as the level's does. All of it through SDL's event
// queue and the screens' own openers.
namespace {

using screentest::RealGame;

constexpr int kMouseKeyboard = 0;
constexpr int kTouch = 2;

struct Answer {
    const char* name;
    bool tablet;
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << answer.name;
}

class TouchQuestionFlowTest : public screentest::FrontEndFixture, public ::testing::WithParamInterface<Answer> {
protected:
    // Half a second and more of rest, then a jump of 300 pixels: three times.
    void jumpLikeAFinger()
    {
        const int spots[][2] = {{200, 200}, {500, 200}, {200, 200}, {500, 200}};
        game().pointAt(spots[0][0], spots[0][1]);
        game().frame(40);
        for (int jump = 1; jump < 4; ++jump) {
            game().pointAt(spots[jump][0], spots[jump][1]);
            game().frame(40);
        }
    }

    // The level at that place of the level list started from its play dialog: the game settled.
    void startListedLevel(int index)
    {
        LevelSelect* select = levelSelect();
        ASSERT_TRUE(game().settle(select));
        game().clickOn(openPlayDialog(index)->getPlayButton());
        readComicIntoTheGame();
    }

    // The player grown to each sub-level's goal in turn until the level is won.
    void growToTheGoal()
    {
        GameWindow* play = gameWindow();
        for (int frame = 0; frame < 1200 && !play->isVictoryReached(); ++frame) {
            const std::shared_ptr<ElementEntity> player = play->getPlayer(0);
            if (player && play->getLevel() && player->getArea() < play->getLevel()->getTriggerArea())
                player->setArea(1.01 * play->getLevel()->getTriggerArea());
            game().frame();
        }
        ASSERT_TRUE(play->isVictoryReached());
    }

    static std::string savedOptions()
    {
        std::ifstream file(Paths::getInstance()->getUserFolder() + "options.xml");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static TipWindow* tip() { return dynamic_cast<TipWindow*>(tipWindow()); }
    static SwitchToTabletWindow* question()
    {
        return dynamic_cast<SwitchToTabletWindow*>(gameWindow()->getSwitchToTabletWindow());
    }
};

TEST_P(TouchQuestionFlowTest, TheNextLevelShowsItsOwnTipAndTheAnswerIsKept)
{
    const Answer answer = GetParam();
    RealGame::Setup firstRun;
    firstRun.previousRuns = 0;
    start(firstRun);
    Options* options = Options::getInstance();
    ASSERT_TRUE(PZUI::Input::getInstance()->isJumpDetectorEnabled());
    ASSERT_TRUE(options->getCustomCursor());
    ASSERT_EQ(options->getControlMethodType(), kMouseKeyboard);

    // Every level open, as the developers' word opens them; the fifth of the list ends in a comic.
    reachLevelSelect();
    game().type("levels");
    startListedLevel(4);
    GameWindow* play = gameWindow();
    ASSERT_EQ(play->getMultiLevelName(), "sink1part2");
    closeTip();
    growToTheGoal();

    ComicWindow* comic = comicWindow();
    ASSERT_TRUE(game().settle(comic));
    jumpLikeAFinger();
    RealGame::turnPages(comic, [&] { game().clickOn(comic->getNextButton()); });
    // With no answer yet, the pointer alone has decided.
    EXPECT_EQ(options->getControlMethodType(), kTouch);
    EXPECT_TRUE(options->getProbablyTablet());
    EXPECT_FALSE(options->getCustomCursor());
    EXPECT_FALSE(play->isTipActive()) << "no tip for the level just won";

    VictoryWindow* victory = victoryWindow();
    ASSERT_TRUE(game().settle(victory));
    game().clickOn(victory->getContinueButton());
    startListedLevel(5);
    ASSERT_EQ(play->getMultiLevelName(), "paddlers1");
    ASSERT_TRUE(game().settle(tip(), 120));
    const std::string ownTip = StringTable::getInstance()->getText("tip_paddlers1_text");
    EXPECT_EQ(tip()->getTextBox()->getText(), ownTip);

    ASSERT_TRUE(RealGame::isSettled(question())) << "the game asks";
    // Its answers name a way of playing, so it asks which, whether the switch is made already or not.
    const std::string asked = question()->getMessage()->getText();
    EXPECT_NE(asked.find("Which do you use?"), std::string::npos) << asked;
    game().frame(60);
    game().shoot("touchquestion-nextlevel");
    game().clickOn(answer.tablet ? question()->getTabletButton() : question()->getMouseButton());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(question()); }, 10));
    ASSERT_TRUE(game().settle(tip(), 60));
    EXPECT_EQ(tip()->getTextBox()->getText(), ownTip);
    game().shoot(std::string("tip-after-") + answer.name);
    // A pointer held for steering could not reach the tip's button.
    EXPECT_FALSE(PZUI::Input::getInstance()->isRelativeMouseMode()) << "the pointer is free while the tip is up";
    game().clickOn(tip()->getContinueButton());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(tip()); }, 60)) << "Continue answers a click";
    EXPECT_FALSE(play->isTipActive());
    EXPECT_EQ(PZUI::Input::getInstance()->isRelativeMouseMode(), !answer.tablet) << "the mouse steers once play runs";

    const std::string saved = savedOptions();
    if (answer.tablet) {
        EXPECT_EQ(options->getControlMethodType(), kTouch);
        EXPECT_TRUE(options->getProbablyTablet());
        EXPECT_NE(saved.find("type=\"touch\""), std::string::npos) << saved;
    } else {
        EXPECT_EQ(options->getControlMethodType(), kMouseKeyboard);
        EXPECT_FALSE(options->getProbablyTablet());
        EXPECT_TRUE(options->getCustomCursor());
        EXPECT_TRUE(PZUI::GuiSettings::current().customCursor);
        EXPECT_NE(saved.find("probablytablet=\"false\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("customcursor=\"true\""), std::string::npos) << saved;
        EXPECT_EQ(saved.find("type=\"touch\""), std::string::npos) << saved;
    }

    // The pointer goes on jumping; the first level's comic, read to its end, changes nothing now.
    game().tapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(game().settle(pauseMenu()));
    game().clickOn(pauseMenu()->getLevelSelectButton());
    ASSERT_TRUE(game().settle(levelSelect()));
    game().clickOn(openPlayDialog(0)->getPlayButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(comic); }));
    jumpLikeAFinger();
    RealGame::turnPages(comic, [&] { game().clickOn(comic->getNextButton()); });
    EXPECT_TRUE(game().settle(play));
    EXPECT_EQ(options->getControlMethodType(), answer.tablet ? kTouch : kMouseKeyboard);
    EXPECT_EQ(options->getProbablyTablet(), answer.tablet);
    EXPECT_FALSE(RealGame::isSettled(question())) << "asked once";
}

// A new player whose pointer jumps while the first level's opening comic is read: the level about to
// start shows its tip in the words of touch controls, and once the player has answered, in the words of
// the controls the answer chose.
TEST_P(TouchQuestionFlowTest, TheFirstLevelsTipSpeaksOfTheControlsTheAnswerChose)
{
    const Answer answer = GetParam();
    RealGame::Setup firstRun;
    firstRun.previousRuns = 0;
    start(firstRun);
    reachLevelSelect();
    game().clickOn(openPlayDialog(0)->getPlayButton());
    ComicWindow* comic = comicWindow();
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(comic); }));
    jumpLikeAFinger();
    RealGame::turnPages(comic, [&] { game().clickOn(comic->getNextButton()); });
    ASSERT_TRUE(game().settle(gameWindow()));
    ASSERT_TRUE(game().settle(tip(), 120));
    StringTable* strings = StringTable::getInstance();
    EXPECT_EQ(tip()->getTextBox()->getText(), strings->getText("tip_sink1part1_clicktoswim_text"));

    ASSERT_TRUE(RealGame::isSettled(question()));
    game().frame(60);
    game().clickOn(answer.tablet ? question()->getTabletButton() : question()->getMouseButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isGone(question()); }, 10));
    ASSERT_TRUE(game().settle(tip(), 60));
    EXPECT_EQ(tip()->getTextBox()->getText(),
              strings->getText(answer.tablet ? "tip_sink1part1_clicktoswim_text" : "tip_sink1part1_text"));
    game().clickOn(tip()->getContinueButton());
    EXPECT_TRUE(game().runUntil([&] { return RealGame::isGone(tip()); }, 60));
}

// A later run of a player who answered "tablet", or never answered: unticking click to swim in the
// controls asks which the player uses, and "I use a mouse" leaves the game as the same answer in a
// level does. The options menu writes it as it closes.
TEST_P(TouchQuestionFlowTest, TheControlsDialogsMouseAnswerUndoesTheSwitchAsTheLevelsDoes)
{
    const Answer answer = GetParam();
    RealGame::Setup afterTheSwitch;
    afterTheSwitch.root = "probablytablet=\"true\" customcursor=\"false\" customcursorbeforetouch=\"true\"";
    afterTheSwitch.elements = "<controlmethod type=\"touch\"/>";
    start(afterTheSwitch);
    Options* options = Options::getInstance();
    ASSERT_EQ(options->getControlMethodType(), kTouch);
    ASSERT_FALSE(options->getCustomCursor());

    game().clickOn(reachMainMenu()->getOptionsButton());
    OptionsWindow* menu = optionsWindow();
    ASSERT_TRUE(game().settle(menu));
    game().clickOn(menu->getControlsButton());
    auto* controls = RealGame::screen<ControlsWindow>("controlswindow");
    ASSERT_TRUE(game().settle(controls));
    PZUI::CheckBox* clickToSwim = controls->getClickToGoCheckBox();
    ASSERT_TRUE(clickToSwim->isToggled());
    game().clickOn(clickToSwim);
    NotTabletConfirmWindow* confirmation = controls->getTabletConfirmation();
    ASSERT_TRUE(confirmation->isVisible());
    // Answered by "I use a pen tablet" or "I use a mouse", it asks which, and says why it asks.
    const std::string message = confirmation->getMessage()->getText();
    EXPECT_NE(message.find("Which do you use?"), std::string::npos) << message;
    EXPECT_NE(message.find("pen tablet"), std::string::npos) << message;
    EXPECT_NE(message.find("click to swim"), std::string::npos) << message;
    game().frame(5);
    game().shoot("confirmwindow");
    game().clickOn(answer.tablet ? confirmation->getTabletButton() : confirmation->getMouseButton());
    EXPECT_FALSE(confirmation->isVisible());
    EXPECT_EQ(clickToSwim->isToggled(), answer.tablet);
    EXPECT_EQ(options->getCustomCursor(), !answer.tablet) << "the game cursor comes back as the player answers";

    game().clickOn(controls->getOkButton());
    ASSERT_TRUE(game().runUntil([&] { return RealGame::isSettled(menu) && RealGame::isGone(controls); }));
    EXPECT_NE(savedOptions().find("probablytablet=\"true\""), std::string::npos) << "not written yet";
    game().clickOn(menu->getOkButton());
    ASSERT_TRUE(game().settle(mainMenu()));

    const std::string saved = savedOptions();
    EXPECT_EQ(options->getControlMethodType(), answer.tablet ? kTouch : kMouseKeyboard);
    EXPECT_EQ(options->getProbablyTablet(), answer.tablet);
    EXPECT_EQ(options->getCustomCursor(), !answer.tablet);
    EXPECT_EQ(PZUI::GuiSettings::current().customCursor, !answer.tablet);
    const std::string method = answer.tablet ? "type=\"touch\"" : "type=\"mousekeyboard\"";
    EXPECT_NE(saved.find("<controlmethod " + method), std::string::npos) << saved;
    EXPECT_NE(saved.find(answer.tablet ? "probablytablet=\"true\"" : "probablytablet=\"false\""), std::string::npos)
        << saved;
    EXPECT_NE(saved.find(answer.tablet ? "customcursor=\"false\"" : "customcursor=\"true\""), std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(, TouchQuestionFlowTest, ::testing::Values(Answer{"mouse", false}, Answer{"tablet", true}),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

} // namespace
