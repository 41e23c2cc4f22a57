#include "game/app/player/EatenIcon.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenDisplay.h"
#include "game/play/EatenIconList.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/VictoryWindow.h"
#include "pzui/ImageMaps.h"
#include "tests/game/play/HudFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hudtest;

// The victory grid's area and the gallery cell's size, in pixels.
constexpr int kGridSize = 320;
// The kinds' pictures are 100 x 40, fitted into their box by the diagonal: 1.077 times the width.
int fittedWidth(int size)
{
    return static_cast<int>(size / std::sqrt(1.0 + 0.4 * 0.4));
}
constexpr int kGalleryCellWidth = 120;
constexpr int kGalleryCellHeight = 133;

// Every kind eaten is pictured by a red block 100 x 40 whose shadow picture is a blue block of the
// same size; the kinds' pictures are drawn over a black screen, so the red channel shows the body's
// alpha and, beside the body, the blue one the shadow's. The eaten display's strip is black.
class EatenKindPicturesTest : public HudFixture {
protected:
    EatenKindPicturesTest()
    {
        writeSheet({{"kindbody", 100, 40, kRed},
                    {"kindshadow", 100, 40, kBlue},
                    {"eatendisplay_left", 10, 40, kBlack},
                    {"eatendisplay_middle", 20, 40, kBlack},
                    {"eatendisplay_right", 10, 40, kBlack}});
    }

    ~EatenKindPicturesTest() override { m_icons.clear(); }

    // A kind of the catalogue, its shadow falling right under its body (the windows add their own
    // offset of (5, 5)) at a strength of its own that the windows replace.
    std::shared_ptr<ElementEntity> kindOf(int edibleKind)
    {
        const std::string name = "kind" + std::to_string(edibleKind);
        if (std::shared_ptr<ElementEntity> known = ElementEntityDefs::getInstance()->getDefinition(name))
            return known;
        auto kind = makeCreature(name, 30.0);
        // Its natural size is its picture's.
        kind->setNaturalHeight(40);
        kind->setAspectRatio(0.4);
        kind->setImageCell("kindbody");
        kind->setShadowType(ElementEntity::shadowTypeFromText("shape"));
        kind->setShadowShape(ImageMaps::getInstance()->findCell("kindshadow"));
        kind->setShadowOffset(0.0, 0.0);
        kind->setShadowHeight(1.0);
        kind->setShadowOpacity(1.0);
        kind->setEatenDefIndex(edibleKind);
        ElementEntityDefs::getInstance()->registerDefinition(kind);
        return kind;
    }

    // The victory window over the screen with one entry per kind, each eaten once.
    VictoryWindow& openVictory(int kinds)
    {
        m_icons.clear();
        for (int i = 0; i < kinds; ++i)
            m_icons.add(kindOf(i)->cloneShared());
        auto& victory = add<VictoryWindow>();
        victory.setEatenIcons(&m_icons);
        victory.setVisible(true);
        victory.onFocus();
        victory.transitionFinished(true);
        return victory;
    }

    // The window's own drawing over its frame, on black, with every icon upright and centred in
    // its cell.
    void drawStill(VictoryWindow& window)
    {
        for (int i = 0; i < m_icons.getCount(); ++i)
            m_icons.getAt(i)->wobble = Wobble();
        clearScreen();
        window.drawAfterChildren();
    }

    // Red at a body's centre, blue in the strip where only its shadow lies.
    struct Seen {
        int body;
        int shadow;
    };
    Seen seen(int centreX, int centreY, int bodyWidth) const
    {
        return {redOf(pixel(centreX, centreY)), blueOf(pixel(centreX + bodyWidth / 2 + 3, centreY))};
    }

    EatenIconList m_icons;
};

TEST_F(EatenKindPicturesTest, TheVictoryGridShowsEveryKindInItsCellFadingWithTheWindow)
{
    VictoryWindow& victory = openVictory(4);
    int updates = 0;
    while (!victory.isCountDone() && updates++ < 500)
        step();
    ASSERT_TRUE(victory.isCountDone());
    // Four kinds take three columns of 106 pixels; the icons fit 95 pixels.
    const int cell = kGridSize / 3;
    const int left = victory.getScreenLeft() + (victory.getWidth() - kGridSize) / 2;
    const int top = victory.getScreenTop() + 158;
    ASSERT_GE(top, 0);
    ASSERT_LE(top + 2 * cell, kScreenHeight);

    struct Case {
        double windowAlpha;
        Seen expected; // shadow: 0.35 of the icon's alpha
    };
    for (const Case& c : {Case{1.0, {255, 89}}, Case{0.5, {128, 45}}}) {
        SCOPED_TRACE(c.windowAlpha);
        victory.setAlpha(c.windowAlpha);
        step();
        drawStill(victory);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const int centreX = left + (i % 3) * cell + cell / 2;
            const int centreY = top + (i / 3) * cell + cell / 2;
            const Seen found = seen(centreX, centreY, fittedWidth(95));
            EXPECT_NEAR(found.body, c.expected.body, 3);
            EXPECT_NEAR(found.shadow, c.expected.shadow, 3);
            EXPECT_EQ(pixel(centreX + cell / 2, centreY), kBlack) << "between the cells";
        }
        EXPECT_EQ(pixel(left + cell + cell / 2, top + cell + cell / 2), kBlack) << "no fifth kind";
    }

    // A kind being counted fades in: ten updates into its 0.2 s it is drawn at half strength.
    victory.setVisible(false);
    VictoryWindow& counting = openVictory(2);
    int waited = 0;
    while (counting.getEntryIndex() == 0 && waited++ < 100)
        step();
    step(10);
    drawStill(counting);
    const int centreY = top + cell / 2;
    EXPECT_NEAR(seen(left + cell / 2, centreY, fittedWidth(95)).body, 255, 3);
    const Seen fading = seen(left + cell + cell / 2, centreY, fittedWidth(95));
    EXPECT_NEAR(fading.body, 128, 3);
    EXPECT_NEAR(fading.shadow, 45, 3);
}

TEST_F(EatenKindPicturesTest, AGalleryCellDrawsItsKindAtThreeQuartersUntilThePointerRestsOnIt)
{
    EatenIcon record;
    record.entity = kindOf(0)->cloneShared();
    record.count = 3;
    GalleryItem& item = add<GalleryItem>(&record);
    item.setMargins(100, 100);
    item.setSize(kGalleryCellWidth, kGalleryCellHeight);
    step();
    const int centreX = item.getScreenLeft() + kGalleryCellWidth / 2;
    const int centreY = item.getScreenTop() + kGalleryCellHeight / 2;

    // Body alpha: the cell's alpha x (0.75 + 0.25 h); the shadow at 0.35 of that. The picture's box
    // grows from 40 % of the cell's width to 80 % as h goes to 1.
    struct Case {
        double cellAlpha;
        bool hovered;
        int size;
        Seen expected;
    };
    const Case cases[] = {{1.0, false, 48, {191, 67}}, {0.5, false, 48, {96, 33}}, {1.0, true, 96, {255, 89}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellAlpha);
        SCOPED_TRACE(c.hovered);
        item.setAlpha(c.cellAlpha);
        step();
        if (c.hovered) {
            item.mouseEnter(0, 0, false);
            step(10);
            ASSERT_DOUBLE_EQ(item.getHighlight(), 1.0);
        }
        clearScreen();
        item.draw();
        const Seen found = seen(centreX, centreY, fittedWidth(c.size));
        EXPECT_NEAR(found.body, c.expected.body, 3);
        EXPECT_NEAR(found.shadow, c.expected.shadow, 3);
    }
}

TEST_F(EatenKindPicturesTest, TheEatenDisplaysPictureFadesWithTheStrip)
{
    auto kind = kindOf(0);
    m_game.window().setNumViews(1);
    EatenDisplay& display = add<EatenDisplay>(&m_game.window());
    display.showEaten(kind->cloneShared());
    step(30);
    ASSERT_TRUE(display.isVisible());
    for (double alpha : {1.0, 0.5}) {
        SCOPED_TRACE(alpha);
        display.setAlpha(alpha);
        step();
        clearScreen();
        display.draw();
        EXPECT_NEAR(redOf(pixel(display.getScreenLeft() + 20, display.getScreenTop() + 18)), 255 * alpha, 3);
    }
}

} // namespace
