/*
 * Checks how a water element's two corners relate to its position and size, and how both survive
 * the binary and XML forms. The corners are stored relative to the position and may lie far
 * outside the element's rectangle. The setters keep corner 1 at the top left, while the binary
 * reader stores the corners as they come. The binary record carries all the look settings; the XML
 * form leaves them at their defaults.
 */
#include "game/world/ElementWater.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlDocument.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

void expectVector(const Vector2& actual, double x, double y)
{
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
}

TEST(ElementWaterTest, MovingAndScalingCarryTheCornersWhileTheBoundsComeFromTheSize)
{
    ElementWater water;
    // Relative to the position: once the water stands at (100, 0), corner 1 is at 100 - 5 = 95 and
    // 0 - 5 = -5.
    water.setCorner1(Vector2(-5, -5));
    water.setCorner2(Vector2(300, 200));
    water.setPosition(Vector2(100, 0));
    expectVector(water.getCorner1Absolute(), 95, -5);
    // Corners far outside the 50 x 50 rectangle do not reach the bounds.
    EXPECT_DOUBLE_EQ(water.getLeft(), 75);
    EXPECT_DOUBLE_EQ(water.getRight(), 125);
    EXPECT_DOUBLE_EQ(water.getBottom(), 25);

    // Scaling multiplies the corner offsets as well as the size, so (-5, -5) becomes (-10, -10)
    // and 50 becomes 100.
    water.scale(2);
    expectVector(water.getCorner1(), -10, -10);
    expectVector(water.getCorner2(), 600, 400);
    EXPECT_DOUBLE_EQ(water.getWidth(), 100);
    EXPECT_DOUBLE_EQ(water.getHeight(), 100);
}

TEST(ElementWaterTest, ARecordKeepsItsCornersAsWrittenUntilASetterPutsThemInOrder)
{
    testsupport::TempDir files;
    BinaryWriter writer;
    ASSERT_TRUE(writer.open(files.file("water.bin")));
    // The record has no field names: a value's place and width are all that identify it, so the
    // writes must keep exactly the reader's order and types.
    writer.writeString("lagoon");
    writer.writeBool(true);  // backdrop
    writer.writeBool(false); // backdrop option
    writer.writeDouble(12);  // backdrop offset
    writer.writeDouble(900); // backdrop height
    writer.writeBool(true);  // gradient
    writer.writeDouble(700); // gradient depth
    writer.writeInt(2);      // surface: not 1, so false
    writer.writeBool(true);  // surface tracking
    writer.writeBool(false); // surface option
    writer.writeDouble(1.5); // wave speed
    writer.writeDouble(0.5); // particle scale
    writer.writeBool(false); // light rays A
    writer.writeBool(true);  // light rays B
    writer.writeInt(2);      // climate
    writer.writeBool(false);
    writer.writeBool(true);
    writer.writeBool(true);
    // In order: the position (1000, 500), the size 40 x 30, corner 1 (10, 20) and corner 2 (-10,
    // -20), which is deliberately the wrong way round.
    for (double value : {1000.0, 500.0, 40.0, 30.0, 10.0, 20.0, -10.0, -20.0})
        writer.writeDouble(value);
    writer.writeInt(7);
    ASSERT_TRUE(writer.close());

    BinaryReader reader;
    ASSERT_TRUE(reader.open(files.file("water.bin")));
    ElementWater water;
    ASSERT_TRUE(water.readBinary(reader, 1));
    EXPECT_EQ(water.getName(), "lagoon");
    EXPECT_TRUE(water.getShowBackdrop());
    EXPECT_FALSE(water.getShowSurface());
    EXPECT_TRUE(water.getSurfaceTracking());
    EXPECT_EQ(water.getClimate(), 2);
    EXPECT_FALSE(water.getMoteLayer(0));
    EXPECT_TRUE(water.getMoteLayer(2));
    expectVector(water.getPosition(), 1000, 500);
    expectVector(water.getCorner1(), 10, 20);
    expectVector(water.getCorner2(), -10, -20);
    EXPECT_EQ(water.getPriority(), 7);

    // The setters put corner 1 back at the top left.
    water.setCorner1(Vector2(10, 20));
    expectVector(water.getCorner1(), -10, -20);
    expectVector(water.getCorner2(), 10, 20);
    // Relative to the position this is (-20, -30), above and to the left of corner 1 at (-10,
    // -20). The two swap roles: corner 1 becomes (980, 470) and corner 2 (990, 480).
    water.setCorner2Absolute(Vector2(980, 470));
    expectVector(water.getCorner1Absolute(), 980, 470);
    expectVector(water.getCorner2Absolute(), 990, 480);
}

TEST(ElementWaterTest, TheXmlFormCarriesNoLookSettings)
{
    XmlDocument document;
    document.parse(R"(<water name="pool" posx="5" x1="-30" y1="-10" x2="30" y2="40"/>)");
    XmlElement element = document.rootElement();
    ElementWater water;
    water.readXML(element);
    EXPECT_EQ(water.getName(), "pool");
    EXPECT_DOUBLE_EQ(water.getCorner1().x, -30);
    EXPECT_DOUBLE_EQ(water.getWidth(), 10) << "a missing width reads as 10";
    // This and the next two values come from the element's defaults, as no attribute names them.
    EXPECT_FALSE(water.getShowSurface());
    EXPECT_EQ(water.getClimate(), 0);
    EXPECT_TRUE(water.getLightRaysA());
}

} // namespace
