#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/EatenIcon.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/screens/EntityGallery.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/SubWindow.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The creature gallery as a player opens it, built from the committed catalogue and levels: it
// holds the kinds in the order a new player meets them, so its first page holds those met first.
namespace {

class GalleryContentTest : public ::testing::Test {
protected:
    GalleryContentTest()
    {
        // The eaten totals take their kinds from the catalogue, which the game makes first.
        TotalEntitiesEaten::deleteInstance();
        TotalEntitiesEaten::getInstance()->load("gallery");
        const LevelDefinitionList& levels = LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer);
        if (!levels.empty() && m_game.window().startLevel(levels.front()->name, 1, false))
            m_firstLevel = m_game.window().getMultiLevel();
    }

    // The entities of the level's sub-level that have an edible kind.
    static std::vector<std::shared_ptr<ElementEntity>> mealsIn(const MultiLevelDef& multiLevel, int subLevel)
    {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        if (Level* level = multiLevel.getSubLevel(subLevel))
            level->getElementEngine()->collectEntities(entities);
        entities.erase(std::remove_if(entities.begin(), entities.end(),
                                      [](const auto& entity) { return entity->getEatenDefIndex() < 0; }),
                       entities.end());
        return entities;
    }

    static const PZUI::Window* firstPageWindow(const EntityGallery& gallery) { return gallery.getPage(0); }

    static std::string kindOf(const GalleryItem& cell)
    {
        return EatenEntityDefs::getInstance()->getKindName(cell.getRecord()->kindIndex);
    }

    contenttest::ContentGame m_game;
    const MultiLevelDef* m_firstLevel = nullptr;
};

// Level by level along the level lists, sub-level by sub-level, the kinds each one brings, by name;
// then the kinds no level places, by name. The first page is then the first level's kinds, and
// those of the levels after it while there is room.
TEST_F(GalleryContentTest, TheGalleryListsTheKindsInTheOrderANewPlayerMeetsThem)
{
    ASSERT_NE(m_firstLevel, nullptr);
    const EatenEntityDefs& kinds = *EatenEntityDefs::getInstance();
    std::vector<std::string> expected;
    std::set<std::string> met;
    for (const std::string& name : contentgen::listedLevels()) {
        ASSERT_TRUE(m_game.window().startLevel(name, 1, false)) << name;
        const MultiLevelDef* multiLevel = m_game.window().getMultiLevel();
        for (int subLevel = 0; subLevel < multiLevel->getSubLevelCount(); ++subLevel) {
            std::set<std::string> brought;
            for (const auto& meal : mealsIn(*multiLevel, subLevel)) {
                const std::string kind = kinds.getKindName(meal->getEatenDefIndex());
                if (!met.count(kind))
                    brought.insert(kind);
            }
            expected.insert(expected.end(), brought.begin(), brought.end());
            met.insert(brought.begin(), brought.end());
        }
    }
    std::set<std::string> unplaced;
    for (int index = 0; index < kinds.getDefinitionCount(); ++index) {
        if (!met.count(kinds.getKindName(index)))
            unplaced.insert(kinds.getKindName(index));
    }
    expected.insert(expected.end(), unplaced.begin(), unplaced.end());

    EntityGallery gallery;
    std::vector<std::string> shown;
    for (const auto& cell : gallery.getCells())
        shown.push_back(kindOf(*cell));
    EXPECT_EQ(shown, expected);
    ASSERT_GE(shown.size(), static_cast<size_t>(EntityGallery::kCellsPerPage));
    for (int cell = 0; cell < EntityGallery::kCellsPerPage; ++cell)
        EXPECT_EQ(gallery.getCells()[static_cast<size_t>(cell)]->getParent(), firstPageWindow(gallery)) << cell;
}

TEST_F(GalleryContentTest, APlayerWhoAteTheFirstSubLevelsKindsFindsThemAllOnTheFirstPage)
{
    ASSERT_NE(m_firstLevel, nullptr);
    std::set<std::string> eaten;
    for (const auto& meal : mealsIn(*m_firstLevel, 0)) {
        TotalEntitiesEaten::getInstance()->addEaten(meal.get(), 1);
        eaten.insert(EatenEntityDefs::getInstance()->getKindName(meal->getEatenDefIndex()));
    }
    ASSERT_GT(eaten.size(), 1u);
    TotalEntitiesEaten::getInstance()->refreshForGallery();

    EntityGallery gallery;
    std::set<std::string> shownOnFirstPage;
    for (const auto& cell : gallery.getCells()) {
        if (cell->getRecord()->count > 0) {
            EXPECT_EQ(cell->getParent(), firstPageWindow(gallery)) << kindOf(*cell) << " is not on the first page";
            shownOnFirstPage.insert(kindOf(*cell));
        }
    }
    EXPECT_EQ(shownOnFirstPage, eaten);
}

// A kind without one of its own would sort by accident among the others.
TEST_F(GalleryContentTest, EveryEdibleKindHasAPictureNameOfItsOwn)
{
    const EatenEntityDefs& kinds = *EatenEntityDefs::getInstance();
    ASSERT_GT(kinds.getDefinitionCount(), 0);
    std::set<std::string> names;
    for (int index = 0; index < kinds.getDefinitionCount(); ++index) {
        const std::string name = kinds.getKindEntity(index)->getSpriteImageName();
        EXPECT_FALSE(name.empty()) << kinds.getKindName(index);
        EXPECT_TRUE(names.insert(name).second) << kinds.getKindName(index) << " shares the picture name " << name;
    }
}

} // namespace
