/*
 * Draws the custom mouse cursor onto a small black screen and probes single pixels to find where
 * each picture lands. The fixture writes its own picture sheet and map to a temporary folder and
 * points the image maps there before a cursor is made. The cases then switch the custom cursor on
 * in the settings, draw through one helper, and compare the probed pixel with the flat colour of
 * the expected picture.
 */
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include "pzui/ImageMaps.h"
#include "pzui/MouseCursor.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"

namespace {

using guitest::GuiFixture;

const uint32_t kBlack = 0xFF000000u;

// The three cursor pictures as 4 x 4 squares: the arrow red, the hand green, the caret blue.
class MouseCursorTest : public GuiFixture {
protected:
    // The sheet and the map must agree: each cell is 4 pixels wide with exclusive right and bottom
    // edges, so the arrow takes columns 0 to 3 and the hand 4 to 7.
    MouseCursorTest()
    {
        imagemaptest::Picture sheet(12, 4);
        sheet.fill(0, 0, 4, 4, imagemaptest::kRed);
        sheet.fill(4, 0, 8, 4, imagemaptest::kGreen);
        sheet.fill(8, 0, 12, 4, imagemaptest::kBlue);
        sheet.writePng(m_graphics.file("cursors.png"));
        m_graphics.writeFile("imagemaps.xml",
                             "<imagemaps><imagemap name=\"cursors\" width=\"12\" height=\"4\" alwaysneeded=\"true\">"
                             "<cell name=\"gui_arrow_cursor\" x1=\"0\" y1=\"0\" x2=\"4\" y2=\"4\"/>"
                             "<cell name=\"gui_hand_cursor\" x1=\"4\" y1=\"0\" x2=\"8\" y2=\"4\"/>"
                             "<cell name=\"gui_carret_cursor\" x1=\"8\" y1=\"0\" x2=\"12\" y2=\"4\"/>"
                             "</imagemap></imagemaps>");
        ImageMaps::setFolder(m_graphics.path());
    }

    ~MouseCursorTest() override
    {
        // The pictures go before the window whose renderer holds them.
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
    }

    static void useCustomCursor(bool on)
    {
        // The settings are replaced as a whole, so the current ones are copied first and only this
        // flag differs afterwards.
        PZUI::GuiSettings settings = PZUI::GuiSettings::current();
        settings.customCursor = on;
        PZUI::GuiSettings::set(settings);
    }

    uint32_t drawAt(MouseCursor& cursor, int x, int y, int probeX, int probeY)
    {
        // Clearing on every call means the probe sees this one draw and not a picture left by an
        // earlier position or kind.
        m_screen.clear(0, 0, 0);
        cursor.setPosition(x, y);
        cursor.draw();
        return m_screen.pixelAt(probeX, probeY);
    }

    testsupport::HeadlessWindow m_screen{200, 200};
    testsupport::TempDir m_graphics;
};

TEST_F(MouseCursorTest, EachKindIsDrawnWithItsHotSpotOnThePointer)
{
    ASSERT_TRUE(m_screen.isOpen());
    useCustomCursor(true);
    MouseCursor cursor;
    EXPECT_EQ(cursor.getCursor(), MouseCursor::kArrow);
    EXPECT_TRUE(cursor.isVisible());

    struct Case {
        int kind;
        int hotSpotX;
        int hotSpotY;
        uint32_t colour;
    };
    const Case cases[] = {{MouseCursor::kArrow, 2, 2, imagemaptest::kRed},
                          {MouseCursor::kHand, 15, 3, imagemaptest::kGreen},
                          {MouseCursor::kCaret, 7, 6, imagemaptest::kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        cursor.setCursor(c.kind);
        // The picture is shifted up and left by its hot spot. For the arrow at (100, 100) with hot
        // spot (2, 2) it fills columns 98 to 101, so 97 and 102 must stay black.
        const int left = 100 - c.hotSpotX;
        const int top = 100 - c.hotSpotY;
        EXPECT_EQ(drawAt(cursor, 100, 100, left, top), c.colour);
        EXPECT_EQ(drawAt(cursor, 100, 100, left + 3, top + 3), c.colour);
        EXPECT_EQ(drawAt(cursor, 100, 100, left - 1, top), kBlack);
        EXPECT_EQ(drawAt(cursor, 100, 100, left + 4, top), kBlack);
    }

    // The loop ended on the caret, so that is the kind both rejected values must leave in place.
    cursor.setCursor(3);
    cursor.setCursor(-1);
    EXPECT_EQ(cursor.getCursor(), MouseCursor::kCaret) << "unknown kinds are ignored";
}

TEST_F(MouseCursorTest, NothingIsDrawnWhileHiddenOrWithoutTheCustomCursor)
{
    ASSERT_TRUE(m_screen.isOpen());
    useCustomCursor(true);
    MouseCursor cursor;
    cursor.hide();
    // With the arrow's hot spot of (2, 2), a pointer at (50, 50) puts the picture's first pixel at
    // (48, 48).
    EXPECT_EQ(drawAt(cursor, 50, 50, 48, 48), kBlack);
    cursor.show();
    EXPECT_EQ(drawAt(cursor, 50, 50, 48, 48), imagemaptest::kRed);
    cursor.setAlpha(0.0f);
    EXPECT_EQ(drawAt(cursor, 50, 50, 48, 48), kBlack);
    cursor.setAlpha(1.0f);
    useCustomCursor(false);
    EXPECT_EQ(drawAt(cursor, 50, 50, 48, 48), kBlack) << "the system pointer stands in";
}

} // namespace
