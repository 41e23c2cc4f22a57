/*
 * Drives the online score table and the windows around it against a local score server double.
 * Opening the table first asks for the player's rank, then for the page of scores around it, and
 * ends either idle or with an error in the connect window. The tests replace single server
 * answers, press buttons by calling buttonClicked(), and step updates until the table settles.
 * They then compare the rows, the visible windows and the exact request bodies. The level picker
 * and the rename window both lead back to the table, which asks for the rank again.
 */
#include "tests/game/scores/ScoreScreensFixture.h"

#include "game/scores/HighScoreChangeLevelWindow.h"
#include "pzui/Label.h"
#include "pzui/ListBox.h"
#include "pzui/TextInput.h"

namespace {

using scoretest::ScoreScreensFixture;

class HighScoreWindowTest : public ScoreScreensFixture {
protected:
    // The same profile is put on the server and in the local progress, so the table has an id to
    // send with its rank request and a name for the rename window to show.
    HighScoreWindowTest()
    {
        m_id = m_server.addProfile("Kelp");
        progress().highScoreProfileId = m_id;
        progress().highScoreName = "Kelp";
    }

    // Opens the table as the connect flow does and waits for the page.
    void openTable()
    {
        m_table->setFocusLock(true);
        m_table->open();
        m_table->setVisible(true);
        // An error also ends the wait, as a failed request would otherwise use up the full number
        // of updates. A failed assertion here leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(stepUntil([&] { return tableIdle() || m_table->isErrorShown(); }));
    }

    std::string lastScoresRequest() { return m_server.lastBody("getlevelscores.htm"); }

    int m_id = 0;
};

TEST_F(HighScoreWindowTest, ThePageSitsAroundThePlayersOwnRank)
{
    struct Case {
        const char* rankAnswer;
        int startRank;
    };
    // The page starts seven ranks above the player and is held between 1 and 100000. Rank 100
    // gives 93, rank 8 gives 1, and rank 7 would give 0 and is raised to 1. The answers without a
    // number also open the page at 1 and are not errors.
    const Case cases[] = {
        {"rank:1", 1}, {"rank:7", 1}, {"rank:8", 1}, {"rank:100", 93}, {"rank:250000", 100000}, {"norank", 1}, {"rank:", 1},
    };
    for (const Case& c : cases) {
        m_server.setFixedAnswer("getlevelrank.htm", 200, c.rankAnswer);
        openTable();
        EXPECT_FALSE(m_table->isErrorShown()) << c.rankAnswer;
        EXPECT_EQ(m_table->getStartRank(), c.startRank) << c.rankAnswer;
        // The request asks for fifteen ranks, 1 to 15 for example, while the table shows fourteen
        // rows.
        EXPECT_EQ(m_table->getEndRank(), c.startRank + 14) << c.rankAnswer;
        EXPECT_EQ(lastScoresRequest(), "<request><startrank>" + std::to_string(c.startRank) + "</startrank><endrank>" +
                                           std::to_string(c.startRank + 14) +
                                           "</endrank><levelname>sink1part1</levelname><leveltype>one</leveltype>"
                                           "<difficulty>normal</difficulty></request>")
            << c.rankAnswer;
    }
    EXPECT_EQ(m_server.lastBody("getlevelrank.htm"),
              "<request><profileid>" + std::to_string(m_id) +
                  "</profileid><levelname>sink1part1</levelname><leveltype>one</leveltype><difficulty>normal</difficulty>"
                  "</request>");
}

TEST_F(HighScoreWindowTest, RowsFillFromTheAnswerAndTheRestShowTheirRanks)
{
    const char* names[] = {"Ann", "Kelp", "Bo", "Cy", "Di"};
    // The scores are 1000 to 5000 in the order of the names, which puts Kelp second with 2000.
    for (int i = 0; i < 5; ++i)
        m_server.addScore("sink1part1", "one", "normal", names[i], 1000 * (i + 1));
    openTable();
    const std::vector<HighScoreRow>& rows = m_table->getRows();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[1].name, "Kelp");
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[4].score, 5000);
    // From here on the server sent nothing, so a row keeps an empty name, a score of 0 and the
    // rank of its place: start rank 1 plus index 5 is 6.
    EXPECT_EQ(rows[5].name, "");
    EXPECT_EQ(rows[5].rank, 6);
    EXPECT_EQ(rows[13].rank, 14);
    EXPECT_EQ(rows[13].score, 0);

    // Fifteen rows come back for a page of fourteen: the last is read and left out.
    std::string many = "<highscores>";
    for (int i = 0; i < 15; ++i)
        many += "<r name=\"n" + std::to_string(i) + "\" score=\"" + std::to_string(i) + "\"/>";
    m_server.setFixedAnswer("getlevelscores.htm", 200, many + "</highscores>");
    m_table->buttonClicked(m_table->getTopButton());
    // stepUntil() asks its condition before the first update, so the click itself has to take the
    // table out of its idle state. Otherwise the old rows would be checked.
    ASSERT_TRUE(stepUntil([&] { return tableIdle(); }));
    EXPECT_EQ(m_table->getRows()[13].name, "n13");
}

TEST_F(HighScoreWindowTest, PagingClampsAndWaitsForAnIdlePageWithoutError)
{
    m_server.setFixedAnswer("getlevelrank.htm", 200, "rank:100");
    openTable();
    m_table->buttonClicked(m_table->getDownButton());
    ASSERT_TRUE(stepUntil([&] { return tableIdle(); }));
    // The rank of 100 opened the page at 93, and one page down adds the fourteen visible rows.
    EXPECT_EQ(m_table->getStartRank(), 107);
    m_table->buttonClicked(m_table->getTopButton());
    ASSERT_TRUE(stepUntil([&] { return tableIdle(); }));
    // From rank 1 a page up would lead to -13, so the start stays at 1.
    m_table->buttonClicked(m_table->getUpButton());
    ASSERT_TRUE(stepUntil([&] { return tableIdle(); }));
    EXPECT_EQ(m_table->getStartRank(), 1);
    EXPECT_NE(lastScoresRequest().find("<startrank>1</startrank><endrank>15</endrank>"), std::string::npos);

    m_server.setFixedAnswer("getlevelscores.htm", 500, "");
    m_table->buttonClicked(m_table->getDownButton());
    ASSERT_TRUE(stepUntil([&] { return m_table->isErrorShown(); }));
    EXPECT_NE(m_table->getConnectWindow()->getMessage().find("(Code:15)"), std::string::npos);
    // The count is taken after the failed request, so a request sent by the next click would show
    // up as one more hit.
    const int sent = m_server.hits("getlevelscores.htm");
    m_table->buttonClicked(m_table->getDownButton());
    step(3);
    EXPECT_EQ(m_server.hits("getlevelscores.htm"), sent);
}

TEST_F(HighScoreWindowTest, WrongRankAnswersShowTheirCodes)
{
    struct Case {
        int status;
        const char* answer;
        int code;
    };
    // A rank followed by anything but its end gives code 10, even a single space. Text without a
    // rank gives 11. The status is judged before the text, so a 500 gives 12 although "rank:1"
    // alone would be accepted.
    const Case cases[] = {{200, "rank:7 ", 10}, {200, "rank:12a", 10}, {200, "nothing", 11}, {500, "rank:1", 12}};
    for (const Case& c : cases) {
        m_server.setFixedAnswer("getlevelrank.htm", c.status, c.answer);
        // The same table is reopened for each case, so opening has to clear the previous error. If
        // it stayed shown, the wait would end at once with the old code.
        openTable();
        ASSERT_TRUE(m_table->isErrorShown()) << c.answer;
        EXPECT_NE(m_table->getConnectWindow()->getMessage().find("(Code:" + std::to_string(c.code) + ")"),
                  std::string::npos)
            << c.answer;
    }
    // The last case leaves the error showing. Its button closes the table and returns to the
    // options menu, which is checked after one update.
    m_table->getConnectWindow()->buttonClicked(m_table->getConnectWindow()->getButton());
    step();
    EXPECT_FALSE(m_table->isVisible());
    EXPECT_TRUE(m_options->isVisible());
}

TEST_F(HighScoreWindowTest, TablesFollowTheLevelAndTheDifficulty)
{
    HighScoreLevels* tables = HighScoreLevels::getInstance();
    m_table->selectLevel("crab1", 2, false);
    const int crab = tables->findIndex("crab1", 2, false, 2);
    EXPECT_EQ(m_table->getTableIndex(), crab);
    m_table->selectLevel("nosuchlevel", 1, false);
    EXPECT_EQ(m_table->getTableIndex(), crab) << "a level without a table keeps the current one";
    openTable();
    EXPECT_NE(lastScoresRequest().find("<levelname>crab1</levelname><leveltype>two</leveltype>"), std::string::npos);

    Options::getInstance()->setDifficulty(3);
    // Opening at a new difficulty does not keep crab1: the table goes back to the one-player table
    // of sink1part1, now at difficulty 3.
    openTable();
    EXPECT_EQ(m_table->getTableIndex(), tables->findIndex("sink1part1", 1, false, 3));
}

TEST_F(HighScoreWindowTest, ThePickerListsTheTablesOfTheDifficulty)
{
    HighScoreLevels* tables = HighScoreLevels::getInstance();
    Options::getInstance()->setDifficulty(3);
    HighScoreChangeLevelWindow* picker = m_table->getTablePicker();
    const int crab = tables->findIndex("crab1", 1, false, 3);
    picker->setup(crab);
    const std::vector<int>& listed = picker->getTableIndexes();
    ASSERT_FALSE(listed.empty());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(tables->getLevel(listed[i])->difficulty, 3);
        if (i > 0) {
            // Strictly rising indexes show that the picker keeps the order of the flat list and
            // names no table twice.
            EXPECT_LT(listed[i - 1], listed[i]);
        }
    }
    EXPECT_EQ(picker->getSelectedTableIndex(), crab);

    picker->setup(tables->findIndex("crab1", 1, false, 0));
    EXPECT_EQ(picker->getList()->getSelectedIndex(), 0) << "a table of another difficulty selects the first row";

    // No table has difficulty 9, so the list is empty, and the selected table falls back to index
    // 0 instead of reading a row that does not exist.
    Options::getInstance()->setDifficulty(9);
    picker->setup(crab);
    EXPECT_TRUE(picker->getTableIndexes().empty());
    EXPECT_EQ(picker->getSelectedTableIndex(), 0);

    // Ok twice before the table's next update picks once, and a new page is asked for.
    Options::getInstance()->setDifficulty(3);
    openTable();
    m_table->buttonClicked(m_table->getTableButton());
    picker->getList()->select(1);
    picker->buttonClicked(picker->getOkButton());
    picker->buttonClicked(picker->getOkButton());
    // No update has run since the clicks, so the new rank request is still to come and must raise
    // this count by exactly one.
    const int ranks = m_server.hits("getlevelrank.htm");
    // The table may still count as idle right after the clicks, so the wait also needs the picker
    // to have closed.
    ASSERT_TRUE(stepUntil([&] { return !picker->isVisible() && tableIdle(); }));
    EXPECT_EQ(m_table->getTableIndex(), picker->getTableIndexes()[1]);
    EXPECT_EQ(m_server.hits("getlevelrank.htm"), ranks + 1);
}

TEST_F(HighScoreWindowTest, RenamingChecksTheServerAndReopensTheTable)
{
    m_server.addProfile("Taken");
    openTable();
    m_table->buttonClicked(m_table->getRenameButton());
    EXPECT_TRUE(m_rename->isVisible());
    EXPECT_FALSE(m_table->isVisible());
    EXPECT_EQ(m_rename->getNameField()->getText(), "Kelp");

    m_rename->getNameField()->setText("Taken");
    m_rename->buttonClicked(m_rename->getOkButton());
    ASSERT_TRUE(stepUntil([&] { return !m_rename->isBusy(); }));
    EXPECT_TRUE(m_rename->getTakenLabel()->isVisible());
    // Any edit of the name takes the notice away, as it applied to the old text.
    m_rename->textChanged(m_rename->getNameField());
    EXPECT_FALSE(m_rename->getTakenLabel()->isVisible());

    // The answer has to match exactly: the added line break turns it into an error, and the local
    // name stays as it was.
    m_server.setFixedAnswer("changeprofilename.htm", 200, "success\n");
    m_rename->buttonClicked(m_rename->getOkButton());
    ASSERT_TRUE(stepUntil([&] { return !m_rename->isBusy(); }));
    EXPECT_TRUE(m_rename->getConnectWindow()->isVisible());
    EXPECT_EQ(progress().highScoreName, "Kelp");
    m_server.restore("changeprofilename.htm");

    m_rename->getConnectWindow()->setVisible(false);
    m_rename->getNameField()->setText("Kelp Forest");
    m_rename->buttonClicked(m_rename->getOkButton());
    ASSERT_TRUE(stepUntil([&] { return m_table->isVisible(); }));
    EXPECT_EQ(progress().highScoreName, "Kelp Forest");
    EXPECT_EQ(m_server.profileName(m_id), "Kelp Forest");
    EXPECT_FALSE(m_rename->isVisible());
    // The wait stops at the first update that shows the table, so the request state is still at
    // its first step.
    EXPECT_EQ(m_table->getRequestState(), HighScoreWindow::kSendRank) << "the rank is asked for again";
}

TEST_F(HighScoreWindowTest, TheConnectDialogStepsItsTextEveryThirtyUpdates)
{
    ConnectHighScoreWindow* dialog = m_table->getConnectWindow();
    StringTable* strings = StringTable::getInstance();
    dialog->reset();
    // The marks count updates since reset(), and `done` carries over between them. Update 29 still
    // shows the first text, 30 the second and 60 the third, and 90 wraps round to the first.
    const int marks[] = {29, 30, 60, 90};
    const char* texts[] = {"contactingserver1", "contactingserver2", "contactingserver3", "contactingserver1"};
    int done = 0;
    for (int i = 0; i < 4; ++i) {
        while (done < marks[i]) {
            dialog->update();
            ++done;
        }
        EXPECT_EQ(dialog->getMessage(), strings->getText(texts[i])) << marks[i];
    }
    dialog->setMessage("stopped");
    dialog->update();
    EXPECT_EQ(dialog->getMessage(), "stopped");
    dialog->buttonClicked(dialog->getButton());
    // A click that comes from another window does not undo the press already noted. Only the reset
    // below clears it.
    dialog->buttonClicked(m_table);
    EXPECT_TRUE(dialog->wasButtonPressed());
    dialog->reset();
    EXPECT_FALSE(dialog->wasButtonPressed());
    EXPECT_EQ(dialog->getButtonText(), strings->getText("cancel"));
}

} // namespace
