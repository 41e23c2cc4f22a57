/*
 * Draws framed windows on a headless 800 x 600 screen and checks single pixels for bands, corners,
 * rivets, fill and title separator. The fixture writes a sheet with one flat colour per cell and a
 * font of solid white glyph boxes, so a colour names the part that was drawn. Most tests go
 * through drawAlone, which places and updates the window under the manager before drawing it. The
 * last one tests ownership of widgets and mouse presses.
 */
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "pzui/FancyWindow.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMaps.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"

namespace {

using guitest::GuiFixture;
using PZUI::FancyWindow;

// Opaque colours in the packed form that pixelAt returns. The corner, rivet and skin fill colours
// come from the sheet drawn below, while border, fill and separator are colours the window itself
// uses.
const uint32_t kBlack = 0xFF000000u;
const uint32_t kBorder = 0xFF65768Bu;
const uint32_t kFill = 0xFFDBC400u;
const uint32_t kSeparator = 0xFFBCA800u;
const uint32_t kCorner = imagemaptest::kRed;
const uint32_t kRivet = imagemaptest::kGreen;
const uint32_t kSkinFill = imagemaptest::kBlue;
const uint32_t kWhite = imagemaptest::kWhite;

// Frames on an 800 x 600 screen, with a 24 x 24 red corner cell and an 8 x 8 green rivet cell.
class FancyWindowTest : public GuiFixture {
protected:
    // Writes the sheets and sets both folders before the manager or any window is created, so that
    // what they load comes from the temporary folders. The fonts folder is given with a closing
    // slash, the graphics folder without one.
    FancyWindowTest()
    {
        imagemaptest::Picture sheet(64, 32);
        // The rectangles have to match the cell coordinates in the XML below, or a cell would pick
        // up another colour or an empty part of the sheet.
        sheet.fill(0, 0, 24, 24, kCorner);
        sheet.fill(32, 0, 40, 8, kRivet);
        sheet.fill(48, 0, 56, 8, kSkinFill);
        sheet.writePng(m_graphics.file("frame.png"));
        m_graphics.writeFile("imagemaps.xml",
                             "<imagemaps><imagemap name=\"frame\" width=\"64\" height=\"32\" alwaysneeded=\"true\">"
                             "<cell name=\"blue_border_corner\" x1=\"0\" y1=\"0\" x2=\"24\" y2=\"24\"/>"
                             "<cell name=\"rivet_blue\" x1=\"32\" y1=\"0\" x2=\"40\" y2=\"8\"/>"
                             "<cell name=\"gui_small_window_fill\" x1=\"48\" y1=\"0\" x2=\"56\" y2=\"8\"/>"
                             "</imagemap></imagemaps>");
        ImageMaps::setFolder(m_graphics.path());
        // The title font (index 6): a sheet of opaque white glyph boxes.
        imagemaptest::Picture glyphs(256, 256);
        glyphs.fill(0, 0, 256, 256, imagemaptest::kWhite);
        glyphs.writePng(m_fonts.file("title42.png"));
        Fonts::setFontsFolder(m_fonts.path() + "/");
        m_manager = Manager::getInstance();
    }

    // The manager goes while the screen member still exists. The folder settings are static, so
    // they are reset here; otherwise they would go on naming temporary folders that are gone after
    // this test.
    ~FancyWindowTest() override
    {
        Manager::deleteInstance();
        Fonts::setFontsFolder("");
        ImageMaps::setFolder("");
    }

    // Lays the window out in one update, then draws it alone on a black screen.
    void drawAlone(FancyWindow& window, int x, int y, int width, int height)
    {
        guitest::place(window, x, y, width, height);
        m_manager->addWindow(&window);
        step();
        // Wipes whatever the step put on the screen, so the pixels read later come from the one
        // draw call below.
        m_screen.clear(0, 0, 0);
        window.draw();
        // The window belongs to the caller, often as a local, so it must leave the root before it
        // is destroyed. This also lets a test pass the same window in again.
        m_manager->getRoot()->removeChild(&window);
    }

    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }

    testsupport::HeadlessWindow m_screen{kScreenWidth, kScreenHeight};
    testsupport::TempDir m_graphics;
    testsupport::TempDir m_fonts;
    Manager* m_manager = nullptr;
};

// One pixel to check, in screen coordinates, with a name for the failure message.
struct Probe {
    const char* what;
    int x;
    int y;
    uint32_t colour;
};

TEST_F(FancyWindowTest, TheBorderFrameHasBandsCornersRivetsAndAFill)
{
    ASSERT_TRUE(m_screen.isOpen());
    FancyWindow window(FancyWindow::kBorderFrame, false, "");
    // The window covers x 100 to 399 and y 100 to 299. The last rivet of the top row starts at 125
    // + 6 * 40 = 365 and the last of a column at 125 + 4 * 36 = 269, so the probes at 368 and 272
    // fall inside them. The probe at x 145 lies between the rivets that start at 125 and 165.
    drawAlone(window, 100, 100, 300, 200);

    // Rivet rows: span 244 gives 6 gaps of 40 from x 125; columns: span 144 gives 4 gaps of 36
    // from y 125.
    const Probe probes[] = {
        {"outside", 99, 150, kBlack},
        {"fill", 250, 200, kFill},
        {"top band", 200, 108, kBorder},
        {"bottom band", 200, 292, kBorder},
        {"left band between rivets", 108, 215, kBorder},
        {"right band between rivets", 392, 215, kBorder},
        {"top-left corner", 105, 105, kCorner},
        {"top-right corner", 395, 105, kCorner},
        {"bottom-right corner", 395, 295, kCorner},
        {"bottom-left corner", 105, 295, kCorner},
        {"first rivet of the top row", 128, 106, kRivet},
        {"last rivet of the top row", 368, 106, kRivet},
        {"first rivet of the bottom row", 128, 290, kRivet},
        {"first rivet of the left column", 106, 128, kRivet},
        {"last rivet of the right column", 390, 272, kRivet},
        {"between two rivets", 145, 106, kBorder},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what << " at " << probe.x << "," << probe.y;
    }
}

TEST_F(FancyWindowTest, ScreenSizedWindowsDropTheBandsAcrossTheScreen)
{
    ASSERT_TRUE(m_screen.isOpen());
    struct Case {
        const char* name;
        int x;
        int y;
        int width;
        int height;
        bool slack;
        bool suppress;
        bool tall;
        bool wide;
    };
    // A window as tall as the screen loses its top and bottom rows, one as wide loses its sides,
    // and when both fit the tall form is used. With slack, 32 is taken off before the comparison:
    // 632 becomes 600 and counts as tall, 620 becomes 588 and keeps the full frame.
    const Case cases[] = {
        {"as tall as the screen", 200, 0, 300, 600, false, false, true, false},
        {"as wide as the screen", 0, 200, 800, 200, false, false, false, true},
        {"as wide and as tall: tall wins", 0, 0, 800, 600, false, false, true, false},
        {"suppressed", 200, 0, 300, 600, false, true, false, false},
        {"32 pixels of slack", 200, 0, 300, 632, true, false, true, false},
        {"slack takes 32 pixels off", 200, 0, 300, 620, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FancyWindow window(FancyWindow::kBorderFrame, false, "");
        window.setScreenSizeSlack(c.slack);
        window.setSuppressSizeVariants(c.suppress);
        drawAlone(window, c.x, c.y, c.width, c.height);
        const int left = c.x;
        const int top = c.y;
        const int middleX = c.x + c.width / 2 + 20;
        const int middleY = c.y + 150;
        // Corners need both the sides and the rows, so either variant removes them. For the 800 x
        // 200 window the left band, corner and rivet column must be absent while the top band and
        // its rivets remain.
        const bool sides = !c.wide;
        const bool rows = !c.tall;
        // Compares two truth values, so a missing part may show any other colour, be it fill or
        // background.
        EXPECT_EQ(pixel(left + 12, middleY) == kBorder, sides) << "left band";
        EXPECT_EQ(pixel(middleX, top + 14) == kBorder, rows) << "top band";
        EXPECT_EQ(pixel(left + 5, top + 5) == kCorner, sides && rows) << "corner";
        // The first rivet of the top row, and the second of the left column.
        EXPECT_EQ(pixel(c.x + 28, top + 6) == kRivet, rows) << "rivet row";
        EXPECT_EQ(pixel(left + 6, top + 28) == kRivet, sides) << "rivet column";
    }
}

TEST_F(FancyWindowTest, TheTitleSitsAboveASeparatorAtTheBandHeight)
{
    ASSERT_TRUE(m_screen.isOpen());
    Font* titleFont = Fonts::getInstance()->getFont(6);
    ASSERT_NE(titleFont, nullptr);
    // Measures the title in capitals, since setTitle converts it, and with a width of 10000 so
    // that it cannot wrap. This gives the height of one line for the sums below.
    const int oneLine = titleFont->getMultilineHeight("BIG FISH", 0, 10000, 0, 2, titleFont->getKerning(), -1.0f);
    ASSERT_GT(oneLine, 0);

    // As every dialog does: the title first, the size afterwards.
    FancyWindow window(FancyWindow::kBorderFrame, false, "");
    EXPECT_FALSE(window.isTitled());
    // 60 is the band height before a title or an explicit height is set.
    EXPECT_EQ(window.getTitleBandHeight(), 60);
    window.setTitle("Big fish");
    EXPECT_TRUE(window.isTitled());
    EXPECT_EQ(window.getTitle(), "BIG FISH");
    // A window without a size has no room for the title on one line, so the band grows with the
    // wrapped lines. The layout in drawAlone measures again at the real width.
    EXPECT_GT(window.getTitleBandHeight(), oneLine + 24) << "wrapped in the unsized window";

    drawAlone(window, 100, 100, 400, 300);
    // The band is the text height plus 24. The separator starts right below it and is two pixels
    // high, so the third row already shows the fill.
    const int band = oneLine + 24;
    EXPECT_EQ(window.getTitleBandHeight(), band) << "one line in the sized dialog";
    EXPECT_EQ(pixel(300, 100 + band), kSeparator);
    EXPECT_EQ(pixel(300, 100 + band + 1), kSeparator);
    EXPECT_EQ(pixel(300, 100 + band + 2), kFill);
    // Counts white pixels in a strip one text line high on each side of the separator. The x range
    // stays 16 pixels clear of both window edges.
    int titleAbove = 0;
    int titleBelow = 0;
    for (int x = 116; x < 484; ++x) {
        for (int y = 100 + band - oneLine; y < 100 + band; ++y)
            titleAbove += pixel(x, y) == kWhite ? 1 : 0;
        for (int y = 100 + band + 2; y < 100 + band + 2 + oneLine; ++y)
            titleBelow += pixel(x, y) == kWhite ? 1 : 0;
    }
    EXPECT_GT(titleAbove, 0) << "the title lies on the band, its bottom on the separator";
    EXPECT_EQ(titleBelow, 0);

    // Setting the height by hand turns off the automatic one: neither the new width of 200 nor the
    // title may change it, and the separator moves to 100 + 120 = 220.
    window.setTitleBandHeight(120);
    EXPECT_TRUE(window.isTitleBandHeightExplicit());
    drawAlone(window, 100, 100, 200, 300);
    EXPECT_EQ(window.getTitleBandHeight(), 120) << "a band set by hand stays as set";
    EXPECT_EQ(pixel(200, 220), kSeparator);

    window.setTitle("");
    EXPECT_FALSE(window.isTitled());
    EXPECT_EQ(window.getTitleBandHeight(), 120) << "an empty title keeps the band";
    drawAlone(window, 100, 100, 400, 300);
    EXPECT_EQ(pixel(300, 220), kFill) << "no separator without a title";
}

TEST_F(FancyWindowTest, TheSkinnedFillIsDrawnUntintedWhileTheWindowFades)
{
    ASSERT_TRUE(m_screen.isOpen());
    FancyWindow window(FancyWindow::kSkinnedFrame, false, "");
    window.setAlpha(0.5);
    drawAlone(window, 100, 100, 64, 48);
    // Makes sure the window really is half transparent; otherwise the untinted fill below would
    // prove nothing.
    ASSERT_DOUBLE_EQ(window.getEffectiveAlpha(), 0.5);
    // Full blue is expected. A fill that followed the alpha would mix with the black screen and
    // come out darker.
    EXPECT_EQ(pixel(130, 120), kSkinFill);
    EXPECT_EQ(pixel(99, 120), kBlack);
}

TEST_F(FancyWindowTest, UnknownStylesAndUnfilledFramesLeaveTheInsideAlone)
{
    ASSERT_TRUE(m_screen.isOpen());
    // Style 7 matches no frame, so neither the corner nor the inside is drawn.
    FancyWindow unknown(7, false, "");
    drawAlone(unknown, 100, 100, 300, 200);
    EXPECT_EQ(pixel(105, 105), kBlack);
    EXPECT_EQ(pixel(250, 200), kBlack);

    FancyWindow unfilled(FancyWindow::kBorderFrame, false, "");
    // Turns off the fill alone; the bands around it are still drawn.
    unfilled.setTiledFill(false);
    drawAlone(unfilled, 100, 100, 300, 200);
    EXPECT_EQ(pixel(250, 200), kBlack);
    EXPECT_EQ(pixel(200, 108), kBorder);

    FancyWindow hidden(FancyWindow::kBorderFrame, false, "");
    hidden.setVisible(false);
    drawAlone(hidden, 100, 100, 300, 200);
    EXPECT_EQ(pixel(200, 108), kBlack) << "a hidden window draws no frame";
}

TEST_F(FancyWindowTest, TheWindowOwnsItsWidgetsAndTakesPresses)
{
    // Reports its deletion through a reference, so the counter is declared outside the block and
    // outlives the window.
    struct Widget : PZUI::Window {
        explicit Widget(int& deleted) : m_deleted(deleted) {}
        ~Widget() override { ++m_deleted; }
        int& m_deleted;
    };
    int deleted = 0;
    {
        FancyWindow window(FancyWindow::kBorderFrame, false, "");
        auto* widget = new Widget(deleted);
        window.addChild(widget);
        // The first widget is both child and owned, the second owned without being a child, and
        // the null entry is accepted without effect. The count of 2 after the block shows that
        // each widget is deleted once, with no second deletion through the child list.
        window.addOwnedWidget(widget);
        window.addOwnedWidget(new Widget(deleted));
        window.addOwnedWidget(nullptr);
        guitest::place(window, 0, 0, 100, 100);
        // The window takes the press without having been added to the manager.
        window.mouseDown(10, 10, 1);
        EXPECT_TRUE(window.isPressed());
    }
    EXPECT_EQ(deleted, 2);
}

} // namespace
