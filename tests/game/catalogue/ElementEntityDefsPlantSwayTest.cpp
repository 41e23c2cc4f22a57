/*
 * Checks which catalogue entries sway like plants, which image cell each of the four base plants
 * uses, and when their grids are built. The fixture writes a sheet and a map holding the plants'
 * cells before the test first asks for the catalogue, because the definitions pick up their cells
 * as they are made. Grids start out null and appear when createPlantSwayGrids() is called. The
 * edible kinds own separate copies of the entities, so their grids need a call of their own.
 */
#include "game/catalogue/EatenEntityDef.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/PlantSway.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/ImageGrid.h"
#include "pzui/ImageMaps.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The plants' cells, all cut from the fish sheet.
const char* plantMapXml()
{
    // The cells may overlap, since the test compares cell pointers and not pixels: "palmtree"
    // covers the whole 64 x 32 sheet, and the other three lie within it.
    return "  <imagemap name=\"fish\" width=\"64\" height=\"32\">\n"
           "    <cell name=\"seaweed1\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"16\"/>\n"
           "    <cell name=\"seaweed2\" x1=\"0\" y1=\"16\" x2=\"32\" y2=\"32\"/>\n"
           "    <cell name=\"anemone\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>\n"
           "    <cell name=\"palmtree\" x1=\"0\" y1=\"0\" x2=\"64\" y2=\"32\"/>\n"
           "  </imagemap>\n";
}

class ElementEntityDefsPlantSwayTest : public imagemaptest::ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        imagemaptest::writeFishSheet(m_graphics.file("fish.png"));
        writeImageMaps(plantMapXml());
    }
    void TearDown() override
    {
        // The catalogues hold pointers to cells of this test's image maps, so they are deleted
        // before the base fixture cleans up.
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        ImageMapDrawFixture::TearDown();
    }
};

TEST_F(ElementEntityDefsPlantSwayTest, TheFourPlantsSwayOverTheirOwnCellsAndGridsAreBuiltOnce)
{
    struct Plant {
        const char* name;
        const char* cell;
        int vertices;
    };
    const Plant plants[] = {
        {"seaweed_base", "seaweed1", 8},
        {"seaweed2_base", "seaweed2", 8},
        {"anemone_base", "anemone", 8},
        {"palmtree_base", "palmtree", 3},
    };
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    std::set<std::string> swayingBases;
    for (const auto& definition : catalogue->getDefinitions()) {
        const std::string& name = definition.first;
        // The length test comes first because size() is unsigned: for a name shorter than five
        // characters, size() - 5 would wrap round to a huge position. Variants copied from a plant
        // can sway as well, so the suffix narrows the set to the base entries.
        if (definition.second->getPlantSway() && name.size() > 5 && name.compare(name.size() - 5, 5, "_base") == 0)
            swayingBases.insert(name);
    }
    EXPECT_EQ((std::set<std::string>{"anemone_base", "palmtree_base", "seaweed2_base", "seaweed_base"}), swayingBases);

    for (const Plant& plant : plants) {
        const PlantSway* sway = catalogue->getDefinition(plant.name)->getPlantSway();
        ASSERT_NE(nullptr, sway) << plant.name;
        EXPECT_EQ(ImageMaps::getInstance()->findCell(plant.cell), sway->getImage()) << plant.name;
        EXPECT_EQ(plant.vertices, sway->getColumns()) << plant.name;
        EXPECT_EQ(plant.vertices, sway->getRows()) << plant.name;
        EXPECT_EQ(nullptr, sway->getGrid()) << "grids wait for the first screen that needs them";
    }

    catalogue->createPlantSwayGrids();
    const PlantSway* seaweed = catalogue->getDefinition("seaweed_base")->getPlantSway();
    const ImageGrid* built = seaweed->getGrid();
    ASSERT_NE(nullptr, built);
    // The sway counts vertices and the grid counts the cells between them, so 8 vertices in a row
    // give 7 columns.
    EXPECT_EQ(7, built->getColumns());
    catalogue->createPlantSwayGrids();
    // An unchanged pointer shows that the second call left the existing grid in place.
    EXPECT_EQ(built, seaweed->getGrid());
    for (const Plant& plant : plants)
        EXPECT_NE(nullptr, catalogue->getDefinition(plant.name)->getPlantSway()->getGrid()) << plant.name;

    // The edible kinds hold copies made before any grid existed; the gallery builds theirs.
    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    kinds->createPlantSwayGrids();
    int swayingKinds = 0;
    for (int index = 0; index < kinds->getDefinitionCount(); ++index) {
        const auto entity = kinds->getDefinition(index)->getEntity();
        // A kind may have no entity, and an entity may have no sway; both cases are passed over.
        if (const PlantSway* sway = entity ? entity->getPlantSway() : nullptr) {
            ++swayingKinds;
            EXPECT_NE(nullptr, sway->getGrid()) << entity->getName();
        }
    }
    // Without this check the loop above would also succeed if no kind swayed at all.
    EXPECT_GT(swayingKinds, 0);
}

} // namespace
