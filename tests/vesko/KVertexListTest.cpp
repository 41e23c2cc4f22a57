/*
 * Checks KVertexListSDL, which keeps a triangle strip as separate arrays of positions, colours,
 * texture coordinates and triangle indices. The first tests read those arrays directly after
 * setting the count and vertices; the last one draws a strip through KGraphicSDL and samples the
 * window. The vertex count has to be set before the vertices are, because an index outside it is
 * ignored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KGraphicSDL.h"
#include "KVertexListSDL.h"
#include "KWindow.h"
#include "tests/support/HeadlessWindow.h"

namespace {

std::vector<int> indicesOf(const KVertexListSDL& list)
{
    return std::vector<int>(list.getIndices(), list.getIndices() + list.getIndexCount());
}

TEST(KVertexListTest, StripBecomesTrianglesOfOneWinding)
{
    KVertexListSDL list;
    struct Step {
        int count;
        std::vector<int> indices;
        int capacity;
    };
    // The steps share one list, so each capacity depends on those before: 4 stays for 3 and 2,
    // then grows to 5 and is kept. n vertices give n - 2 triangles, and every second one swaps its
    // last two, 1 3 2 for 1 2 3, to keep one winding.
    const Step steps[] = {
        {4, {0, 1, 2, 1, 3, 2}, 4},
        // Shrinking keeps the arrays.
        {3, {0, 1, 2}, 4},
        {2, {}, 4},
        {5, {0, 1, 2, 1, 3, 2, 2, 3, 4}, 5},
        {0, {}, 5},
        {-3, {}, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count);
        list.setVertexCount(step.count);
        EXPECT_EQ(step.count < 0 ? 0 : step.count, list.getVertexCount());
        EXPECT_EQ(step.indices, indicesOf(list));
        EXPECT_EQ(step.capacity, list.getCapacity());
    }
}

TEST(KVertexListTest, GrowingKeepsTheVerticesAlreadySet)
{
    KVertexListSDL list;
    list.setVertexCount(3);
    for (int i = 0; i < 3; ++i) {
        list.setVertexPosition(i, 10.0f * i, 1.0f);
        list.setVertexColor(i, 1, 0.5f, 0, 1);
    }
    list.setVertexCount(6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(10.0f * i, list.getPositions()[2 * i]);
        // 0.5 x 255 = 127.5 is cut to 127.
        EXPECT_EQ(127, list.getColors()[4 * i + 1]);
    }
}

TEST(KVertexListTest, ColoursFollowTheByteRuleAndBadIndicesAreIgnored)
{
    KVertexListSDL list;
    list.setVertexCount(3);
    list.setVertexColor(0, 0.5f, 1.5f, -1.0f, 0.25f);
    // Values are clamped to 0..1 and then truncated: 0.25 x 255 = 63.75 gives 63.
    const unsigned char expected[4] = {127, 255, 0, 63};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(expected[channel], list.getColors()[channel]);
    EXPECT_FLOAT_EQ(0.25f, list.getAlphas()[0]);
    list.setVertexColor(1, 1, 1, 1, 7);
    EXPECT_FLOAT_EQ(1.0f, list.getAlphas()[1]);

    for (int bad : {-1, 3, 1000000}) {
        list.setVertexPosition(bad, 5, 5);
        list.setVertexColor(bad, 1, 1, 1, 1);
        list.setVertexTexCoord(bad, nullptr, 1, 1);
    }
    EXPECT_EQ(3, list.getVertexCount());
}

TEST(KVertexListTest, StripDrawsWithItsColoursThroughMatrixAndWorldView)
{
    testsupport::HeadlessWindow screen(120, 80);
    ASSERT_TRUE(screen.isOpen());
    screen.clear(0, 0, 0);

    KGraphicSDL sdlPicture;
    KGraphic& picture = sdlPicture;
    ASSERT_TRUE(picture.makeRenderTarget(64, 32));
    KVertexListSDL list;
    list.setVertexCount(4);
    // Texture coordinates are given in the picture's units and kept as fractions of its size.
    list.setVertexTexCoord(3, &picture, 16, 32);
    // 16 / 64 and 32 / 32, at places 6 and 7 as vertex 3's pair.
    EXPECT_FLOAT_EQ(0.25f, list.getTexCoords()[6]);
    EXPECT_FLOAT_EQ(1.0f, list.getTexCoords()[7]);

    // A white picture: the vertex colours alone decide what shows.
    picture.beginRenderToTarget();
    // Between the begin and end calls this clears the picture, not the window.
    screen.clear(255, 255, 255);
    picture.endRenderToTarget();
    const float corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int i = 0; i < 4; ++i) {
        list.setVertexPosition(i, corners[i][0], corners[i][1]);
        list.setVertexTexCoord(i, &picture, corners[i][0] * 6.4f, corners[i][1] * 3.2f);
        list.setVertexColor(i, 0, 0, 1, 1);
    }
    // The matrix doubles the strip, the world view moves it by (30, 20).
    screen.window()->setWorldView(30, 20, 0, 1, false);
    // The strip's 10 x 10 square becomes 20 x 20 and covers 30..50 by 20..40; the samples lie just
    // inside and just outside it.
    picture.drawVertexList(&list, 2, 0, 0, 0, 2, 0);
    screen.window()->resetWorldView();

    EXPECT_EQ(0xFF0000FFu, screen.pixelAt(31, 21));
    EXPECT_EQ(0xFF0000FFu, screen.pixelAt(48, 38));
    EXPECT_EQ(0xFF000000u, screen.pixelAt(52, 30));
    EXPECT_EQ(0xFF000000u, screen.pixelAt(28, 30));
}

} // namespace
