/*
 * Compares three player creatures as measured by the game with the same creatures after the
 * geometry file has been read over the catalogue, then parses that file separately to check that
 * no polygon lost a corner. The order matters: the fixture loads the sheets, animations and
 * skeletons, the test takes its measurements, and only then is the file applied. The catalogue is
 * one shared instance, so the measured numbers are copied out before the file can replace them.
 */
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "tests/support/HeadlessWindow.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The committed geometry file against the game's own measurement of the committed content: the
// catalogue is built without the file (the game then measures its skeleton-drawn kinds), and the
// file is then read over it as start-up reads it.
namespace {

const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kGeometryFile = kAssets + "editabledirect/entityintersections.xml";

// The corners each polygon of that shape list gives in the file, in order (0 for a circle).
std::vector<int> cornersGiven(XmlElement& entry, const char* listName)
{
    // A polygon with five points followed by a circle gives {5, 0}. An entry without the list
    // gives an empty vector, which matches a kind that has no such shapes.
    std::vector<int> corners;
    // The test calls this twice on the same entry with different list names. Starting again from
    // the first child keeps the result independent of the order in which the lists stand in the
    // file.
    entry.resetIteration();
    XmlElement list = entry.nextChildElement(listName);
    if (!list.isValid())
        return corners;
    list.resetIteration();
    for (XmlElement shape = list.nextChildElement("shape"); shape.isValid(); shape = list.nextChildElement("shape")) {
        int count = 0;
        shape.resetIteration();
        while (shape.nextChildElement("p").isValid())
            ++count;
        corners.push_back(count);
    }
    return corners;
}

// The counterpart of cornersGiven, taken from the shapes in the catalogue. The kind is checked
// before the cast, since only polygons have a point count.
std::vector<int> cornersRead(const ShapeDefs& shapes)
{
    std::vector<int> corners;
    for (const auto& shape : shapes.getShapes())
        corners.push_back(shape->getShapeKind() == ShapeDef::kPolygon
                              ? static_cast<const ShapeDefConPoly&>(*shape).getPointCount()
                              : 0);
    return corners;
}

// Values copied from a definition before the file is read.
struct Measured {
    int naturalWidth;
    int naturalHeight;
    double coverage;
};

class EntityIntersectionsContentTest : public ::testing::Test {
protected:
    EntityIntersectionsContentTest()
    {
        // The sheets, animations and skeletons are in place before the test first asks for the
        // catalogue, which is measured from them.
        ImageMaps::setFolder(kAssets + "built/graphics/");
        AnimationDefs::getInstance()->readXML(kAssets + "editabledirect/animationdefs.xml");
        SkeletonManager::getInstance()->load(kAssets + "editabledirect/skeletons.bin");
    }

    ~EntityIntersectionsContentTest() override
    {
        // The catalogue goes first, while the skeletons, animations and image maps it was built
        // with still exist.
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        AnimationDefs::deleteInstance();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        Paths::deleteInstance();
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // window and the log capture are there for the whole of the loading and the teardown.
    testsupport::HeadlessWindow m_window;
    testsupport::LogCapture m_log;
};

TEST_F(EntityIntersectionsContentTest, EachPlayerCreaturesMeasuredSizeIsItsEntryAndEveryEntryReadsWhole)
{
    ASSERT_TRUE(m_window.isOpen());
    ElementEntityDefs* catalogue = ElementEntityDefs::getInstance();
    // If this file existed, the comparison below could be one file against another and would prove
    // nothing about the measurement.
    ASSERT_FALSE(std::ifstream(catalogue->getIntersectionsXmlPath()).good())
        << "a geometry file beside the tests would stand in for the measurement";

    const char* const players[] = {"shark", "dolphin", "goldfish"};
    std::vector<Measured> measured;
    for (const char* name : players) {
        const ElementEntity& player = *catalogue->getDefinition(name);
        measured.push_back({player.getNaturalWidth(), player.getNaturalHeight(), player.getCoverage()});
        // A width of 50 or less is taken as a sign that no measurement took place, which would
        // make the later comparison meaningless.
        ASSERT_GT(measured.back().naturalWidth, 50) << name << " was not measured";
    }

    // Drops what building the catalogue logged, so that any line found afterwards comes from
    // reading the geometry file and counts as a failure.
    m_log.clear();
    catalogue->loadEntityIntersectionsFrom(kGeometryFile);
    for (const std::string& line : m_log.lines())
        ADD_FAILURE() << line;

    for (std::size_t i = 0; i < measured.size(); ++i) {
        SCOPED_TRACE(players[i]);
        // Looked up again by name, so the values are those the catalogue gives after the file was
        // read.
        const ElementEntity& player = *catalogue->getDefinition(players[i]);
        EXPECT_EQ(player.getNaturalWidth(), measured[i].naturalWidth);
        EXPECT_EQ(player.getNaturalHeight(), measured[i].naturalHeight);
        // The sizes are whole numbers and must match exactly, while the coverage is a fraction and
        // is allowed a small difference.
        EXPECT_NEAR(player.getCoverage(), measured[i].coverage, 0.0001);
        // The body a player steers is one convex polygon first, and it bites with a mouth.
        ASSERT_FALSE(player.getCollisionShapes()->getShapes().empty());
        EXPECT_EQ(player.getCollisionShapes()->getShapes().front()->getShapeKind(), ShapeDef::kPolygon);
        EXPECT_FALSE(player.getMouthShapes()->getShapes().empty());
    }

    // Every corner the file gives is kept: none breaks its polygon's convexity, and no body has more
    // than the eight the physics takes.
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(kGeometryFile));
    XmlElement root = document.rootElement();
    root.resetIteration();
    int entries = 0;
    for (XmlElement entry = root.nextChildElement("entitydef"); entry.isValid();
         entry = root.nextChildElement("entitydef"), ++entries) {
        std::string name;
        entry.getString("name", name);
        SCOPED_TRACE(name);
        const std::shared_ptr<ElementEntity> kind = catalogue->getDefinition(name);
        ASSERT_NE(kind, nullptr);
        // Comparing the vectors checks the number of shapes, their order and the corners of each
        // at once: a body given as {8, 0} but read as {7, 0} fails.
        EXPECT_EQ(cornersRead(*kind->getCollisionShapes()), cornersGiven(entry, "collisionshapes"));
        EXPECT_EQ(cornersRead(*kind->getHelperArrowShapes()), cornersGiven(entry, "helperarrowshapes"));
    }
    // Keeps the loop from passing on a file with few or no entries.
    EXPECT_GT(entries, 150);
}

} // namespace
