/*
 * Runs Profiles together with the three data sets kept per profile (level progress, eaten totals,
 * mid-level progress) against real files in the fixture's user folder. A test sets up "alice" and
 * "bob", switches, renames or deletes one of them, and then compares the data in memory with the
 * files on disk. Failures come from a FullDisk that lives in an inner block and names one file, so
 * the same operation can be tried again after the block. Profiles and the data sets are singletons
 * that share the active profile, which makes the order of activating, recording and saving matter.
 */
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FullDisk.h"

#include <algorithm>
#include <map>

namespace {

using apptest::kPrefix;

class ProfilesTest : public apptest::AppFixture {
protected:
    // Profiles "alice" (active) and "bob", alice with one result in memory.
    Profiles* twoProfiles()
    {
        // Nothing is saved explicitly here, so a test that finds this result in a file knows that
        // the operation under test wrote it.
        Profiles* profiles = Profiles::getInstance();
        profiles->addProfile("alice");
        profiles->addProfile("bob");
        profiles->setActiveProfile("alice");
        // The 2, "crab1", 1 and false are what bestTime() searches by, and 61000 is the time it
        // gives back. The result goes to alice because she was made active just before.
        LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 61000);
        return profiles;
    }

    // Gives a name inside the user folder, extension included: "Player 1" has the hash 0210365, so
    // kind "pr" gives the prefix followed by 0210365pr.xml.
    static std::string file(const std::string& name, const char* kind)
    {
        return kPrefix + Profiles::hashProfileName(name) + kind + ".xml";
    }

    void writeSaveFiles(const std::string& name)
    {
        // The contents are a bare placeholder. Tests that use it look at whether a file exists, or
        // notice that real data have replaced the placeholder.
        for (const char* kind : {"pr", "ea", "ml"})
            writeUserFile(file(name, kind), "<x/>");
    }

    static int bestTime(const char* level)
    {
        // Asks the data in memory, not the file. The result is -1 when the loaded profile has no
        // record of the level, which no recorded time used here can be confused with.
        const LevelRecord* record = LevelProgress::getInstance()->findLevel(2, level, 1, false);
        return record ? record->time : -1;
    }

    // Every file of the user folder with its contents.
    std::map<std::string, std::string> userFiles() const
    {
        std::vector<std::string> names;
        Paths::listFiles(Paths::getInstance()->getUserFolder(), names);
        // Keyed by name, so two snapshots compare equal whatever order the folder is listed in,
        // and a file that was added, removed or changed makes them differ.
        std::map<std::string, std::string> files;
        for (const std::string& name : names)
            files[name] = readUserFile(name);
        return files;
    }

    // As after a restart: the data sets saved and dropped, the profiles read from their file.
    static Profiles* restart()
    {
        // The data sets go first and Profiles last. Profiles pointers obtained earlier are
        // dangling after this, so callers must go on with the returned one.
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        Profiles::deleteInstance();
        return Profiles::getInstance();
    }

    // An empty user folder, then "alice" (active, crab1 won) and "bob" (frog1 won) with every one
    // of their files saved.
    Profiles* twoSavedProfiles()
    {
        // Data left in memory by an earlier round of a loop are written out here, before the
        // folder is emptied rather than after it.
        restart();
        std::vector<std::string> names;
        Paths::listFiles(Paths::getInstance()->getUserFolder(), names);
        for (const std::string& name : names)
            std::remove(userFile(name).c_str());
        // The instance made by the first restart read its list before the files were removed; this
        // one starts from the empty folder.
        Profiles* profiles = restart();
        profiles->addProfile("alice");
        profiles->addProfile("bob");
        // bob comes first so that the switch to alice below saves his frog1. That leaves alice
        // active with her own data loaded, as the tests expect.
        profiles->setActiveProfile("bob");
        LevelProgress::getInstance()->recordResult(2, "frog1", 1, false, true, 50000);
        profiles->setActiveProfile("alice");
        LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 61000);
        // No switch away from alice follows, so her three files have to be saved by hand, and so
        // does the list of profiles.
        LevelProgress::getInstance()->save();
        TotalEntitiesEaten::getInstance()->save();
        MidLevelProgress::getInstance()->save();
        EXPECT_TRUE(profiles->writeXML());
        return profiles;
    }

    // What the profile's progress file holds for that level: its best time, or -1.
    static int savedBestTime(const std::string& profile, const char* level)
    {
        // Unloading first makes the answer come from the file. Afterwards this profile's progress
        // is the one loaded, whichever profile is active, so tests call this at the end of a
        // round.
        LevelProgress::getInstance()->unload();
        LevelProgress::getInstance()->load(profile);
        return bestTime(level);
    }
};

TEST_F(ProfilesTest, FileNamesComeFromThePrefixAndTheNameHash)
{
    struct Case {
        const char* name;
        const char* hash;
    };
    // The hashes are written out because save files are found through them: a changed hash would
    // leave existing files unreachable. The digits include leading zeros, and an empty name has a
    // hash too.
    const Case cases[] = {{"Player 1", "0210365"}, {"", "0005381"}, {"Alice", "5236003"}, {"Bob", "3452632"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Profiles::hashProfileName(c.name), c.hash);
        // Unlike file(), these names stop before ".xml".
        EXPECT_EQ(Profiles::getProgressFileName(c.name), kPrefix + c.hash + "pr");
        EXPECT_EQ(Profiles::getEatenFileName(c.name), kPrefix + c.hash + "ea");
        EXPECT_EQ(Profiles::getMidLevelFileName(c.name), kPrefix + c.hash + "ml");
    }
    EXPECT_EQ(Profiles::getProfilesFilePath(), m_userFolder.gameFolder() + kPrefix + "p123.xml");
}

TEST_F(ProfilesTest, FirstRunAddsTheDefaultProfileAndWritesTheFile)
{
    Profiles* profiles = Profiles::getInstance();
    EXPECT_FALSE(profiles->hasActiveProfile());
    EXPECT_TRUE(profiles->getProfileList().empty());

    profiles->addDefaultProfile();
    profiles->selectDefaultProfile();
    EXPECT_EQ(profiles->getActiveProfile(), "Player 1");
    ASSERT_TRUE(profiles->writeXML());
    EXPECT_EQ(readUserFile(kPrefix + "p123.xml"),
              "<profiles active=\"Player 1\">\n    <profile name=\"Player 1\" />\n</profiles>\n");

    // With the instance dropped, the active name can come only from the file just written, not
    // from memory.
    Profiles::deleteInstance();
    EXPECT_EQ(Profiles::getInstance()->getActiveProfile(), "Player 1");
}

TEST_F(ProfilesTest, AtMostSevenProfilesAreAddedButAFileKeepsWhatItHolds)
{
    Profiles* profiles = Profiles::getInstance();
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(profiles->addProfile("p" + std::to_string(i)));
    EXPECT_FALSE(profiles->addProfile("p8"));
    EXPECT_EQ(profiles->getProfileList().size(), 7u);
    Profiles::deleteInstance();

    // Eight named profiles and one <other/> make nine entries, two above the limit of seven that
    // addProfile() keeps. Reading must not cut the list, or players would lose profiles.
    std::string nine = "<profiles active=\"nobody\">";
    for (int i = 1; i <= 8; ++i)
        nine += "<profile name=\"p" + std::to_string(i) + "\"/>";
    nine += "<other/></profiles>";
    writeUserFile(kPrefix + "p123.xml", nine);
    profiles = Profiles::getInstance();
    EXPECT_EQ(profiles->getProfileList().size(), 9u);
    EXPECT_EQ(profiles->getProfileList().back(), "") << "an element of another name is a profile too";
    EXPECT_EQ(profiles->getActiveProfile(), "p1") << "an unknown active name selects the first";
    // The limit is also kept when the list is already beyond it, not just when it holds exactly
    // seven.
    EXPECT_FALSE(profiles->addProfile("new"));

    Profiles::deleteInstance();
    profiles = Profiles::getInstance();
    profiles->addProfile("solo");
    EXPECT_FALSE(profiles->addProfile("solo"));
}

TEST_F(ProfilesTest, SwitchingSavesTheOldProfileAndLoadsTheNewOne)
{
    Profiles* profiles = twoProfiles();
    // alice was activated before this file existed, so her data in memory lack the entry. Finding
    // it after the round trip shows that leaving her kept it in the file and that coming back read
    // the file.
    writeUserFile(file("alice", "ml"), R"(<midlevelprogress><midlevel multilevelname="reef" difficulty="normal" )"
                                       R"(numplayers="1" deadly="false" levelname="reef2"/></midlevelprogress>)");

    profiles->setActiveProfile("bob");
    EXPECT_TRUE(userFileExists(file("alice", "pr")));
    EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry("reef", 2, 1, false)) << "bob has no mid-level file";
    EXPECT_EQ(bestTime("crab1"), -1);
    // Recorded in memory while bob is active; the switch back to alice has to write it to his
    // file, which is checked below.
    LevelProgress::getInstance()->recordResult(2, "frog1", 1, false, true, 50000);

    profiles->setActiveProfile("alice");
    EXPECT_EQ(bestTime("crab1"), 61000);
    EXPECT_EQ(bestTime("frog1"), -1);
    EXPECT_TRUE(MidLevelProgress::getInstance()->hasEntry("reef", 2, 1, false)) << "alice's mid-level file";
    EXPECT_TRUE(TotalEntitiesEaten::getInstance()->isLoaded());
    EXPECT_NE(readUserFile(file("bob", "pr")).find("frog1"), std::string::npos);

    // Switching to the active profile neither saves nor reloads.
    LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 60000);
    // The file still has the 61000 saved on leaving alice, while 60000 is only in memory. A save
    // would change the file, and a reload would bring 61000 back.
    const std::string before = readUserFile(file("alice", "pr"));
    profiles->setActiveProfile("alice");
    EXPECT_EQ(readUserFile(file("alice", "pr")), before);
    EXPECT_EQ(bestTime("crab1"), 60000);
}

TEST_F(ProfilesTest, ASwitchThatCannotSaveTheActiveProfileIsRefusedAndDropsNothing)
{
    // Each round lets a different one of the three files fail, so a refusal has to hold wherever
    // in the sequence of saves it happens.
    for (const char* kind : {"pr", "ml", "ea"}) {
        SCOPED_TRACE(kind);
        Profiles* profiles = twoSavedProfiles();
        // alice improves a time and leaves a multi-level behind; neither is saved yet.
        writeUserFile(file("alice", "ml"), R"(<midlevelprogress><midlevel multilevelname="reef" )"
                                           R"(difficulty="normal" numplayers="1" deadly="false" /></midlevelprogress>)");
        // Brings the entry just written into memory, so that removing it is a real change still
        // waiting to be saved.
        MidLevelProgress::getInstance()->unload();
        MidLevelProgress::getInstance()->load("alice");
        MidLevelProgress::getInstance()->removeEntry("reef", 2, 1, false);
        LevelProgress::getInstance()->recordResult(2, "crab1", 1, false, true, 60000);
        const std::string failing = readUserFile(file("alice", kind));
        {
            // Ends with the block, so the second try further down finds room again.
            apptest::FullDisk fullDisk(file("alice", kind));
            EXPECT_FALSE(profiles->setActiveProfile("bob"));
        }
        EXPECT_EQ(profiles->getActiveProfile(), "alice");
        EXPECT_TRUE(LevelProgress::getInstance()->isLoaded());
        EXPECT_TRUE(MidLevelProgress::getInstance()->isLoaded());
        EXPECT_TRUE(TotalEntitiesEaten::getInstance()->isLoaded());
        // The unsaved changes must outlive the refusal: 60000 instead of the saved 61000, and the
        // removed entry still gone. Dropping them here would lose them for good.
        EXPECT_EQ(bestTime("crab1"), 60000);
        EXPECT_FALSE(MidLevelProgress::getInstance()->hasEntry("reef", 2, 1, false));
        EXPECT_EQ(readUserFile(file("alice", kind)), failing);

        EXPECT_TRUE(profiles->setActiveProfile("bob")) << "the next try, with room on the disk";
        EXPECT_EQ(bestTime("frog1"), 50000);
        // The second try must save what the first could not, including a mid-level set that became
        // empty; otherwise the old entry would come back at the next load.
        EXPECT_EQ(readUserFile(file("alice", "ml")).find("reef"), std::string::npos);
        EXPECT_EQ(savedBestTime("alice", "crab1"), 60000);
    }
}

TEST_F(ProfilesTest, RenamingTheActiveProfileMovesItsFiles)
{
    Profiles* profiles = twoProfiles();
    // Gives alice old files to be removed. As they hold just the placeholder, crab1 in carol's
    // file must have come from the data in memory.
    writeSaveFiles("alice");

    EXPECT_TRUE(profiles->renameProfile("alice", "carol"));
    EXPECT_EQ(profiles->getActiveProfile(), "carol");
    // The new name takes the old one's place in the list instead of going to the end.
    EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"carol", "bob"}));
    for (const char* kind : {"pr", "ea", "ml"})
        EXPECT_FALSE(userFileExists(file("alice", kind))) << kind;
    EXPECT_NE(readUserFile(file("carol", "pr")).find("crab1"), std::string::npos);
    EXPECT_EQ(bestTime("crab1"), 61000) << "the data stay loaded";
    EXPECT_EQ(readUserFile(kPrefix + "p123.xml"),
              "<profiles active=\"carol\">\n    <profile name=\"carol\" />\n    <profile name=\"bob\" />\n</profiles>\n");
}

TEST_F(ProfilesTest, RenamingAnotherProfileMakesItActiveUnderItsNewName)
{
    Profiles* profiles = twoProfiles();
    // The round trip puts frog1 into bob's file and leaves alice active, so the rename starts from
    // a profile that is not loaded.
    profiles->setActiveProfile("bob");
    LevelProgress::getInstance()->recordResult(2, "frog1", 1, false, true, 50000);
    profiles->setActiveProfile("alice");

    EXPECT_TRUE(profiles->renameProfile("bob", "dave"));
    EXPECT_EQ(profiles->getActiveProfile(), "dave");
    EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"alice", "dave"}));
    // Since the renamed profile becomes active, its data must replace alice's in memory as well.
    EXPECT_EQ(bestTime("frog1"), 50000);
    for (const char* kind : {"pr", "ea", "ml"}) {
        EXPECT_FALSE(userFileExists(file("bob", kind))) << kind;
        EXPECT_TRUE(userFileExists(file("dave", kind))) << kind;
    }
    EXPECT_NE(readUserFile(file("dave", "pr")).find("frog1"), std::string::npos);
    EXPECT_NE(readUserFile(file("alice", "pr")).find("crab1"), std::string::npos) << "alice was saved first";
}

TEST_F(ProfilesTest, RenamingOntoAnotherProfilesNameIsRefused)
{
    Profiles* profiles = twoProfiles();
    writeSaveFiles("bob");
    // bob's file holds the placeholder, so any of alice's progress written over it would show.
    const std::string bobProgress = readUserFile(file("bob", "pr"));

    EXPECT_FALSE(profiles->renameProfile("alice", "bob"));
    EXPECT_EQ(profiles->getActiveProfile(), "alice");
    EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(readUserFile(file("bob", "pr")), bobProgress);
    EXPECT_EQ(bestTime("crab1"), 61000);

    // Succeeds without making bob active, unlike a rename of an inactive profile to a new name.
    EXPECT_TRUE(profiles->renameProfile("bob", "bob")) << "the same name is no change";
    EXPECT_EQ(profiles->getActiveProfile(), "alice");
}

TEST_F(ProfilesTest, ARenameThatCannotBeSavedKeepsTheOldNameAndEveryFile)
{
    struct Case {
        const char* label;
        const char* renamed;
        std::string failingFile;
    };
    // The rows stop the rename at different points: at the list, at the first or the last of the
    // new name's files, and at the save of the active profile that comes before another one is
    // renamed. Each must be undone completely.
    const Case cases[] = {
        {"the active profile, the list", "alice", kPrefix + "p123.xml"},
        {"the active profile, its progress after the other files", "alice", file("carol", "pr")},
        {"another profile, the list", "bob", kPrefix + "p123.xml"},
        {"another profile, its eaten totals first of all", "bob", file("carol", "ea")},
        {"another profile, when the active one cannot be saved first", "bob", file("alice", "pr")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Profiles* profiles = twoSavedProfiles();
        // Taken before the disk fills up. It covers the whole folder, so a leftover file of
        // carol's counts as a difference just as a lost one of alice's or bob's does.
        const std::map<std::string, std::string> before = userFiles();
        {
            apptest::FullDisk fullDisk(c.failingFile);
            EXPECT_FALSE(profiles->renameProfile(c.renamed, "carol"));
        }
        EXPECT_EQ(profiles->getActiveProfile(), "alice") << "the profile that was active before";
        EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"alice", "bob"}));
        // In the rows that rename bob his data may already have replaced alice's, so both levels
        // are checked: crab1 must be there and frog1 must not.
        EXPECT_EQ(bestTime("crab1"), 61000) << "its data are the ones loaded";
        EXPECT_EQ(bestTime("frog1"), -1);
        EXPECT_EQ(userFiles(), before) << "nothing was deleted and nothing of the new name is left";

        // Starts again from the files, to show that the list and both profiles' progress are
        // intact on disk and not just in memory.
        profiles = restart();
        EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"alice", "bob"}));
        EXPECT_EQ(savedBestTime("alice", "crab1"), 61000);
        EXPECT_EQ(savedBestTime("bob", "frog1"), 50000);
    }
}

TEST_F(ProfilesTest, ADeleteThatCannotSaveTheListKeepsTheProfileAndItsFiles)
{
    // Once for the active profile, whose data are loaded, and once for the other. Neither may lose
    // files while the saved list still names it.
    for (const char* deleted : {"alice", "bob"}) {
        SCOPED_TRACE(deleted);
        Profiles* profiles = twoSavedProfiles();
        const std::map<std::string, std::string> before = userFiles();
        {
            apptest::FullDisk fullDisk(kPrefix + "p123.xml");
            EXPECT_FALSE(profiles->deleteProfile(deleted));
        }
        EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"alice", "bob"}));
        EXPECT_EQ(profiles->getActiveProfile(), "alice");
        EXPECT_EQ(bestTime("crab1"), 61000) << "the active profile's data stay loaded";
        EXPECT_EQ(userFiles(), before);

        EXPECT_TRUE(profiles->deleteProfile(deleted)) << "the next try, with room on the disk";
        EXPECT_FALSE(userFileExists(file(deleted, "pr")));
    }
}

TEST_F(ProfilesTest, DeletingRemovesEveryEntryAndOnlyThatProfilesFiles)
{
    // alice stands in the list twice. Removing just the first entry would leave a profile whose
    // files are gone.
    writeUserFile(kPrefix + "p123.xml", "<profiles active=\"alice\"><profile name=\"alice\"/><profile name=\"bob\"/>"
                                        "<profile name=\"alice\"/></profiles>");
    Profiles* profiles = Profiles::getInstance();
    // Loaded by hand so that the isLoaded() check after the deletion has something to prove.
    LevelProgress::getInstance()->load("alice");
    writeSaveFiles("alice");
    writeSaveFiles("bob");

    profiles->deleteProfile("alice");
    // No other profile moves up: bob stays in the list, but the active name is empty, in memory
    // and in the file.
    EXPECT_FALSE(profiles->hasActiveProfile());
    EXPECT_FALSE(LevelProgress::getInstance()->isLoaded());
    EXPECT_EQ(profiles->getProfileList(), (std::vector<std::string>{"bob"}));
    for (const char* kind : {"pr", "ea", "ml"}) {
        EXPECT_FALSE(userFileExists(file("alice", kind))) << kind;
        EXPECT_TRUE(userFileExists(file("bob", kind))) << kind;
    }
    EXPECT_EQ(readUserFile(kPrefix + "p123.xml"), "<profiles active=\"\">\n    <profile name=\"bob\" />\n</profiles>\n");
}

TEST_F(ProfilesTest, SaveFilesMeanProgressAndEatenTotals)
{
    Profiles* profiles = Profiles::getInstance();
    writeUserFile(file("erin", "pr"), "<x/>");
    writeUserFile(file("erin", "ml"), "<x/>");
    // Progress and mid-level files together are not enough; the answer turns true once the eaten
    // totals join the progress file.
    EXPECT_FALSE(profiles->hasSaveFiles("erin"));
    writeUserFile(file("erin", "ea"), "<x/>");
    EXPECT_TRUE(profiles->hasSaveFiles("erin"));
    EXPECT_FALSE(profiles->hasSaveFiles("Erin"));
}

TEST_F(ProfilesTest, AnUnreadableProfilesFileIsKeptAside)
{
    // Cut off in the middle of an attribute, as an interrupted write might leave it.
    writeUserFile(kPrefix + "p123.xml", "<profiles active=\"alice\"><profile name=");
    Profiles* profiles = Profiles::getInstance();
    EXPECT_TRUE(profiles->getProfileList().empty());
    // Exactly one log line names the file, and its text survives unchanged under ".bad", so a
    // later save of the list cannot destroy it.
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const std::string& line) { return line.find("p123.xml") != std::string::npos; }),
              1);
    EXPECT_EQ(readUserFile(kPrefix + "p123.xml.bad"), "<profiles active=\"alice\"><profile name=");
}

} // namespace
