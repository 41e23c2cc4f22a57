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

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The creature gallery as a player opens it, built from the committed catalogue and levels: its
// first page holds the kinds a new player meets first, in the order they are met.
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

    // The entities of the first level's sub-level that have an edible kind.
    std::vector<std::shared_ptr<ElementEntity>> mealsIn(int subLevel) const
    {
        std::vector<std::shared_ptr<ElementEntity>> entities;
        if (Level* level = m_firstLevel->getSubLevel(subLevel))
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

// Sub-level by sub-level, the kinds each one brings, by name.
TEST_F(GalleryContentTest, AFreshProfilesFirstPageListsTheFirstLevelsKindsInTheOrderTheyAreMet)
{
    ASSERT_NE(m_firstLevel, nullptr);
    std::vector<std::string> expected;
    std::set<std::string> met;
    for (int subLevel = 0; subLevel < m_firstLevel->getSubLevelCount(); ++subLevel) {
        std::set<std::string> brought;
        for (const auto& meal : mealsIn(subLevel)) {
            const std::string kind = EatenEntityDefs::getInstance()->getKindName(meal->getEatenDefIndex());
            if (!met.count(kind))
                brought.insert(kind);
        }
        expected.insert(expected.end(), brought.begin(), brought.end());
        met.insert(brought.begin(), brought.end());
    }
    ASSERT_GE(expected.size(), static_cast<size_t>(EntityGallery::kCellsPerPage));
    expected.resize(EntityGallery::kCellsPerPage);

    EntityGallery gallery;
    std::vector<std::string> firstPage;
    for (const auto& cell : gallery.getCells()) {
        if (cell->getParent() == firstPageWindow(gallery))
            firstPage.push_back(kindOf(*cell));
    }
    EXPECT_EQ(firstPage, expected);
}

TEST_F(GalleryContentTest, APlayerWhoAteTheFirstSubLevelsKindsFindsThemAllOnTheFirstPage)
{
    ASSERT_NE(m_firstLevel, nullptr);
    std::set<std::string> eaten;
    for (const auto& meal : mealsIn(0)) {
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
