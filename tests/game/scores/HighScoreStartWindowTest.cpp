/*
 * Drives the online score flow from the options window to the score table against the fixture's
 * server. The flow checks the stored online profile, opens the profile dialog if there is none the
 * server knows, fetches limits and the profile's scores, uploads what is better and shows the
 * table. Requests are answered over several updates, so the tests open the flow and then step
 * until a window or state is reached. They judge it by the requests the server saw, the stored
 * progress and the windows left visible.
 */
#include "tests/game/scores/ScoreScreensFixture.h"

#include "KInput.h"
#include "pzui/GuiEvent.h"
#include "pzui/Label.h"
#include "pzui/TextInput.h"
#include "pzui/Transition.h"

namespace {

using scoretest::ScoreScreensFixture;

class HighScoreStartWindowTest : public ScoreScreensFixture {
protected:
    void openFlow() { HighScoreStartWindow::openFrom(*m_options, HighScoreStartState::CheckProfile); }

    // Opens the flow for an online profile the server knows.
    int knownPlayer(const std::string& name = "Kelp")
    {
        // The id and name have to agree on both sides, because the flow sends the two together to
        // be checked. A pair the server does not know leads to the profile dialog instead.
        const int id = m_server.addProfile(name);
        progress().highScoreProfileId = id;
        progress().highScoreName = name;
        return id;
    }

    bool halted() { return m_flow->isHalted(); }
    std::string message() { return m_flow->getConnectWindow()->getMessage(); }
};

TEST_F(HighScoreStartWindowTest, ANewPlayerMakesAnOnlineProfileAndSeesHerTimeOnTheTable)
{
    // The record filed under 2 and 1 goes out below as difficulty normal and level type one.
    addRecord(2, "sink1part1", 1, 61230);
    // Prepared for id 1, which the first profile made on this server receives. A level listed
    // under nohighscores has no score there yet, so its record is sent in the insert block.
    m_server.setProfileScores(1, "<nohighscores><x ln=\"sink1part1\" lt=\"one\" d=\"normal\"/></nohighscores>");

    openFlow();
    EXPECT_FALSE(m_options->isVisible());
    ASSERT_TRUE(stepUntil([&] { return m_profile->isVisible(); }));
    EXPECT_FALSE(m_flow->isVisible());
    EXPECT_EQ(m_profile->getNameField()->getText(), "alice");

    m_profile->getNameField()->setText("Reef Diver");
    // No step lies between the two presses, so the second arrives while the first request is still
    // under way and must be ignored.
    m_profile->buttonClicked(m_profile->getOkButton());
    m_profile->buttonClicked(m_profile->getOkButton());
    ASSERT_TRUE(stepUntil([&] { return tableIdle(); }));

    EXPECT_EQ(m_server.hits("createprofilename.htm"), 1) << "ok pressed twice sends once";
    EXPECT_EQ(progress().highScoreProfileId, 1);
    EXPECT_EQ(progress().highScoreName, "Reef Diver");
    EXPECT_EQ(m_server.hits("gethighscorelimits.htm"), 0) << "a new profile goes straight to the scores";
    EXPECT_EQ(m_server.lastBody("setprofilescores.htm"),
              "<updatescores><profile profileid=\"1\"><insert><levelscore levelname=\"sink1part1\" leveltype=\"one\" "
              "difficulty=\"normal\" gameversion=\"1\" score=\"61230\" /></insert></profile></updatescores>");
    EXPECT_EQ(m_table->getRows()[0].name, "Reef Diver");
    EXPECT_EQ(m_table->getRows()[0].score, 61230);
    EXPECT_FALSE(m_profile->isVisible());
    EXPECT_FALSE(m_flow->isVisible());
}

TEST_F(HighScoreStartWindowTest, TheDefaultProfileStartsWithAnEmptyNameField)
{
    // The active profile and the loaded progress are switched together, so that the flow finds
    // both belonging to the default profile.
    Profiles::getInstance()->setActiveProfile(Profiles::getInstance()->getDefaultName());
    LevelProgress::getInstance()->load(Profiles::getInstance()->getDefaultName());
    // The leftover text proves that opening the dialog empties the field, not that it merely was
    // empty.
    m_profile->getNameField()->setText("old");
    openFlow();
    ASSERT_TRUE(stepUntil([&] { return m_profile->isVisible(); }));
    EXPECT_EQ(m_profile->getNameField()->getText(), "");
}

TEST_F(HighScoreStartWindowTest, AKnownPlayerGetsLimitsGoldTimesAndSendsOnlyWhatBeatsTheServer)
{
    // Times are better when lower. Each record below meets a different rule on its way to the
    // server, and the expected upload shows which of them pass.
    const int id = knownPlayer();
    // The 0 is the game version the record was made with. It is below the limit's beforeversion of
    // 1, so the time of 1000 is raised to 5000, although the limit names another difficulty. The
    // upload keeps version 0.
    addRecord(2, "sink1part1", 1, 1000, 0);  // limited to 5000 by a limit from before version 1
    addRecord(2, "crab1", 1, 40000);         // the server has 40000: equal, not sent
    addRecord(2, "crab2", 1, 30000);         // the server has 45000: sent
    addRecord(2, "crab3", 1, 33000);         // the server has no "s": sent
    addRecord(2, "jelly1", 1, 20000, 1, false); // not completed: not sent
    addRecord(2, "squid1", 1, 99);          // set to the gold time
    // The last entry names a level that does not exist, which must neither stop the flow nor
    // disturb the entries before it.
    m_server.setLimitsAnswer("<highscorelimits>"
                             "<highscorelimit levelname=\"sink1part1\" leveltype=\"one\" beforeversion=\"1\" "
                             "limitbesttime=\"5000\" difficulty=\"veryhard\"/>"
                             "<settogoldtime levelname=\"squid1\" leveltype=\"one\" difficulty=\"normal\"/>"
                             "<settogoldtime levelname=\"nosuchlevel\" leveltype=\"one\" difficulty=\"normal\"/>"
                             "</highscorelimits>");
    // Only the first hashighscores block counts. Were the second one read as well, sink1part1
    // would be known with 999999 and land in the update block instead of the insert block.
    m_server.setProfileScores(id, "<hashighscores>"
                                  "<a ln=\"crab1\" lt=\"one\" d=\"normal\" s=\"40000\"/>"
                                  "<a ln=\"crab2\" lt=\"one\" d=\"normal\" s=\"45000\"/>"
                                  "<a ln=\"crab3\" lt=\"one\" d=\"normal\"/>"
                                  "<a ln=\"jelly1\" lt=\"one\" d=\"normal\" s=\"90000\"/>"
                                  "</hashighscores>"
                                  "<hashighscores><a ln=\"sink1part1\" lt=\"one\" d=\"normal\" s=\"999999\"/></hashighscores>"
                                  "<nohighscores><a ln=\"sink1part1\" lt=\"one\" d=\"normal\"/></nohighscores>");

    openFlow();
    ASSERT_TRUE(stepUntil([&] { return m_table->isVisible(); }));
    EXPECT_EQ(m_server.lastBody("validprofilename.htm"),
              "<request><profilename>Kelp</profilename><profileid>" + std::to_string(id) + "</profileid></request>");
    EXPECT_FALSE(HighScoreLimits::getInstance()->needsLoad());
    EXPECT_EQ(LevelProgress::getInstance()->findLevel(2, "sink1part1", 1, false)->time, 5000);
    // The gold time is read from the level definitions, so the check holds if that time is
    // changed. The record is not uploaded, because the server's answer lists squid1 in neither
    // block.
    int gold = 0, silver = 0, bronze = 0;
    LevelDefinitions::getInstance()->getTimesMs(2, "squid1", 1, false, gold, silver, bronze);
    EXPECT_EQ(LevelProgress::getInstance()->findLevel(2, "squid1", 1, false)->time, gold);
    // The shared tail of an entry, from the quote that closes the level name to the one that opens
    // the score. The sink1part1 entry is written out in full because its game version differs.
    const std::string entry = "\" leveltype=\"one\" difficulty=\"normal\" gameversion=\"1\" score=\"";
    EXPECT_EQ(m_server.lastBody("setprofilescores.htm"),
              "<updatescores><profile profileid=\"" + std::to_string(id) + "\"><update>" +
                  "<levelscore levelname=\"crab2" + entry + "30000\" />" +
                  "<levelscore levelname=\"crab3" + entry + "33000\" /></update><insert>" +
                  "<levelscore levelname=\"sink1part1\" leveltype=\"one\" difficulty=\"normal\" gameversion=\"0\" "
                  "score=\"5000\" /></insert></profile></updatescores>");

    // The second connection of the run trusts the limits it has.
    m_table->setVisible(false);
    // Opening the flow hid the options window, so it is shown again to start from the same place
    // as the first time.
    m_options->setVisible(true);
    openFlow();
    ASSERT_TRUE(stepUntil([&] { return m_table->isVisible(); }));
    EXPECT_EQ(m_server.hits("gethighscorelimits.htm"), 1);
    // Unlike the limits, the profile's scores are fetched on each connection, since the upload is
    // chosen by comparing with them.
    EXPECT_EQ(m_server.hits("getprofilescores.htm"), 2);
}

TEST_F(HighScoreStartWindowTest, EveryWrongAnswerHaltsWithItsCode)
{
    struct Case {
        const char* page;
        int status;
        const char* body;
        int code;
    };
    // Each page has its own code for a wrong answer and for a failed request, such as 22 and 23
    // for the first. The two XML pages also tell a missing marker, 101 and 25, from a document
    // that does not parse, 100 and 24.
    const Case cases[] = {
        {"validprofilename.htm", 200, "valid\n", 22},
        {"validprofilename.htm", 500, "valid", 23},
        {"gethighscorelimits.htm", 200, "<limits/>", 101},
        {"gethighscorelimits.htm", 200, "<highscorelimits>", 100},
        {"gethighscorelimits.htm", 404, "", 102},
        {"getprofilescores.htm", 200, "<scores/>", 25},
        {"getprofilescores.htm", 200, "x <highscores>", 24},
        {"getprofilescores.htm", 500, "", 26},
        {"setprofilescores.htm", 200, "Success", 27},
        {"setprofilescores.htm", 500, "success", 28},
    };
    knownPlayer();
    for (const Case& c : cases) {
        // Limits loaded in an earlier pass would be reused and their page not asked again, so the
        // rows that break that page could not halt the flow.
        HighScoreLimits::deleteInstance();
        m_server.setFixedAnswer(c.page, c.status, c.body);
        m_options->setVisible(true);
        openFlow();
        ASSERT_TRUE(stepUntil([&] { return halted(); })) << c.page << " " << c.body;
        const std::string code = " (Code:" + std::to_string(c.code) + ")";
        // Only the end of the message is compared, since the wording before the code comes from
        // elsewhere.
        EXPECT_EQ(message().substr(message().size() - code.size()), code) << c.page << " " << c.body;
        EXPECT_EQ(m_flow->getConnectWindow()->getButtonText(), StringTable::getInstance()->getText("ok"));

        // The press is acted on in the next update, which is why a step follows before the windows
        // are checked.
        m_flow->getConnectWindow()->buttonClicked(m_flow->getConnectWindow()->getButton());
        step();
        EXPECT_FALSE(m_flow->isVisible());
        EXPECT_TRUE(m_options->isVisible());
        EXPECT_FALSE(m_table->isVisible());
        // Without this the next row would halt at the page broken here, before reaching its own.
        m_server.restore(c.page);
    }
}

TEST_F(HighScoreStartWindowTest, CancelDuringTheLimitsLeavesThemToTheNextConnection)
{
    knownPlayer();
    // Holds the answer back so that the flow stays in AwaitLimits for as long as the test needs.
    m_server.stall("gethighscorelimits.htm");
    openFlow();
    ASSERT_TRUE(stepUntil([&] { return m_flow->getState() == HighScoreStartState::AwaitLimits; }));
    step(5);
    // The same button that confirms an error cancels the connection while a request is running.
    m_flow->getConnectWindow()->buttonClicked(m_flow->getConnectWindow()->getButton());
    step();
    EXPECT_FALSE(m_flow->isVisible());
    EXPECT_TRUE(m_options->isVisible());
    // A cancelled request must not count as loaded, or later connections would go on without any
    // limits.
    EXPECT_TRUE(HighScoreLimits::getInstance()->needsLoad());
}

TEST_F(HighScoreStartWindowTest, AnUnknownProfileIsMadeAgainAndNothingIsSentWithoutAServer)
{
    // The server has no profile 77, so the stored id is of no use and the dialog opens. Its field
    // is empty and does not offer the stored name.
    progress().highScoreProfileId = 77;
    progress().highScoreName = "Gone";
    openFlow();
    ASSERT_TRUE(stepUntil([&] { return m_profile->isVisible(); }));
    EXPECT_EQ(m_profile->getNameField()->getText(), "");

    m_profile->setVisible(false);
    m_options->setVisible(true);
    HighScoreProtocol::setServerBaseAddress("");
    // The first half of the test has already asked this page, so the count is compared with its
    // value here and not with zero.
    const int sent = m_server.hits("validprofilename.htm");
    openFlow();
    ASSERT_TRUE(stepUntil([&] { return halted(); }));
    // Having no server is reported with the same code as a failed request.
    EXPECT_NE(message().find("(Code:23)"), std::string::npos);
    EXPECT_EQ(m_server.hits("validprofilename.htm"), sent);
}

TEST_F(HighScoreStartWindowTest, TheProfileDialogSendsOnlyANameAndHoldsOnAFailure)
{
    m_profile->setFocusLock(true);
    // Seventeen letters go in and the first twelve stay.
    m_profile->open("abcdefghijklmnopq");
    m_profile->setVisible(true);
    EXPECT_EQ(m_profile->getNameField()->getText(), "abcdefghijkl");

    // With no name the ok button is hidden after the next update. The return key must be refused
    // too, as it would otherwise send an empty name past the hidden button.
    m_profile->open("");
    step();
    EXPECT_FALSE(m_profile->getOkButton()->isVisible());
    GuiEvent returnKey;
    returnKey.type = GuiEvent::kKeyDown;
    returnKey.key = kKeyReturn;
    m_profile->handleEvent(returnKey);
    EXPECT_FALSE(m_profile->isBusy());

    // The name is already registered, so the server refuses it and the dialog stays open with its
    // label shown.
    m_server.addProfile("Taken");
    m_profile->getNameField()->setText("Taken");
    // The button follows the text of the field during the update, so it appears only after a step.
    step();
    EXPECT_TRUE(m_profile->getOkButton()->isVisible());
    m_profile->handleEvent(returnKey);
    ASSERT_TRUE(stepUntil([&] { return !m_profile->isBusy(); }));
    EXPECT_TRUE(m_profile->getTakenLabel()->isVisible());
    m_profile->open("Other");
    EXPECT_TRUE(m_profile->getTakenLabel()->isVisible()) << "opening is no edit";

    // From here on the page fails outright, which is handled by the connect dialog and not by the
    // label for a taken name.
    m_server.setFixedAnswer("createprofilename.htm", 500, "");
    m_profile->sendRequest();
    // The connect dialog's button changes to ok once the failure has been reported.
    ASSERT_TRUE(stepUntil([&] { return m_profile->getConnectWindow()->wasButtonPressed() ||
                                       m_profile->getConnectWindow()->getButtonText() ==
                                           StringTable::getInstance()->getText("ok"); }));
    m_profile->buttonClicked(m_profile->getCancelButton());
    EXPECT_EQ(m_profile->getTransition(), nullptr) << "its own cancel waits for the connect dialog";
    EXPECT_EQ(progress().highScoreProfileId, -1);
    // Confirming the failure is what closes the profile dialog, and the player is taken back to
    // the options.
    m_profile->getConnectWindow()->buttonClicked(m_profile->getConnectWindow()->getButton());
    step();
    EXPECT_FALSE(m_profile->isVisible());
    EXPECT_TRUE(m_options->isVisible());
}

} // namespace
