/*
 * Builds small PNG files and an XML chunk list in a temporary folder, loads them as one chunked
 * picture, draws it in a headless window and reads the pixels back. Each part has its own flat
 * colour, so a pixel tells which chunk landed there. The first fixture tests the picture itself;
 * the second derives from it and tests the window that shows such a picture, with a child that
 * counts its draws.
 */
#include "tests/pzui/ImageMapFixture.h"

#include "pzui/ChunkedImage.h"
#include "pzui/ChunkedImageWindow.h"
#include "pzui/StringTable.h"
#include "tests/pzui/GuiFixture.h"

using namespace imagemaptest;

namespace {

// A 60 x 40 picture from two files: "parta" (40 x 20, red then green) gives the red chunk at
// (0, 0) and the green one at (40, 20); "partb" (20 x 20, blue) the blue chunk at (20, 0). A chunk
// without "dstY", a "file" without a name and an unknown element are in the list too.
const char* const kChunkList =
    "<picture width=\"60\" height=\"40\">\n"
    "  <file name=\"parta\">\n"
    "    <chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"20\" srcY2=\"20\" dstX=\"0\" dstY=\"0\"/>\n"
    "    <chunk srcX1=\"20\" srcY1=\"0\" srcX2=\"40\" srcY2=\"20\" dstX=\"0\"/>\n"
    "    <chunk srcX1=\"20\" srcY1=\"0\" srcX2=\"40\" srcY2=\"20\" dstX=\"40\" dstY=\"20\"/>\n"
    "  </file>\n"
    "  <file><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"5\" srcY2=\"5\" dstX=\"0\" dstY=\"0\"/></file>\n"
    "  <file name=\"partb\">\n"
    "    <chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"20\" srcY2=\"20\" dstX=\"20\" dstY=\"0\"/>\n"
    "  </file>\n"
    "  <other/>\n"
    "</picture>\n";

// Holds the source pictures, the screen and the image under test. The pixel positions in the tests
// follow from the sizes and colours written in SetUp and from the places in kChunkList, so a
// change to one of these has to be carried through to the others.
class ChunkedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_screen.clear(0, 0, 0);
        // The left half is red and the right half green, so srcX1 of 0 or 20 in the chunk list
        // decides the colour that appears.
        Picture partA(40, 20);
        partA.fill(0, 0, 20, 20, kRed);
        partA.fill(20, 0, 40, 20, kGreen);
        partA.writePng(m_folder.file("parta.png"));
        Picture partB(20, 20);
        partB.fill(0, 0, 20, 20, kBlue);
        partB.writePng(m_folder.file("partb.png"));
        Picture single(64, 48);
        single.fill(0, 0, 64, 48, kWhite);
        single.writePng(m_folder.file("single.png"));
        m_folder.writeFile("picture.xml", kChunkList);
    }
    // Pictures go before the window that owns their textures.
    void TearDown() override
    {
        m_image.clear();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    std::string folder() const { return m_folder.path() + "/"; }
    uint32_t pixel(int x, int y) const { return m_screen.pixelAt(x, y); }

    testsupport::UserFolder m_user;
    testsupport::TempDir m_folder;
    testsupport::HeadlessWindow m_screen{200, 160};
    ChunkedImage m_image;
};

TEST_F(ChunkedImageTest, LoadsOneMapPerFileWithItsChunksInStep)
{
    // The name is given without its extension; load reads picture.xml. The nameless file element
    // yields no map, which is why partb becomes map 1 and not map 2.
    ASSERT_TRUE(m_image.load(folder(), "picture"));
    EXPECT_TRUE(m_image.isLoaded());
    EXPECT_EQ(m_image.getWidth(), 60);
    EXPECT_EQ(m_image.getHeight(), 40);
    ASSERT_EQ(m_image.getMapCount(), 2);
    EXPECT_EQ(m_image.getMap(0)->getCellCount(), 2) << "the chunk without dstY takes no cell";
    EXPECT_EQ(m_image.getMap(1)->getCellCount(), 1);
    ASSERT_EQ(m_image.getChunks(0).size(), 2u);
    // Cells and chunks share an index. The chunk without dstY is left out of both lists, so index
    // 1 is the third chunk of the file: source x 20, drawn at (40, 20). If it were left out of one
    // list only, the later chunks would be drawn with the wrong cell.
    EXPECT_EQ(m_image.getChunks(0)[1].dstX, 40);
    EXPECT_EQ(m_image.getChunks(0)[1].dstY, 20);
    EXPECT_EQ(m_image.getMap(0)->getCell(1).x1, 20);
    EXPECT_EQ(m_image.getChunks(1)[0].dstX, 20);
    // An index past the last map gives an empty list.
    EXPECT_TRUE(m_image.getChunks(5).empty());
}

TEST_F(ChunkedImageTest, DrawsEveryChunkAtItsPlaceNaturalOrScaled)
{
    ASSERT_TRUE(m_image.load(folder(), "picture"));
    struct Probe {
        int x;
        int y;
        uint32_t colour;
    };
    m_image.draw(10, 10, 1.0f);
    // Drawn at (10, 10), red covers x 10 to 29 and blue x 30 to 49, both on y 10 to 29, while
    // green covers x 50 to 69 on y 30 to 49. The two black probes fall inside the picture where no
    // chunk lies.
    for (const Probe& p : {Probe{20, 20, kRed}, Probe{40, 20, kBlue}, Probe{60, 40, kGreen},
                           Probe{60, 20, kBlack}, Probe{20, 40, kBlack}}) {
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << "natural size at " << p.x << ", " << p.y;
    }

    m_screen.clear(0, 0, 0);
    // 30 x 20 is half of 60 x 40, so each chunk shrinks to 10 x 10 and its place is halved too:
    // green moves from (40, 20) to (20, 10) and starts on the screen at (30, 20). The last two
    // probes lie just outside the picture, where the natural size would still have drawn or
    // reached.
    m_image.drawScaled(10, 10, 30, 20, 1.0f);
    for (const Probe& p : {Probe{15, 15, kRed}, Probe{25, 15, kBlue}, Probe{35, 25, kGreen},
                           Probe{35, 15, kBlack}, Probe{45, 15, kBlack}, Probe{15, 35, kBlack}}) {
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << "half size at " << p.x << ", " << p.y;
    }

    m_screen.clear(0, 0, 0);
    // The colour multiplies each channel: red keeps its full value, while blue has no red part and
    // comes out black.
    m_image.setColour(1.0f, 0.0f, 0.0f, 1.0f);
    m_image.draw(10, 10, 1.0f);
    EXPECT_EQ(pixel(20, 20), kRed);
    EXPECT_EQ(pixel(40, 20), kBlack) << "blue tinted red";
}

TEST_F(ChunkedImageTest, MissingPictureDrawsNothingWhileTheOthersDraw)
{
    // The XML still names partb, so the load succeeds and map 1 stays in the list unloaded. Its
    // place is kept, and drawing passes over it.
    std::remove(m_folder.file("partb.png").c_str());
    ASSERT_TRUE(m_image.load(folder(), "picture"));
    EXPECT_FALSE(m_image.getMap(1)->isLoaded());
    m_image.draw(10, 10, 1.0f);
    EXPECT_EQ(pixel(20, 20), kRed);
    EXPECT_EQ(pixel(40, 20), kBlack);
}

TEST_F(ChunkedImageTest, SinglePictureIsOneChunkOfItsOwnSize)
{
    // Unlike load, loadSingle takes the file name with its extension.
    ASSERT_TRUE(m_image.loadSingle(folder(), "single.png"));
    EXPECT_EQ(m_image.getWidth(), 64);
    EXPECT_EQ(m_image.getHeight(), 48);
    ASSERT_EQ(m_image.getChunks(0).size(), 1u);
    EXPECT_EQ(m_image.getChunks(0)[0].dstX, 0);
    m_image.draw(5, 5, 1.0f);
    EXPECT_EQ(pixel(5, 5), kWhite);
    // From (5, 5) the 64 x 48 picture ends at x 68 and y 52, so this is its last pixel and (69,
    // 53) the first one outside.
    EXPECT_EQ(pixel(68, 52), kWhite);
    EXPECT_EQ(pixel(69, 53), kBlack);
}

TEST_F(ChunkedImageTest, BadChunkListFailsWithOneLogLineAndChangesNothing)
{
    // A good picture is loaded first, so that each failed load has something it could damage.
    ASSERT_TRUE(m_image.load(folder(), "picture"));
    struct Case {
        const char* text;
        int logLines;
    };
    // A file that does not exist fails silently; a file that exists but is malformed or out of
    // range logs one line with its name. The range cases cover a negative size, a source rectangle
    // with its right edge left of its left edge, a negative source position and values near the
    // int limit. In the last one, dstX 2147483600 still fits an int, but adding the chunk width of
    // 20 and a screen position soon would not.
    const Case cases[] = {
        {nullptr, 0},
        {"<picture width=\"60\"", 1},
        {"<picture width=\"-60\" height=\"40\"><file name=\"partb\"/></picture>", 1},
        {"<picture><file name=\"partb\"><chunk srcX1=\"20\" srcY1=\"0\" srcX2=\"0\" srcY2=\"20\""
         " dstX=\"0\" dstY=\"0\"/></file></picture>",
         1},
        {"<picture><file name=\"partb\"><chunk srcX1=\"-4\" srcY1=\"0\" srcX2=\"20\" srcY2=\"20\""
         " dstX=\"0\" dstY=\"0\"/></file></picture>",
         1},
        // Sizes and places that overflow an int on their way to the screen.
        {"<picture width=\"2147483647\" height=\"40\"><file name=\"partb\"/></picture>", 1},
        {"<picture><file name=\"partb\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"2147483647\" srcY2=\"20\""
         " dstX=\"0\" dstY=\"0\"/></file></picture>",
         1},
        {"<picture><file name=\"partb\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"20\" srcY2=\"20\""
         " dstX=\"2147483600\" dstY=\"0\"/></file></picture>",
         1},
    };
    for (const Case& c : cases) {
        // Removes the text of the previous case, so a null text really means that no file is
        // there.
        std::remove(m_folder.file("bad.xml").c_str());
        if (c.text) {
            m_folder.writeFile("bad.xml", c.text);
        }
        // A fresh capture for each case keeps the line counts from adding up across the loop.
        LogCapture log;
        EXPECT_FALSE(m_image.load(folder(), "bad")) << (c.text ? c.text : "missing file");
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines);
        EXPECT_EQ(log.count("bad.xml"), c.logLines);
        // Two maps and a width of 60 are the values of the earlier good picture, so the failed
        // load replaced nothing.
        EXPECT_EQ(m_image.getMapCount(), 2);
        EXPECT_EQ(m_image.getWidth(), 60);
    }
}

// Counts the draws that reach it.
class DrawCounter : public PZUI::Window {
public:
    void draw() override
    {
        ++draws;
        // Still runs the base draw, so counting does not change how the window behaves.
        Window::draw();
    }
    int draws = 0;
};

class ChunkedImageWindowTest : public ChunkedImageTest {
protected:
    // The base comes first, since it writes the files that the window loads later. With margins of
    // 10 the picture is drawn from (10, 10), the same origin as in the tests above.
    void SetUp() override
    {
        ChunkedImageTest::SetUp();
        m_window = std::make_unique<PZUI::ChunkedImageWindow>();
        m_window->addChild(&m_child);
        m_window->setMargins(10, 10);
    }
    // The child is a fixture member, so it is detached before the window goes. The window and its
    // picture then go before the base teardown and before m_screen, which owns the textures.
    void TearDown() override
    {
        m_window->removeChild(&m_child);
        m_window.reset();
        Fonts::deleteInstance();
        StringTable::deleteInstance();
        ChunkedImageTest::TearDown();
    }

    std::unique_ptr<PZUI::ChunkedImageWindow> m_window;
    DrawCounter m_child;
};

TEST_F(ChunkedImageWindowTest, ShowsNothingUntilLoadedAndLoadsOnce)
{
    // Setting the source only notes it; nothing is shown until load is called.
    m_window->setChunkedImage(folder(), "picture");
    m_window->updateTree();
    m_window->draw();
    EXPECT_FALSE(m_window->isLoaded());
    EXPECT_EQ(m_child.draws, 0) << "the children hide with the picture";

    m_window->load();
    ChunkedImage* first = m_window->getImage();
    m_window->load();
    // The same pointer shows that the second load kept the picture and did not build a new one.
    EXPECT_EQ(m_window->getImage(), first);
    EXPECT_TRUE(m_window->isLoaded());
    EXPECT_EQ(m_window->getWidth(), 60);
    EXPECT_EQ(m_window->getHeight(), 40);
    EXPECT_TRUE(m_window->isAutoSize());
    // The image file name belongs to single pictures; with a chunk list it stays empty.
    EXPECT_EQ(m_window->getImageFile(), "");
    m_window->updateTree();
    m_window->draw();
    EXPECT_EQ(m_child.draws, 1);
    EXPECT_EQ(pixel(20, 20), kRed);

    m_window->setSingleImage(folder(), "single.png");
    // Choosing another source drops the loaded picture at once, before the next load.
    EXPECT_EQ(m_window->getImage(), nullptr);
    m_window->load();
    EXPECT_EQ(m_window->getWidth(), 64);
    EXPECT_EQ(m_window->getImageFile(), "single.png");
    m_window->unload();
    EXPECT_FALSE(m_window->isLoaded());
}

TEST_F(ChunkedImageWindowTest, DrawSizeStretchesThePictureNotTheWindow)
{
    m_window->setChunkedImage(folder(), "picture");
    m_window->load();
    // 120 x 80 doubles the picture: from (10, 10) each chunk is now 40 x 40, so red ends at x 49,
    // blue fills x 50 to 89 and green starts at (90, 50). At natural size all three probes would
    // be black.
    m_window->setDrawSize(120, 80);
    m_window->updateTree();
    m_window->draw();
    EXPECT_EQ(m_window->getWidth(), 60);
    EXPECT_EQ(pixel(45, 45), kRed);
    EXPECT_EQ(pixel(75, 45), kBlue);
    EXPECT_EQ(pixel(115, 85), kGreen);
}

} // namespace
