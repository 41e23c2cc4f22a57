/*
 * Checks the running count of eaten entities per kind, from counting through saving and loading to
 * the table the gallery shows. The registry EatenEntityDefs maps an entity to its kind, and the
 * totals accept entities of registered kinds only. The fixture therefore builds the registry
 * before it loads alice's totals, and deletes the totals before the registry. Counts live in
 * memory until they are saved, and the gallery has its own copy that changes on a refresh or when
 * a file is read.
 */
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDef.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenIconList.h"
#include "tests/game/app/AppFixture.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace {

class TotalEntitiesEatenTest : public apptest::AppFixture {
protected:
    TotalEntitiesEatenTest()
    {
        // Queued fish, crab, bird: indexes 0, 1, 2; written in name order bird, crab, fish.
        EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
        kinds->addEatenEntity("fish_base", m_fish);
        kinds->addEatenEntity("crab_base", m_crab);
        kinds->addEatenEntity("bird_base", m_bird);
        // An alias adds no kind of its own: a golden fish counts under fish_base, and the gallery
        // keeps three entries.
        kinds->addEatenEntityAlias("fish_base", m_goldenFish);
        kinds->buildDefinitions();

        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        m_totals = TotalEntitiesEaten::getInstance();
        m_totals->load("alice");
    }

    ~TotalEntitiesEatenTest() override
    {
        // The totals go first because they need the registry to name their kinds when they are
        // written; the last test shows the opposite order.
        TotalEntitiesEaten::deleteInstance();
        EatenEntityDefs::deleteInstance();
    }

    // getEatenFileName() leaves the extension out, and loadFile() takes the name in that form,
    // while readXML() takes it with ".xml".
    static std::string eatenFile() { return Profiles::getEatenFileName("alice") + ".xml"; }

    static int countOf(const EatenTable* table, const std::string& kind)
    {
        // Tells a kind that is missing, or a missing table, (-1) from a known kind of which
        // nothing has been eaten (0).
        const EatenIcon* icon = table ? table->find(kind) : nullptr;
        return icon ? icon->count : -1;
    }
    int count(const std::string& kind) const { return countOf(m_totals->getTotals(), kind); }

    // The caller owns the list. In addLevelEaten(listOf(...).get()) the temporary lives until the
    // end of the whole expression, long enough for the call but no longer.
    static std::unique_ptr<EatenIconList> listOf(std::initializer_list<std::shared_ptr<ElementEntity>> eaten)
    {
        auto list = std::make_unique<EatenIconList>();
        for (const auto& entity : eaten)
            list->add(entity);
        return list;
    }

    std::shared_ptr<ElementEntity> m_fish = std::make_shared<ElementEntity>();
    std::shared_ptr<ElementEntity> m_crab = std::make_shared<ElementEntity>();
    std::shared_ptr<ElementEntity> m_bird = std::make_shared<ElementEntity>();
    std::shared_ptr<ElementEntity> m_goldenFish = std::make_shared<ElementEntity>();
    std::shared_ptr<ElementEntity> m_stone = std::make_shared<ElementEntity>();
    TotalEntitiesEaten* m_totals = nullptr;
};

// Kinds with a zero count are written too. Two tests reach these same numbers by different routes.
const char* const kWritten = "<eatenentities>\n"
                             "    <eatenentity name=\"bird_base\" num=\"0\" />\n"
                             "    <eatenentity name=\"crab_base\" num=\"1\" />\n"
                             "    <eatenentity name=\"fish_base\" num=\"5\" />\n"
                             "</eatenentities>\n";

TEST_F(TotalEntitiesEatenTest, LevelsAddToTheirKindsAndAnswerTheirSum)
{
    // A lost level with three fish (one of them a variant counting as fish), then a won one.
    EXPECT_EQ(m_totals->addLevelEaten(listOf({m_fish, m_goldenFish, m_fish}).get()), 3);
    // The stone is of no kind: it counts in the level's sum but in no total.
    EXPECT_EQ(m_totals->addLevelEaten(listOf({m_fish, m_crab, m_stone, m_fish}).get()), 4);
    EXPECT_EQ(m_totals->addLevelEaten(nullptr), 0);

    // Three fish from the first level, the golden one included, and two from the second.
    EXPECT_EQ(count("fish_base"), 5);
    EXPECT_EQ(count("crab_base"), 1);
    EXPECT_EQ(count("bird_base"), 0);
    // The two levels answered 3 and 4, seven in all, but the stone belongs to no kind, so the
    // total is 5 + 1 + 0 = 6.
    EXPECT_EQ(m_totals->getTotal(), 6);

    // An entity without a kind and a null entity are both ignored, however large the number.
    m_totals->addEaten(m_stone.get(), 7);
    m_totals->addEaten(nullptr, 7);
    EXPECT_EQ(m_totals->getTotal(), 6);
}

TEST_F(TotalEntitiesEatenTest, TotalsSurviveASaveAndALoad)
{
    m_totals->addEaten(m_goldenFish.get(), 5);
    m_totals->addEaten(m_crab.get(), 1);
    m_totals->save();
    EXPECT_EQ(readUserFile(eatenFile()), kWritten);

    // Emptying memory first shows that the counts checked below come from the file.
    m_totals->unload();
    EXPECT_FALSE(m_totals->isLoaded());
    EXPECT_EQ(m_totals->getTotal(), 0);
    m_totals->load("alice");
    EXPECT_EQ(count("fish_base"), 5);
    EXPECT_EQ(count("crab_base"), 1);
    EXPECT_EQ(m_totals->getTotal(), 6);

    m_totals->saveAs("renamed");
    EXPECT_EQ(readUserFile("renamed.xml"), kWritten);

    // A profile that never saved starts from nothing.
    m_totals->load("bob");
    EXPECT_EQ(m_totals->getTotal(), 0);
}

TEST_F(TotalEntitiesEatenTest, ReadingKeepsOnlyTheRegistrysKinds)
{
    // The root's name does not matter. The shark is unknown to the registry, one element has no
    // name and one is of another type, so all three are skipped. The crab without a number counts
    // as 0. For the repeated bird the later 0 replaces the 3; adding them up would give 3.
    writeUserFile(eatenFile(), R"(<anyroot>
        <eatenentity name="fish_base" num="5"/>
        <eatenentity name="shark_base" num="40"/>
        <eatenentity num="9"/>
        <eatenentity name="crab_base"/>
        <eatenentity name="bird_base" num="3"/>
        <eatenentity name="bird_base" num="0"/>
        <other name="crab_base" num="8"/>
    </anyroot>)");
    m_totals->loadFile(Profiles::getEatenFileName("alice"));
    EXPECT_EQ(count("fish_base"), 5);
    EXPECT_EQ(count("crab_base"), 0);
    EXPECT_EQ(count("bird_base"), 0);

    // One crab brings the counts to 5, 1 and 0, the numbers in kWritten. The exact match also
    // shows that the skipped entries are not written back.
    m_totals->addEaten(m_crab.get(), 1);
    m_totals->save();
    EXPECT_EQ(readUserFile(eatenFile()), kWritten);
}

TEST_F(TotalEntitiesEatenTest, ABadFileIsKeptAsideAndTheTotalsStay)
{
    struct Case {
        const char* contents;
        const char* logged;
    };
    // The second file is well formed, and its valid fish count of 9 comes before the negative
    // crab. The fish must still stay at 2, so a file is taken over as a whole or not at all.
    const Case cases[] = {
        {"<eatenentities><eatenentity name=", "could not be read"},
        {R"(<eatenentities><eatenentity name="fish_base" num="9"/><eatenentity name="crab_base" num="-4"/></eatenentities>)",
         "eatenentity 'crab_base' has the negative count -4"},
    };
    m_totals->addEaten(m_fish.get(), 2);
    // Each damaged file is kept beside the ones set aside before it.
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        // Cleared for each case, so that the single line expected below belongs to this file.
        m_log.clear();
        writeUserFile(eatenFile(), c.contents);
        m_totals->readXML(eatenFile());

        EXPECT_EQ(count("fish_base"), 2);
        EXPECT_EQ(m_totals->getTotal(), 2);
        EXPECT_FALSE(userFileExists(eatenFile()));
        // The first damaged file becomes ".bad" and the second ".bad1", so the later one does not
        // overwrite the earlier.
        EXPECT_EQ(readUserFile(eatenFile() + ".bad" + (copy == 0 ? "" : std::to_string(copy))), c.contents);
        ++copy;
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(userFile(eatenFile())), std::string::npos) << m_log[0];
        EXPECT_NE(m_log[0].find(c.logged), std::string::npos) << m_log[0];
    }
}

TEST_F(TotalEntitiesEatenTest, TheGalleryShowsTheCountsOfTheLastRefresh)
{
    // The pointer is fetched once and used through each refresh below, so refreshing must update
    // this table in place.
    const EatenTable* gallery = m_totals->getGalleryTable();
    ASSERT_EQ(gallery->getEntries().size(), 3u);
    EXPECT_EQ(gallery->find("crab_base")->kindIndex, 1);
    EXPECT_EQ(gallery->find("crab_base")->entity, EatenEntityDefs::getInstance()->getDefinition(1)->getEntity());

    m_totals->addEaten(m_crab.get(), 4);
    // Counting alone does not reach the gallery, which still shows 0 until the refresh.
    EXPECT_EQ(countOf(gallery, "crab_base"), 0);
    m_totals->refreshForGallery();
    EXPECT_EQ(countOf(gallery, "crab_base"), 4);

    // Reading a file refreshes the gallery too, even one that is missing.
    m_totals->addEaten(m_crab.get(), 1);
    m_totals->readXML("absent.xml");
    // The missing file leaves the totals as they are, and the refresh shows 4 + 1 = 5.
    EXPECT_EQ(countOf(gallery, "crab_base"), 5);
}

TEST_F(TotalEntitiesEatenTest, NothingIsWrittenWithoutLoadedTotalsOrTheRegistry)
{
    m_totals->addEaten(m_crab.get(), 1);
    m_totals->unload();
    // No save() was called, so unload() itself must have written the file. It is removed next, so
    // that any later write would show.
    ASSERT_TRUE(userFileExists(eatenFile()));
    std::remove(userFile(eatenFile()).c_str());

    m_totals->save();
    // Without loaded totals the count is dropped, not kept for a later load.
    m_totals->addEaten(m_crab.get(), 1);
    EXPECT_EQ(m_totals->getTotal(), 0);
    EXPECT_FALSE(userFileExists(eatenFile()));

    // Shutdown deletes the edible-kind registry before the totals: they can no longer name their
    // kinds, and the file keeps what it holds.
    m_totals->load("alice");
    m_totals->addEaten(m_crab.get(), 1);
    m_totals->save();
    const std::string saved = readUserFile(eatenFile());
    // This is the reverse of the fixture's order. Writing now would produce a file without kinds
    // and wipe the saved counts. m_totals is dangling after the next line.
    EatenEntityDefs::deleteInstance();
    TotalEntitiesEaten::deleteInstance();
    EXPECT_EQ(readUserFile(eatenFile()), saved);
}

} // namespace
