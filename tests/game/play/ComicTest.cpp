/*
 * Builds comic pages with Lua chunks and checks what the comic manager then holds and draws. A
 * chunk runs in the game's script state, its functions add to the page with the given index, and
 * the tests read that page back through the same manager. A page has to be created before anything
 * can be added to it, and indexes count from the page now in front. The drawing tests add a small
 * window, write their own pictures to a temporary folder and compare pixels. Picture maps,
 * language and cheats are shared by the whole process, so the fixture resets them after each test.
 */
#include "game/play/Comic.h"
#include "game/play/ComicManager.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/input/Cheats.h"
#include "game/play/ComicMouseOver.h"
#include "game/play/TextBlock.h"
#include "pzui/ImageMaps.h"
#include "pzui/Languages.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/game/play/ScriptFixture.h"
#include "tests/pzui/RealFont.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"

namespace {

using playtest::ConsoleCapture;
using playtest::LogCapture;

// Pixels are laid out as 0xAARRGGBB: 0xFFFF6600 splits into red 255, green 102 and blue 0.
int redOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int greenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int blueOf(uint32_t pixel) { return pixel & 0xFF; }

// Comics built by level scripts through the running game's comic manager, on the 800 x 600 screen
// of the GUI fixture: a small screen, where text boxes and white blocks shrink to the small layout.
class ComicTest : public playtest::ScriptFixture {
protected:
    ComicTest()
    {
        // Dropping the old instance first keeps picture maps of an earlier test from being found
        // under the same names once the folder changes.
        ImageMaps::deleteInstance();
        ImageMaps::setFolder(m_graphics.path());
    }
    ~ComicTest() override
    {
        // Pages are cleared before the picture maps behind them go. The language and the cheats
        // are reset too, because the drawing tests change both.
        comics().clear();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        Languages::deleteInstance();
        Cheats::deleteInstance();
    }

    ComicManager& comics() { return *m_game.window().getComicManager(); }
    Comic& comic(int index)
    {
        Comic* found = comics().findComic(index);
        EXPECT_NE(found, nullptr) << "comic " << index;
        return *found;
    }

    // The result of a one-value chunk as text ("nil" for nil).
    std::string eval(const std::string& expression)
    {
        lua_State* L = state();
        const std::string chunk = "return " + expression;
        // The call runs only if the chunk compiles. Either failure leaves its error value on top
        // of the stack, so one pop restores the stack in both cases.
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || scriptPcall(L, 0, 1) != LUA_OK) {
            const std::string error = ScriptManager::errorText(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        // luaL_tolstring pushes the text above the result, hence the two pops. The text is copied
        // into a std::string first, as Lua may free its own string once it is off the stack.
        const std::string text = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return text;
    }

    void writePicture(const std::string& name, int width, int height, const std::vector<uint32_t>& argb)
    {
        std::vector<unsigned char> bytes;
        // The PNG writer takes bytes in the order red, green, blue, alpha, whatever the byte order
        // of the machine: 0xFFFF0000 becomes FF 00 00 FF. The vector must hold width * height
        // pixels, row by row.
        for (uint32_t pixel : argb) {
            bytes.push_back(static_cast<unsigned char>(pixel >> 16));
            bytes.push_back(static_cast<unsigned char>(pixel >> 8));
            bytes.push_back(static_cast<unsigned char>(pixel));
            bytes.push_back(static_cast<unsigned char>(pixel >> 24));
        }
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(0, stbi_write_png(m_graphics.file(name).c_str(), width, height, 4, bytes.data(), width * 4));
    }

    testsupport::TempDir m_graphics;
};

TEST_F(ComicTest, ScriptsBuildPagesWithTheirBoxesBlocksAndAreas)
{
    EXPECT_FALSE(comics().isComicPending());
    // Creating a page returns its index as text here, counting up from 0. The further arguments
    // given for the third page change nothing.
    EXPECT_EQ(eval("createComic('page1')"), "0");
    EXPECT_TRUE(comics().isComicPending());
    EXPECT_EQ(eval("createComicNonChunked('page2.png')"), "1");
    EXPECT_EQ(eval("createComic('page3', 'ignored', 7)"), "2");
    ASSERT_EQ(comics().getComicCount(), 3);

    // The page numbers probe the index rules with three pages present: -3 and 0.4 both reach page
    // 0, while 3 lies past the end and adds nothing rather than falling back to the last page.
    ASSERT_TRUE(run("addText(-3, 'Hello', 100, 200, 356, 328, true) "
                    "addText(2, 'Third', 0, 0, 1024, 768) "
                    "addText(3, 'Nowhere', 0, 0, 10, 10) "
                    "addWhiteBlock(0.4, 100, 200, 356, 328, 0, 'extra') "
                    "addWhiteBlock(1, 10.5, 9.49, -10.5, '12') "
                    "addMouseOver(1, 'fish', 100, 200, 356, 328, 150, 190) "
                    "addSnapPoint(1, 64, 32) setNumScrollPanels(1, 3)"))
        << m_error;

    // Text boxes and white blocks shrink by 800 / 1024 on this small screen; areas keep their numbers.
    Comic& front = comic(0);
    ASSERT_EQ(front.getTexts().size(), 1u);
    const ComicText& hello = *front.getTexts()[0];
    EXPECT_EQ(hello.getBlock().getText(), "Hello");
    // 100 * 800 / 1024 = 78.125 gives 78, and 356 becomes 278.125, so 278. The width of the block
    // is the difference of the rounded edges, 278 - 78 = 200.
    EXPECT_EQ(hello.getX1(), 78);
    EXPECT_EQ(hello.getY1(), 156);
    EXPECT_EQ(hello.getX2(), 278);
    EXPECT_EQ(hello.getY2(), 256);
    EXPECT_EQ(hello.getBlock().getWidth(), 200);
    EXPECT_EQ(hello.getBlock().getHeight(), 100);
    EXPECT_EQ(hello.getBlock().getAlignment(), TextBlock::kAlignCentre);
    EXPECT_EQ(hello.getBlock().getVerticalAlignment(), TextBlock::kAlignMiddle);
    EXPECT_EQ(hello.getBlock().getLineSpacing(), 2) << "English lettering sits 2 pixels looser";
    EXPECT_TRUE(hello.isTranslationOnly());
    ASSERT_EQ(front.getWhiteBlocks().size(), 1u);
    EXPECT_EQ(front.getWhiteBlocks()[0]->x1, 78);
    EXPECT_EQ(front.getWhiteBlocks()[0]->y2, 256);
    EXPECT_TRUE(front.getWhiteBlocks()[0]->translationOnly) << "0 is a true value in Lua";

    Comic& second = comic(1);
    ASSERT_EQ(second.getWhiteBlocks().size(), 1u);
    const WhiteBlock& rounded = *second.getWhiteBlocks()[0];
    // 10.5 -> 11 -> 8.59 -> 9; 9.49 -> 9 -> 7.03 -> 7; -10.5 -> -10 -> -7.81 -> -8; "12" -> 12 -> 9.
    EXPECT_EQ(rounded.x1, 9);
    EXPECT_EQ(rounded.y1, 7);
    // Halves round upwards, so -10.5 goes to -10 and not to -11. The box keeps its edges as given
    // even though the right one now lies left of the left one.
    EXPECT_EQ(rounded.x2, -8);
    EXPECT_EQ(rounded.y2, 9);
    EXPECT_FALSE(rounded.translationOnly) << "a missing flag reads as false";
    ASSERT_EQ(second.getMouseOvers().size(), 1u);
    const ComicMouseOverArea& area = *second.getMouseOvers()[0];
    EXPECT_EQ(area.getKey(), "fish");
    EXPECT_EQ(area.getX1(), 100);
    EXPECT_EQ(area.getY2(), 328);
    // The last two numbers of an area are the anchor of its caption, separate from the four edges
    // that catch the pointer.
    EXPECT_EQ(area.getBoxX(), 150);
    EXPECT_EQ(area.getBoxY(), 190);
    ASSERT_EQ(second.getSnapPoints().size(), 1u);
    EXPECT_EQ(second.getSnapPoints()[0].x, 64);
    EXPECT_EQ(second.getNumScrollPanels(), 3);
    // Only 'Third' is here: the text for page 3 was not moved onto this page.
    EXPECT_EQ(comic(2).getTexts().size(), 1u);

    // Passing a page moves every index down by one; the last page stays while the window fades.
    comics().next();
    EXPECT_EQ(comics().getComicCount(), 2);
    ASSERT_TRUE(run("addText(0, 'Now front', 0, 0, 10, 10)")) << m_error;
    EXPECT_EQ(comic(0).getTexts().size(), 1u);
    EXPECT_EQ(comic(0).getMouseOvers().size(), 1u) << "the second page is at the front";
    // Two pages are left after the first was passed, so the new one gets index 2, a number the
    // third page had before.
    EXPECT_EQ(eval("createComic('page4')"), "2");
    comics().next();
    comics().next();
    // Two of three pages are passed, which leaves the last one in front and still waiting to be
    // read.
    EXPECT_EQ(comics().getComicCount(), 1);
    EXPECT_TRUE(comics().isComicPending());
    // Passing the last page ends the pending state but keeps the page in the list. The count alone
    // therefore doesn't tell whether a comic is waiting; a further call changes nothing, and
    // clear() is what empties the list.
    comics().next();
    EXPECT_EQ(comics().getComicCount(), 1);
    EXPECT_FALSE(comics().isComicPending());
    comics().next();
    EXPECT_EQ(comics().getComicCount(), 1);
    comics().clear();
    EXPECT_EQ(comics().getComicCount(), 0);
    comics().next();
    EXPECT_FALSE(comics().isComicPending());
}

// A bad argument is told to the developer console, not the engine log; a missing picture is a
// fault of the data and is logged.
TEST_F(ComicTest, BadArgumentsAreToldToTheConsoleAndAddNothing)
{
    LogCapture log;
    ConsoleCapture console;
    struct Case {
        const char* chunk;
        const char* told;
    };
    const Case cases[] = {
        {"r = createComic()", "lua createComic: argument 1 is not a string"},
        {"r = createComicNonChunked({})", "lua createComicNonChunked: argument 1 is not a string"},
    };
    for (const Case& c : cases) {
        // The console is emptied for each row so that the comparison proves exactly one line per
        // bad call.
        console.clear();
        ASSERT_TRUE(run(c.chunk)) << m_error;
        EXPECT_EQ(eval("r"), "nil") << c.chunk;
        EXPECT_EQ(console.lines(), std::vector<std::string>{c.told}) << c.chunk;
    }
    EXPECT_EQ(comics().getComicCount(), 0);
    EXPECT_FALSE(comics().isComicPending());

    // Without any comic the page functions add nothing and say nothing.
    console.clear();
    ASSERT_TRUE(run("addText(0, 'x', 1, 2, 3, 4) addWhiteBlock() addMouseOver(5) addSnapPoint() "
                    "setNumScrollPanels()"))
        << m_error;
    EXPECT_EQ(comics().getComicCount(), 0);

    // The page is created and gets its index even without a picture, so later calls can still add
    // to it.
    ASSERT_EQ(eval("createComic('nosuch')"), "0");
    EXPECT_EQ(log.countContaining("comic 'nosuch': no picture"), 1) << "a missing picture is one line";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(console.lines().empty());
    // The first two calls reach an existing page and fail on their second argument, each with one
    // console line. The index 1e300 is merely out of range, so that call adds nothing and stays
    // silent.
    ASSERT_TRUE(run("addText(0, nil, 1, 2, 3, 4) addMouseOver(0, function() end, 1, 2, 3, 4) "
                    "addText(1e300, 'far', 1, 2, 3, 4)"))
        << m_error;
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"lua addText: argument 2 is not a string",
                                                         "lua addMouseOver: argument 2 is not a string"}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(comic(0).getTexts().empty());
    EXPECT_TRUE(comic(0).getMouseOvers().empty());

    // Numbers far off any page are held where sums and widths of them stay in range.
    ASSERT_TRUE(run("addText(0, 'huge', -1e300, 0, 1e300, 0/0) addMouseOver(0, 'huge', 1e300, 0, 1, 1, -1e300, 0)"))
        << m_error;
    ASSERT_EQ(comic(0).getTexts().size(), 1u);
    // Each edge is held at 2^20 = 1048576 before it shrinks: 1048576 * 800 / 1024 = 819200. From
    // -819200 to 819200 the width is 1638400, which an int holds easily.
    EXPECT_EQ(comic(0).getTexts()[0]->getBlock().getWidth(), 2 * 819200);
    EXPECT_EQ(comic(0).getTexts()[0]->getY2(), 0) << "not a number reads as 0";
    ASSERT_EQ(comic(0).getMouseOvers().size(), 1u);
    // Areas have the same limit but are not scaled, so the full 2^20 shows.
    EXPECT_EQ(comic(0).getMouseOvers()[0]->getX1(), 1 << 20);
    EXPECT_EQ(comic(0).getMouseOvers()[0]->getBoxX(), -(1 << 20));
}

TEST_F(ComicTest, TheAreaUnderThePointerIsTheLastAddedThatHoldsIt)
{
    ASSERT_EQ(eval("createComic('page')"), "0");
    ASSERT_TRUE(run("addMouseOver(0, 'big', 0, 0, 100, 100, 50, 0) addMouseOver(0, 'small', 40, 40, 60, 60, 50, 40)"))
        << m_error;
    struct Case {
        int x;
        int y;
        bool suppress;
        int current;
    };
    // Left and top edges belong to an area, right and bottom edges do not: (40, 40) is in the
    // small area, (60, 60) falls through to the big one and (100, 50) is in neither. -1 stands for
    // no area, which suppression also gives inside both.
    const Case cases[] = {
        {10, 10, false, 0}, {50, 50, false, 1}, {40, 40, false, 1}, {60, 60, false, 0},
        {99, 99, false, 0}, {100, 50, false, -1}, {-1, 50, false, -1}, {50, 50, true, -1},
    };
    for (const Case& c : cases) {
        comics().updateMouseOver(c.x, c.y, c.suppress);
        EXPECT_EQ(comic(0).getCurrentMouseOver(), c.current) << c.x << ", " << c.y << (c.suppress ? " suppressed" : "");
    }
}

TEST_F(ComicTest, TheCaptionStandsOverItsAnchorAndStaysOnTheScreen)
{
    ComicMouseOver& caption = comics().getCaption();
    EXPECT_TRUE(caption.isVisible());
    EXPECT_FLOAT_EQ(caption.getAlphaFactor(), 0.9f);
    struct Case {
        double x;
        double y;
        int left;
        int top;
        int right;
        int bottom;
    };
    // The fill is 45 by 11 pixels in each row and only its place changes. For the anchor at 795 it
    // moves left until it ends at 800, and for the anchor at height 10 it moves down until it
    // starts at 0.
    const Case cases[] = {
        // Centred over the anchor, 4 pixels above it.
        {400.0, 300.0, 379, 281, 424, 292},
        // 10 pixels from the left edge: moved right until the box starts at 0.
        {10.0, 300.0, 0, 281, 45, 292},
        {795.0, 10.0, 755, 0, 800, 11},
    };
    for (const Case& c : cases) {
        caption.setPosition(c.x, c.y);
        const ComicMouseOver::Rect fill = caption.fillRect();
        EXPECT_EQ(fill.left, c.left) << c.x << ", " << c.y;
        EXPECT_EQ(fill.top, c.top) << c.x << ", " << c.y;
        EXPECT_EQ(fill.right, c.right) << c.x << ", " << c.y;
        EXPECT_EQ(fill.bottom, c.bottom) << c.x << ", " << c.y;
    }
}

// Drawn under the dummy driver and read back: a page fills the small layout, its white blocks
// lighten it, and English hides what is there for the translations.
class ComicDrawTest : public ComicTest {
protected:
    void SetUp() override
    {
        // The assertion comes first because clearing and reading pixels need an open window.
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
        // 64 x 48: the left quarter red, the rest green. Scaled to 800 x 600 a picture pixel is
        // 12.5 screen pixels: red up to x = 200.
        std::vector<uint32_t> page(64 * 48, 0xFF00FF00u);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 16; ++x)
                page[static_cast<size_t>(y * 64 + x)] = 0xFFFF0000u;
        writePicture("plainpage.png", 64, 48, page);
        // The same page cut into two chunks of two files.
        writePicture("chunka.png", 16, 48, std::vector<uint32_t>(16 * 48, 0xFFFF0000u));
        writePicture("chunkb.png", 48, 48, std::vector<uint32_t>(48 * 48, 0xFF00FF00u));
        // The description names its files without the extension. Source corners are counted within
        // each file, so the second chunk starts at 0 there and lands at x = 16, filling 16 to 64.
        // The result is the same picture as plainpage.png, and both pages can share one set of
        // checks.
        m_graphics.writeFile("chunkedpage.xml",
                             "<picture width=\"64\" height=\"48\">\n"
                             "  <file name=\"chunka\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"16\" srcY2=\"48\" "
                             "dstX=\"0\" dstY=\"0\"/></file>\n"
                             "  <file name=\"chunkb\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"48\" srcY2=\"48\" "
                             "dstX=\"16\" dstY=\"0\"/></file>\n"
                             "</picture>\n");
    }
    // Members of this class are destroyed before the base destructor runs, so the pages are
    // cleared here, while the window they were drawn to still exists.
    void TearDown() override { comics().clear(); }

    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }

    // The window shows only the top left part of the 800 x 600 layout. Points to be checked must
    // lie within 320 x 240.
    testsupport::HeadlessWindow m_screen{320, 240};
};

TEST_F(ComicDrawTest, ChunkedAndSinglePicturePagesDrawWithTheirBlocks)
{
    for (const char* create : {"createComic('chunkedpage')", "createComicNonChunked('plainpage.png')"}) {
        // Without this the second page would get index 1 and the blocks would go to the first.
        comics().clear();
        m_screen.clear(0, 0, 0);
        ASSERT_EQ(eval(create), "0") << create;
        // Page pixels 128..320 shrink to 100..250 on the small layout.
        ASSERT_TRUE(run("addWhiteBlock(0, 128, 0, 320, 64) addWhiteBlock(0, 0, 128, 64, 192, true)")) << m_error;
        comics().draw(0, 0, 1.0);
        EXPECT_EQ(pixel(50, 100), 0xFFFF0000u) << create;
        EXPECT_EQ(pixel(250, 100), 0xFF00FF00u) << create;
        // White at 0.6 over red and over green.
        const uint32_t overRed = pixel(150, 20);
        // White raises only the channels that are not full: 0.6 * 255 = 153 for green and blue
        // over red, while red stays at 255. The tolerance of 2 leaves room for rounding in the
        // blend.
        EXPECT_EQ(redOf(overRed), 255) << create;
        EXPECT_NEAR(greenOf(overRed), 153, 2) << create;
        EXPECT_NEAR(blueOf(overRed), 153, 2) << create;
        const uint32_t overGreen = pixel(220, 20);
        EXPECT_NEAR(redOf(overGreen), 153, 2) << create;
        EXPECT_EQ(greenOf(overGreen), 255) << create;
        EXPECT_EQ(pixel(30, 120), 0xFFFF0000u) << "the translation's block is hidden in English";
    }

    // The page from the last round of the loop is still there. Drawing it again without rebuilding
    // it shows that the language is looked up at drawing time.
    Languages::getInstance()->setLanguage(1);
    m_screen.clear(0, 0, 0);
    comics().draw(0, 0, 1.0);
    EXPECT_NEAR(greenOf(pixel(30, 120)), 153, 2) << "drawn in every other language";

    // A page whose picture is missing still draws its blocks.
    comics().clear();
    m_screen.clear(0, 0, 0);
    ASSERT_EQ(eval("createComic('missing')"), "0");
    ASSERT_TRUE(run("addWhiteBlock(0, 0, 0, 128, 128)")) << m_error;
    // The offset moves the block to (10, 10)-(110, 110). Over the black screen its white gives
    // 153, and (200, 200) stays black because no picture is drawn.
    comics().draw(10, 10, 1.0);
    EXPECT_NEAR(redOf(pixel(20, 20)), 153, 2);
    EXPECT_EQ(pixel(200, 200), 0xFF000000u);
}

TEST_F(ComicDrawTest, TheCaptionOfTheAreaUnderThePointerIsDrawn)
{
    ASSERT_EQ(eval("createComicNonChunked('plainpage.png')"), "0");
    ASSERT_TRUE(run("addMouseOver(0, 'fish', 220, 100, 300, 160, 260, 150)")) << m_error;
    comics().draw(0, 0, 1.0);
    EXPECT_EQ(pixel(260, 140), 0xFF00FF00u) << "no caption while the pointer is elsewhere";

    // The area is chosen here and remembered by the page; draw() only shows the choice, so a
    // pointer move has no effect on the picture until this call.
    comics().updateMouseOver(250, 120, false);
    comics().draw(0, 0, 1.0);
    // The fill (0.912, 0.882, 0.769) at 0.9 over green, just above the anchor (260, 150).
    const uint32_t caption = pixel(260, 140);
    // Red is 0.912 * 0.9 * 255 = 209. Green also keeps a tenth of the page below: 0.882 * 0.9 *
    // 255 + 25.5 = 228.
    EXPECT_NEAR(redOf(caption), 209, 3);
    EXPECT_NEAR(greenOf(caption), 228, 3);
    EXPECT_NEAR(blueOf(caption), 176, 3);
    EXPECT_EQ(comics().getCaption().getText(), "fish");
}

TEST_F(ComicDrawTest, WhileLevelBoundsShowTextBoxesAreOutlinedOrangeAndTheAreaUnderThePointerRed)
{
    ASSERT_EQ(eval("createComicNonChunked('plainpage.png')"), "0");
    // Text boxes over the red quarter: page pixels (64, 64)-(192, 128) shrink to (50, 50)-(150, 100)
    // on the small layout, and the box for translations only, hidden in English, to
    // (0, 150)-(50, 200). Two areas over the green, the pointer in the first.
    ASSERT_TRUE(run("addText(0, 'Hello', 64, 64, 192, 128) addText(0, 'Hallo', 0, 192, 64, 256, true) "
                    "addMouseOver(0, 'fish', 220, 100, 300, 160, 260, 150) "
                    "addMouseOver(0, 'reef', 230, 200, 300, 230, 260, 235)"))
        << m_error;
    comics().updateMouseOver(250, 120, false);
    // Whether the point or a pixel next to it has the colour.
    auto near = [&](int x, int y, uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    const uint32_t orange = 0xFFFF6600u;
    const uint32_t red = 0xFFFF0000u;
    struct Edge {
        int x;
        int y;
        uint32_t colour;
        bool outlined;
    };
    // The points lie on edges: top and right of the first text box, bottom and right of the one
    // for translations, top and right of the first area, and bottom of the second. The hidden text
    // box is still outlined, but the second area is not, as the pointer is outside it. The areas
    // lie right of x = 200, so the red of the page can't pass for an outline.
    const Edge edges[] = {
        {100, 50, orange, true}, {150, 75, orange, true}, {25, 200, orange, true}, {50, 175, orange, true},
        {260, 100, red, true},   {300, 130, red, true},   {265, 230, red, false},
    };
    // The same page is drawn with the switch off and on. The first round proves that the colours
    // searched for are not there without it.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "level bounds shown" : "level bounds hidden");
        Cheats::getInstance()->showPhysicsDebug = shown;
        m_screen.clear(0, 0, 0);
        comics().draw(0, 0, 1.0);
        for (const Edge& edge : edges)
            EXPECT_EQ(near(edge.x, edge.y, edge.colour), shown && edge.outlined) << edge.x << ", " << edge.y;
    }
}

TEST_F(ComicDrawTest, ATextBlockLaysItselfOutLazilyAndCentresItsText)
{
    // The block receives a plain pointer, so the font has to stay alive for as long as the block
    // draws.
    std::unique_ptr<Font> font = fonttest::makeRealFont(16);
    TextBlock block;
    block.setFont(font.get());
    block.setText("One line");
    block.setWidth(200);
    block.setHeight(100);
    block.setVerticalAlignment(TextBlock::kAlignMiddle);
    // Setters only mark the layout as out of date; the measuring happens in draw(), so the height
    // and offset are read after it.
    block.draw(0, 0);
    EXPECT_FALSE(block.isLayoutDirty());
    const int measured = block.getMeasuredHeight();
    ASSERT_GT(measured, 0);
    EXPECT_EQ(block.getYOffset(), (100 - measured) / 2);

    // Only text, font and alignments measure again.
    block.setHeight(40);
    block.setLineSpacing(30);
    EXPECT_FALSE(block.isLayoutDirty());
    block.draw(0, 0);
    // The offset still comes from the height of 100, although the height is now 40. A new height
    // or line spacing takes effect only once something else makes the layout dirty.
    EXPECT_EQ(block.getYOffset(), (100 - measured) / 2);
    block.setVerticalAlignment(TextBlock::kAlignBottom);
    EXPECT_TRUE(block.isLayoutDirty());
    block.draw(0, 0);
    // The changed alignment forces a new layout, which now picks up the height of 40 set earlier.
    EXPECT_EQ(block.getYOffset(), 40 - block.getMeasuredHeight());
    block.setText("One line\nand another");
    block.draw(0, 0);
    EXPECT_GT(block.getMeasuredHeight(), measured + 30) << "the extra spacing counts between lines";

    struct Case {
        int alignment;
        int fontAlignment;
    };
    // Values 1 and 2 swap places between the block and the font, 0 and 3 stay as they are, and a
    // value outside the known ones, such as 7, falls back to 0.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 1}, Case{3, 3}, Case{7, 0}})
        EXPECT_EQ(TextBlock::fontAlignment(c.alignment), c.fontAlignment) << c.alignment;
    // The font is destroyed before the shared state it was made with is released.
    font.reset();
    fonttest::releaseRealFontState();
}

} // namespace
