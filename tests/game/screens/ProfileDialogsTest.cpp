/*
 * Exercises the player selection dialog together with the dialogs that name and delete a player,
 * over a plain window standing in for the main menu. A button on the selection hands the focus to
 * a sub-dialog, whose confirmation merely marks a job as pending. The job runs in an update that
 * follows a draw of the dialog, so that the loading text is on screen first; then the profile list
 * changes and the selection gets the focus back. The Profiles singleton is the shared state, and
 * each test fills it before opening the selection.
 */
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/DeletePlayerWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "pzui/Label.h"
#include "pzui/TextButton.h"
#include "pzui/TextInput.h"
#include "pzui/ToggleButtonGroup.h"
#include "tests/game/screens/ScreenFixture.h"

#include <fstream>

namespace {

// The player selection dialog over the main menu, with its name and delete dialogs.
class ProfileDialogsTest : public screentest::ScreenFixture {
protected:
    ProfileDialogsTest()
    {
        useScreen(800, 600);
        auto* menu = new PZUI::Window();
        menu->setName("mainmenu");
        m_mainMenu = addScreen(menu);
        m_selection = addScreen(new ChangePlayerWindow());
        m_enterName = addScreen(new EnterNameWindow());
        m_deletePlayer = addScreen(new DeletePlayerWindow());
    }

    // The progress singletons hold data of the profile used last, so they are dropped before the
    // next test.
    ~ProfileDialogsTest() override
    {
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
    }

    // Replaces the profile list by these names, none active.
    void useProfiles(const std::vector<std::string>& names)
    {
        Profiles* profiles = Profiles::getInstance();
        // Loops over a copy, because deleting changes the profile list and would upset a loop
        // running over the list itself.
        for (const std::string& name : std::vector<std::string>(profiles->getProfileList()))
            profiles->deleteProfile(name);
        for (const std::string& name : names)
            profiles->addProfile(name);
    }

    // The list is rebuilt before the active profile is selected, as its entry has to exist by
    // then. The closing step lets the dialog update its buttons for the new list.
    void openSelection()
    {
        m_selection->setVisible(true);
        m_selection->setFocusLock(true);
        m_selection->refreshList();
        m_selection->selectActiveProfile();
        step();
    }

    // One frame drawn (the loading text of a pending job), then the update that does the job.
    void drawThenStep(PZUI::Window& dialog)
    {
        // Stepping alone never starts the job, however often it is done. The explicit draw between
        // the two steps is what releases it, and the second step carries it out.
        step();
        dialog.draw();
        step();
    }

    // Returns a copy in list order, so comparing it with a vector checks the positions as well as
    // the names.
    std::vector<std::string> listed() const { return Profiles::getInstance()->getProfileList(); }

    PZUI::Window* m_mainMenu = nullptr;
    ChangePlayerWindow* m_selection = nullptr;
    EnterNameWindow* m_enterName = nullptr;
    DeletePlayerWindow* m_deletePlayer = nullptr;
};

TEST_F(ProfileDialogsTest, TheButtonsFollowTheNumberOfProfiles)
{
    // One number of profiles and the buttons that should be visible with it.
    struct Case {
        int profiles;
        bool rename, remove, add, ok;
    };
    // With no profile there is nothing to rename, delete or confirm. With 3 each button shows.
    // With 7 the list takes no more, so the button for a new player goes.
    const Case cases[] = {{0, false, false, true, false}, {3, true, true, true, true}, {7, true, true, false, true}};
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (int i = 0; i < c.profiles; ++i)
            names.push_back("p" + std::to_string(i));
        useProfiles(names);
        openSelection();
        EXPECT_EQ(m_selection->getProfileList()->getCount(), c.profiles);
        // The count is printed on failure, since the cases share these lines.
        EXPECT_EQ(m_selection->getRenameButton()->isVisible(), c.rename) << c.profiles;
        EXPECT_EQ(m_selection->getDeleteButton()->isVisible(), c.remove) << c.profiles;
        EXPECT_EQ(m_selection->getNewPlayerButton()->isVisible(), c.add) << c.profiles;
        EXPECT_EQ(m_selection->getOkButton()->isVisible(), c.ok) << c.profiles;
    }
}

TEST_F(ProfileDialogsTest, ANewProfileIsCheckedAgainstNamesAndSaveFilesThenSelected)
{
    useProfiles({"Ann", "Bo"});
    openSelection();
    m_selection->buttonClicked(m_selection->getNewPlayerButton());
    EXPECT_TRUE(m_enterName->isFocusLocked());
    EXPECT_FALSE(m_selection->isFocusLocked());
    EXPECT_EQ(m_enterName->getMode(), EnterNameWindow::kModeNew);
    stepUntilSettled(*m_enterName);

    // Save files of a name that is in no list still take the name.
    std::ofstream(Paths::getInstance()->getUserFolder() + Profiles::getProgressFileName("Ghost") + ".xml") << "<x/>";
    // The name is looked for in two places: "Bo" is in the list, while "Ghost" exists only through
    // these files.
    std::ofstream(Paths::getInstance()->getUserFolder() + Profiles::getEatenFileName("Ghost") + ".xml") << "<x/>";
    for (const char* taken : {"Bo", "Ghost"}) {
        m_enterName->setNameText(taken);
        m_enterName->submit();
        EXPECT_TRUE(m_enterName->getErrorLabel()->isVisible()) << taken;
        EXPECT_FALSE(m_enterName->isPending()) << taken;
    }
    // Editing the name takes the error away without another submit.
    m_enterName->textChanged(m_enterName->getNameInput());
    EXPECT_FALSE(m_enterName->getErrorLabel()->isVisible());

    m_enterName->setNameText("bo");
    m_enterName->buttonClicked(m_enterName->getOkButton());
    // Cancel comes after OK has been accepted and must not withdraw the pending job.
    m_enterName->buttonClicked(m_enterName->getCancelButton());
    ASSERT_TRUE(m_enterName->isPending()) << "a name differing only in case is free";
    step(3);
    EXPECT_EQ(listed().size(), 2u) << "nothing happens before the loading text is drawn";
    drawThenStep(*m_enterName);
    // The new profile goes to the end of the list, and the existing order stays.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bo", "bo"}));
    EXPECT_EQ(m_selection->getSelectedName(), "bo");
    EXPECT_TRUE(m_selection->isFocusLocked());
}

TEST_F(ProfileDialogsTest, RenamingKeepsThePlaceAndAnUnchangedNameIsAccepted)
{
    useProfiles({"Ann", "Bo", "Cy"});
    openSelection();
    // Indexes start at 0, so this is "Bo".
    m_selection->getProfileList()->select(1);
    m_selection->buttonClicked(m_selection->getRenameButton());
    EXPECT_EQ(m_enterName->getMode(), EnterNameWindow::kModeRename);
    EXPECT_EQ(m_enterName->getNameInput()->getText(), "Bo");
    // "Bo" is in the list already, as the very profile being renamed; a plain check for taken
    // names would refuse it.
    m_enterName->submit();
    EXPECT_TRUE(m_enterName->isPending()) << "the unchanged name is no clash";
    drawThenStep(*m_enterName);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));

    m_selection->buttonClicked(m_selection->getRenameButton());
    // A name of blanks is accepted and stored untrimmed, at the same index 1 that "Bo" had.
    m_enterName->setNameText("   ");
    m_enterName->submit();
    drawThenStep(*m_enterName);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "   ", "Cy"}));
    EXPECT_EQ(m_selection->getSelectedName(), "   ");
}

TEST_F(ProfileDialogsTest, DeletingSelectsTheEntryThatTookItsPlace)
{
    useProfiles({"Ann", "Bo", "Cy"});
    // Set before opening, because the selection starts on the active profile.
    Profiles::getInstance()->setActiveProfile("Bo");
    openSelection();
    EXPECT_EQ(m_selection->getSelectedName(), "Bo");

    m_selection->buttonClicked(m_selection->getDeleteButton());
    EXPECT_EQ(m_deletePlayer->getPlayerName(), "Bo");
    m_deletePlayer->buttonClicked(m_deletePlayer->getYesButton());
    // The second Yes falls on a job that is already pending. If it counted, "Cy" would be at risk
    // too.
    m_deletePlayer->buttonClicked(m_deletePlayer->getYesButton());
    drawThenStep(*m_deletePlayer);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Cy"}));
    // Deleting the active profile leaves none active, although the dialog goes on to select
    // another entry.
    EXPECT_FALSE(Profiles::getInstance()->hasActiveProfile());
    // "Bo" was at index 1, and "Cy" has moved up into that place.
    EXPECT_EQ(m_selection->getSelectedName(), "Cy");

    m_selection->buttonClicked(m_selection->getDeleteButton());
    m_deletePlayer->buttonClicked(m_deletePlayer->getYesButton());
    drawThenStep(*m_deletePlayer);
    // Index 1 was removed from a list of two, so nothing has moved up into it and the selection
    // falls back to index 0.
    EXPECT_EQ(m_selection->getSelectedName(), "Ann") << "the new last entry after deleting the last";

    m_selection->buttonClicked(m_selection->getDeleteButton());
    m_deletePlayer->buttonClicked(m_deletePlayer->getNoButton());
    step();
    EXPECT_EQ(listed().size(), 1u);
    EXPECT_TRUE(m_selection->isFocusLocked());
}

TEST_F(ProfileDialogsTest, OkSwitchesOnceAfterTheLoadingTextAndReturnsToTheMenu)
{
    useProfiles({"Ann", "Bo"});
    Profiles::getInstance()->setActiveProfile("Ann");
    openSelection();
    m_selection->getProfileList()->select(1);
    m_selection->buttonClicked(m_selection->getOkButton());
    // Once OK is accepted the dialog is leaving, and neither a second OK nor Delete may have an
    // effect.
    m_selection->buttonClicked(m_selection->getOkButton());
    m_selection->buttonClicked(m_selection->getDeleteButton());
    EXPECT_FALSE(m_deletePlayer->isFocusLocked()) << "nothing else is pressed while leaving";
    step();
    // One update without a draw has passed, so the switch has not happened yet.
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Ann");
    drawThenStep(*m_selection);
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Bo");
    EXPECT_TRUE(LevelProgress::getInstance()->isLoaded());
    EXPECT_TRUE(m_mainMenu->isFocusLocked());
    // The leaving state ends with the switch itself, while the closing transition is still
    // running.
    EXPECT_FALSE(m_selection->isLeaving());
    EXPECT_NE(m_selection->getTransition(), nullptr);
}

} // namespace
