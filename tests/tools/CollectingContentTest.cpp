#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tools/contentgen/DrawnLook.h"
#include "tools/contentgen/ListedLevels.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What a level counts is told apart from everything else it lays by its look alone.
namespace {

using contenttest::SubLevelEntry;
using contenttest::subLevelsOf;

// How many pixels across a creature is drawn to read its look.
constexpr double kLookPixels = 96.0;

// The creature's look as the game draws it alone, in its place and pose, about kLookPixels across.
contentgen::DrawnLook lookOf(ElementEntity& creature)
{
    const double reach = std::max({creature.getWidth(), creature.getHeight(), creature.getBoundsSize()});
    if (!(reach > 0.0))
        return {};
    const int side = static_cast<int>(std::ceil(1.5 * kLookPixels)) + 8;
    Camera camera;
    camera.setPosition(creature.getPosition());
    camera.setZoom(reach / kLookPixels);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, side, side, false, initDrawRecord());
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(side, side, true, true, false))
        return {};
    target->beginRenderToTarget();
    creature.drawBodyParts(view);
    target->endRenderToTarget();
    uint32_t* pixels = nullptr;
    target->readPixels(&pixels);
    if (!pixels)
        return {};
    const contentgen::DrawnLook look = contentgen::drawnLookOf(pixels, side, side);
    delete[] pixels;
    return look;
}

class CollectingContentTest : public contenttest::SubLevelFilesTest {
protected:
    CollectingContentTest()
    {
        for (const auto& map : ImageMaps::getInstance()->getMaps())
            map.second->load();
    }

    static std::string multiLevelPath(const std::string& name) { return contenttest::multiLevelPath(kLevels, name); }
};

// In a level whose goal is a count, nothing it lays besides what counts looks like what counts, by
// the colour and shape the game draws each kind with: neither the counted kind itself left uncounted,
// nor another of its look (a second yellow fish beside the yellow fish counted, a red jar of fish food
// beside red pop cans), for a player who eats one and sees the counter stay takes the level for broken.
TEST_F(CollectingContentTest, WhatALevelCountsLooksUnlikeEverythingElseItLays)
{
    ASSERT_TRUE(m_window.isOpen());
    int collecting = 0;
    int compared = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string path = multiLevelPath(name);
        MultiLevelDef definition(nullptr);
        definition.readXML(path);
        if (definition.getVictoryType() != 1)
            continue;
        SCOPED_TRACE(name);
        ++collecting;
        for (const SubLevelEntry& entry : subLevelsOf(path)) {
            std::unique_ptr<Level> level = loadSubLevel(entry.name);
            ASSERT_NE(level, nullptr) << entry.name;
            level->refreshSprites();
            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            // One of each kind is drawn, of what counts and of everything else.
            std::map<std::string, contentgen::DrawnLook> counted;
            std::map<std::string, contentgen::DrawnLook> others;
            for (const auto& entity : entities) {
                auto& looks = entity->getSpecial() > 0 ? counted : others;
                if (looks.count(entity->getName()) == 0)
                    looks[entity->getName()] = lookOf(*entity);
            }
            ASSERT_FALSE(counted.empty()) << entry.name << " counts nothing";
            for (const auto& [kind, look] : counted)
                EXPECT_GT(look.pixels, 0u) << entry.name << ": " << kind << " is drawn nowhere";
            for (const auto& [other, otherLook] : others) {
                for (const auto& [kind, look] : counted) {
                    ++compared;
                    EXPECT_FALSE(contentgen::looksAlike(look, otherLook))
                        << entry.name << ": " << other << (other == kind ? " is laid uncounted beside the " : " looks like ")
                        << kind << " it counts, " << contentgen::lookDistance(look, otherLook) << " apart";
                }
            }
        }
    }
    EXPECT_GE(collecting, 8);
    EXPECT_GT(compared, 40);
}

} // namespace
