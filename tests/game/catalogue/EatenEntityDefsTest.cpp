/*
 * Checks how the registry of edible kinds hands out indices. Entities and aliases are queued
 * first; buildDefinitions then numbers the kinds from 0 and gives every alias the index of the
 * kind it names, or -1 if there is none.
 */
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/EatenEntityDef.h"
#include "game/entities/ElementEntity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(EatenEntityDefsTest, KindsAreNumberedInQueueOrderAndAliasesResolvedAfterwards)
{
    auto fish = std::make_shared<ElementEntity>();
    auto goldenFish = std::make_shared<ElementEntity>();
    auto crab = std::make_shared<ElementEntity>();
    auto stray = std::make_shared<ElementEntity>();
    // A stale index, so that the -1 expected later proves it was overwritten and not just left at
    // a default.
    stray->setEatenDefIndex(7);

    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    // The alias is queued before the kind it names.
    kinds->addEatenEntityAlias("fish_base", goldenFish);
    kinds->addEatenEntity("fish_base", fish);
    kinds->addEatenEntity("crab_base", crab);
    kinds->addEatenEntityAlias("no_such_kind", stray);
    kinds->buildDefinitions();

    ASSERT_EQ(kinds->getDefinitionCount(), 2);
    EXPECT_EQ(fish->getEatenDefIndex(), 0);
    EXPECT_EQ(crab->getEatenDefIndex(), 1);
    EXPECT_EQ(goldenFish->getEatenDefIndex(), 0);
    EXPECT_EQ(stray->getEatenDefIndex(), -1);
    EXPECT_EQ(kinds->getDefinition(1)->getName(), "crab_base");
    // The kind keeps a copy of its prototype, stamped with the same index.
    EXPECT_NE(kinds->getDefinition(1)->getEntity(), crab);
    EXPECT_EQ(kinds->getDefinition(1)->getEntity()->getEatenDefIndex(), 1);
    // With two kinds the valid indices are 0 and 1; one step outside at either end gives null.
    EXPECT_EQ(kinds->getDefinition(-1), nullptr);
    EXPECT_EQ(kinds->getDefinition(2), nullptr);

    // Kinds are numbered once.
    kinds->buildDefinitions();
    EXPECT_EQ(kinds->getDefinitionCount(), 2);

    // This test has no fixture to clean up, so it leaves no registry behind for others in the
    // process.
    EatenEntityDefs::deleteInstance();
    EXPECT_EQ(EatenEntityDefs::getInstance()->getDefinitionCount(), 0);
    EatenEntityDefs::deleteInstance();
}

} // namespace
