#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/controllers/ControllerAttack.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "pzui/Path.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tests/tools/SurfaceBand.h"
#include "tools/contentgen/FlyingKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What flies is in the air: every aircraft and every bird on the wing that a level lays is laid, and
// keeps to a way or a haunt, plainly above the band of surface the game draws under the horizon, where
// whatever is low over the water reads as lying in it far off; on the water rests only what floats
// there (a bird, a floatplane on its floats, a toy in the sink), and the game keeps every other flyer
// in the air. So what goes off in the air goes off above the band too.
namespace {

// How far over the water the lowest point of what is laid on it may lie.
constexpr double kOnTheWater = 5.0;
// How far a wanderer swings past the edge of its haunt as it turns there, and a follower off its way.
constexpr double kSwing = 15.0;

// Birds and aircraft, but for the shots that the creatures there fire, which fly from them to what they
// aim at, into the water too.
std::vector<std::shared_ptr<ElementEntity>> flyersIn(const Level& level)
{
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level.getElementEngine()->collectEntities(entities);
    std::set<std::string> shots;
    for (const auto& entity : entities) {
        for (int i = 0; i < entity->getControllerCount(); ++i) {
            if (const auto* attack = dynamic_cast<const ControllerAttack*>(entity->getController(i).get()))
                shots.insert(attack->getProjectileName());
        }
    }
    std::vector<std::shared_ptr<ElementEntity>> flyers;
    for (const auto& entity : entities) {
        if (entity->getSteerFlagB() && !entity->isPlayer() && shots.count(entity->getName()) == 0)
            flyers.push_back(entity);
    }
    return flyers;
}

// The lowest its middle comes on the way or in the haunt the level gives it; its place without either.
double lowestItKeepsTo(const Level& level, const ElementEntity& flyer)
{
    double lowest = flyer.getPosition().y;
    if (const auto haunt = flyer.getRandomAreaVars()) {
        for (const auto& area : level.getDefinedAreas()) {
            if (area->getName() == haunt->getDefinedAreaName())
                lowest = std::max(lowest, area->getBottom() + kSwing);
        }
    }
    if (const auto way = flyer.getPathFollowVars()) {
        for (const auto& path : level.getPaths()) {
            if (path->getName() != way->getPathName())
                continue;
            for (const Vector2& point : path->getPath()->getSamples())
                lowest = std::max(lowest, point.y + kSwing);
        }
    }
    return lowest;
}

class FlightContentTest : public contenttest::SubLevelFilesTest {};

TEST_F(FlightContentTest, WhatFliesIsLaidAboveTheSurfaceBandAndOnlyWhatFloatsRestsOnTheWater)
{
    ASSERT_TRUE(m_window.isOpen());
    int inTheAir = 0;
    int onTheWater = 0;
    for (const contenttest::SubLevelEntry& entry : contenttest::listedSubLevels(kLevels)) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        for (const auto& flyer : flyersIn(*level)) {
            // What the levels lay and what the game lets come down on the water are one list.
            EXPECT_NE(flyer->keepsAloft(), contentgen::restsAfloat(flyer->getName()))
                << entry.name << ": " << flyer->getName()
                << (flyer->keepsAloft() ? " floats, but the game keeps it aloft"
                                        : " does not float, but the game lets it down");
            const Vector2 at = flyer->getPosition();
            const WaterArea* water = contenttest::surfaceAreaUnder(*level, at.x);
            if (!water)
                continue;
            const double surface = water->getRestSurfaceY();
            const double below = contenttest::lowestBelowMiddle(*flyer);
            if (at.y + below >= surface - kOnTheWater) {
                ++onTheWater;
                EXPECT_TRUE(contentgen::restsAfloat(flyer->getName()))
                    << entry.name << ": " << flyer->getName() << " is laid on the water at (" << at.x << ", " << at.y
                    << "), where only what floats rests";
                continue;
            }
            ++inTheAir;
            const double bandTop = contenttest::drawnBandTop(*water, at.x);
            const double lowest = lowestItKeepsTo(*level, *flyer) + below;
            EXPECT_LT(lowest, bandTop) << entry.name << ": " << flyer->getName() << " laid at (" << at.x << ", " << at.y
                                       << ") comes down to " << surface - lowest
                                       << " units over the surface, into the band drawn " << surface - bandTop
                                       << " units high";
        }
    }
    // The gulls of Leap of Faith, the aircraft of the sky and the shipping lanes; the birds on the coasts.
    EXPECT_GT(inTheAir, 100);
    EXPECT_GT(onTheWater, 50);
}

} // namespace
