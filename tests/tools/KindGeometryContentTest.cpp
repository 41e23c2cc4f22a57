#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/ShapeDefs.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tests/tools/ContentGame.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

// The catalogue as start-up builds it with the committed content beside the program. Its geometry
// file is read once, part-way through the building, and still every kind carries the geometry of the
// picture it is drawn with: a copy drawn from a skeleton other than its base's as well, or its body,
// its picture's rectangle and its size in the level are those of another figure.
namespace {

TEST(KindGeometryContentTest, EveryKindCarriesTheNaturalSizeMeasuredForItsSkeleton)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    const ElementEntityDefs& catalogue = *ElementEntityDefs::getInstance();
    auto skeletonOf = [](const ElementEntity& kind) {
        return kind.getSkeleton() ? kind.getSkeleton()->getName() : std::string();
    };

    // The natural size the file measures for each skeleton, by the first kind it gives drawn from it.
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(catalogue.getIntersectionsXmlPath()));
    XmlElement root = document.rootElement();
    root.resetIteration();
    std::map<std::string, std::pair<int, int>> measured;
    for (XmlElement entry = root.nextChildElement("entitydef"); entry.isValid();
         entry = root.nextChildElement("entitydef")) {
        std::string name;
        std::pair<int, int> size;
        entry.getString("name", name);
        entry.getInt("natwidth", size.first);
        entry.getInt("natheight", size.second);
        const ElementEntity* kind = catalogue.getDefinitionPointer(name);
        if (kind && kind->getSkeleton())
            measured.emplace(skeletonOf(*kind), size);
    }

    int checked = 0;
    for (const auto& [name, kind] : catalogue.getDefinitions()) {
        if (!kind->getSkeleton())
            continue;
        ++checked;
        const auto given = measured.find(skeletonOf(*kind));
        if (given == measured.end()) {
            ADD_FAILURE() << name << " is drawn from the skeleton " << skeletonOf(*kind)
                          << ", which the geometry file measures for no kind";
            continue;
        }
        EXPECT_EQ(std::make_pair(kind->getNaturalWidth(), kind->getNaturalHeight()), given->second)
            << name << " is drawn from the skeleton " << skeletonOf(*kind) << " but carries another natural size";
    }
    EXPECT_GT(checked, 200) << "hardly a kind is drawn from a skeleton: was the content read?";
}

// Every kind a level places has a body to meet and a size of its own, as start-up builds it: the
// geometry file gives what the catalogue registers before reading it, and a kind registered there
// that the file left out would swim through everything, its picture rectangle taken as square.
TEST(KindGeometryContentTest, EveryKindTheLevelsPlaceHasABodyAndANaturalSize)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    std::set<std::string> checked;
    for (const std::string& level : contentgen::listedLevels()) {
        ASSERT_TRUE(game.window().startLevel(level, 1, false)) << level;
        const MultiLevelDef& multiLevel = *game.window().getMultiLevel();
        for (int index = 0; index < multiLevel.getSubLevelCount(); ++index) {
            std::vector<std::shared_ptr<ElementEntity>> entities;
            multiLevel.getSubLevel(index)->getElementEngine()->collectEntities(entities);
            for (const auto& entity : entities) {
                if (entity->isPlayer() || !checked.insert(entity->getName()).second)
                    continue;
                const std::string where = entity->getName() + " (in " + multiLevel.getSubLevel(index)->getName() + ")";
                EXPECT_TRUE(entity->getCollisionShapes() && !entity->getCollisionShapes()->getShapes().empty())
                    << where << " has no body shapes";
                EXPECT_TRUE(entity->getNaturalWidth() > 0 && entity->getNaturalHeight() > 0)
                    << where << " has no natural size";
            }
        }
    }
    EXPECT_GT(checked.size(), 250u) << "the levels place hardly a kind: were they read?";
}

} // namespace
