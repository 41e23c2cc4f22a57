#include "game/entities/ElementEntity.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

namespace {

using imagemaptest::ImageMapDrawFixture;

// A creature whose body parts are one solid rectangle over the left half of its natural box.
class HalfDrawn : public ElementEntity {
public:
    void drawBodyParts(LayerView& view) override
    {
        const Vector2 at = getPosition();
        Shapes::getInstance()->fillRect(&view, at.x - getWidth() / 2, at.y - getHeight() / 2, at.x,
                                        at.y + getHeight() / 2, 1.0, 1.0, 1.0, 1.0);
    }
};

using NaturalSizeTest = ImageMapDrawFixture;

TEST_F(NaturalSizeTest, TheOpaqueCellSetsTheSizeAndTheDrawnPixelsTheCoverage)
{
    ASSERT_NE(loadFish(), nullptr);
    HalfDrawn creature;
    creature.setPosition(Vector2(300, -40));
    creature.setWidth(77);
    creature.setDisplayImageMap(ImageMaps::getInstance()->findCell("fish_c"));
    creature.computeNaturalSize();
    // The 16 x 16 square in the middle of its 32 x 32 cell.
    EXPECT_NEAR(creature.getNaturalWidth(), 16, 1);
    EXPECT_EQ(creature.getNaturalHeight(), creature.getNaturalWidth());
    EXPECT_DOUBLE_EQ(creature.getAspectRatio(), 1.0);
    EXPECT_NEAR(creature.getCoverage(), 0.5, 0.07);
    // What was borrowed for the measurement is back.
    EXPECT_EQ(creature.getWidth(), 77);
    EXPECT_EQ(creature.getPosition(), Vector2(300, -40));

    // A cropped cell is measured about its uncropped image's centre: fish_a's 32 x 16 pixels lie
    // 4 in from the top-left of a 48 x 24 image, reaching 20 left of the centre and 8 above it.
    HalfDrawn cropped;
    cropped.setDisplayImageMap(ImageMaps::getInstance()->findCell("fish_a"));
    cropped.computeNaturalSize();
    EXPECT_NEAR(cropped.getNaturalWidth(), 40, 1);
    EXPECT_NEAR(cropped.getNaturalHeight(), 16, 1);
}

TEST_F(NaturalSizeTest, NothingToMeasureKeepsTheDefaults)
{
    ASSERT_NE(loadFish(), nullptr);
    imagemaptest::LogCapture log;
    HalfDrawn creature;
    creature.computeNaturalSize();
    EXPECT_EQ(creature.getNaturalWidth(), 50);
    EXPECT_EQ(creature.getCoverage(), 0.6);
    EXPECT_EQ(log.count("no opaque pixel"), 1);
}

} // namespace
