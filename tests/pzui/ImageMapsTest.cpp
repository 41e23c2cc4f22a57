/*
 * Checks how the image map registry turns imagemaps.xml into maps and named cells, and how it then
 * loads and frees their pictures by need. The registry reads the file when getInstance first
 * creates it, so a test writes its XML, and any picture an always-needed map uses, before that
 * call. Tests that load pictures use the fixture with a window; the others do without one. Bad
 * input is judged by two things together: the cells that remain and the lines that reach the SDL
 * log.
 */
#include "tests/pzui/ImageMapFixture.h"

#include "pzui/ImageMapCellRef.h"
#include "pzui/Manager.h"

#include <stb/stb_image_write.h>

using namespace imagemaptest;

namespace {

// Lets one expectation compare all four edges of a cell.
struct Rect {
    int x1, y1, x2, y2;
};

Rect rectOf(const ImageMapCell& cell)
{
    return {cell.x1, cell.y1, cell.x2, cell.y2};
}

bool operator==(const Rect& a, const Rect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Must stay in the same namespace as Rect, where GoogleTest finds it by argument-dependent lookup;
// without it a failed comparison would print raw bytes instead of the edges.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}

using ImageMapsTest = ImageMapFixture;
using ImageMapsLoadTest = ImageMapDrawFixture;

} // namespace

TEST_F(ImageMapsTest, ReadsEveryKindOfCellInFileOrder)
{
    // Cells take their index from their order in the file, so moving or adding an element here
    // shifts the indices expected below.
    writeImageMaps(
        "  <imagemap name=\"grid\" width=\"256\" height=\"128\">\n"
        "    <cellgrid width=\"64\" height=\"64\"/>\n"
        "    <cell name=\"after_grid\" x1=\"1\" y1=\"2\" x2=\"11\" y2=\"22\"/>\n"
        "    <cellgrid width=\"64\" height=\"64\" number=\"5\"/>\n"
        "  </imagemap>\n"
        "  <imagemap name=\"padded\" width=\"64\" height=\"32\">\n"
        "    <cellgridpadded width=\"30\" height=\"30\"/>\n"
        "  </imagemap>\n"
        "  <imagemap name=\"cells\" width=\"100\" height=\"100\" automipmaplevels=\"3\">\n"
        "    <cell name=\"cropped\" x1=\"10\" y1=\"20\" x2=\"41\" y2=\"50\" cropoffsety=\"7\" origwidth=\"0\""
        " origheight=\"80\" scalefromraw=\"0.5\"/>\n"
        "    <cell name=\"no_y2\" x1=\"0\" y1=\"0\" x2=\"5\"/>\n"
        "    <cell x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\"/>\n"
        "    <cell name=\"twice\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>\n"
        "    <cell name=\"twice\" x1=\"0\" y1=\"0\" x2=\"2\" y2=\"2\"/>\n"
        "    <fullimagecell/>\n"
        "    <unknown x1=\"0\"/>\n"
        "  </imagemap>\n"
        "  <imagemap name=\"nosize\">\n"
        "    <cellgrid width=\"8\" height=\"8\"/>\n"
        "    <fullimagecell/>\n"
        "  </imagemap>\n"
        "  <imagemap width=\"8\" height=\"8\"><cell name=\"orphan\" x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\"/></imagemap>\n"
        "  <other name=\"ignored\"/>\n");
    ImageMaps* maps = ImageMaps::getInstance();

    ImageMap* grid = maps->getMap("grid");
    ASSERT_NE(nullptr, grid);
    // 256 / 64 = 4 columns by 128 / 64 = 2 rows make 8 cells, then come the named cell and the 5
    // that the second grid is limited to.
    ASSERT_EQ(8 + 1 + 5, grid->getCellCount());
    EXPECT_EQ((Rect{0, 0, 64, 64}), rectOf(grid->getCell(0)));
    EXPECT_EQ((Rect{64, 0, 128, 64}), rectOf(grid->getCell(1)));
    // Grids are filled row by row, so with 4 columns index 4 starts the second row.
    EXPECT_EQ((Rect{0, 64, 64, 128}), rectOf(grid->getCell(4)));
    EXPECT_EQ((Rect{192, 64, 256, 128}), rectOf(grid->getCell(7)));
    // The second grid starts at index 9 and counts from the top left again, so its fifth cell has
    // the same rectangle as cell 4.
    EXPECT_EQ((Rect{0, 64, 64, 128}), rectOf(grid->getCell(9 + 4)));
    ImageMapCellRef* afterGrid = maps->findCell("after_grid");
    ASSERT_NE(nullptr, afterGrid);
    EXPECT_EQ(grid, afterGrid->getImageMap());
    EXPECT_EQ(8, afterGrid->getCellIndex());

    ImageMap* padded = maps->getMap("padded");
    ASSERT_NE(nullptr, padded);
    // Every padded cell has a border of 1 pixel on each side, so 30 x 30 cells sit 32 apart: two
    // fit in 64 x 32, starting at x 1 and x 33.
    ASSERT_EQ(2, padded->getCellCount());
    EXPECT_EQ((Rect{1, 1, 31, 31}), rectOf(padded->getCell(0)));
    EXPECT_EQ((Rect{33, 1, 63, 31}), rectOf(padded->getCell(1)));
    // The border belongs neither to the rectangle nor to the image size.
    EXPECT_EQ(30, padded->getCell(1).imageWidth);
    EXPECT_EQ(30, padded->getCell(1).imageHeight);

    ImageMap* cells = maps->getMap("cells");
    ASSERT_NE(nullptr, cells);
    // The five are the cropped cell, the unnamed one, both called "twice" and the full image; the
    // unknown element adds nothing.
    ASSERT_EQ(5, cells->getCellCount()) << "the cell without y2 takes no index";
    const ImageMapCell& cropped = cells->getCell(0);
    EXPECT_EQ(0, cropped.cropOffsetX);
    EXPECT_EQ(7, cropped.cropOffsetY);
    EXPECT_EQ(31, cropped.imageWidth) << "origwidth 0 gives the rectangle's width";
    EXPECT_EQ(80, cropped.imageHeight);
    // The half is taken in integers: 31 / 2 gives 15, not 15.5.
    EXPECT_EQ(15.0, cropped.halfImageWidth);
    EXPECT_EQ(31, cropped.rectWidth);
    EXPECT_EQ(30, cropped.rectHeight);
    EXPECT_EQ(0.5, cropped.scale);
    EXPECT_FALSE(maps->hasCell("no_y2"));
    EXPECT_EQ(8, cells->getCell(1).imageWidth) << "an unnamed cell still takes an index";
    ASSERT_NE(nullptr, maps->findCell("twice"));
    // Both cells stay in the map, at indices 2 and 3; only the lookup by name moves on to the
    // later one.
    EXPECT_EQ(3, maps->findCell("twice")->getCellIndex()) << "the later cell of a name wins";
    EXPECT_EQ((Rect{0, 0, 100, 100}), rectOf(cells->getCell(4)));

    ImageMap* noSize = maps->getMap("nosize");
    ASSERT_NE(nullptr, noSize);
    ASSERT_EQ(1, noSize->getCellCount()) << "a grid needs the map's size";
    // An unknown size is held as -1, and the full image cell takes it over as it is.
    EXPECT_EQ((Rect{0, 0, -1, -1}), rectOf(noSize->getCell(0)));
    EXPECT_EQ(-1, noSize->getCell(0).imageWidth);

    EXPECT_FALSE(maps->hasCell("orphan")) << "a map without a name is skipped with its cells";
    EXPECT_EQ(nullptr, maps->getMap("ignored"));
    EXPECT_EQ(nullptr, maps->findCell("missing"));
}

TEST_F(ImageMapsTest, CellRecordsDeriveCentresFromIntegerHalves)
{
    // The arguments are the rectangle's edges, the crop offsets, the image size and the scale.
    const ImageMapCell cell(10, 20, 41, 50, 3, 5, 31, 45, 1.0);
    EXPECT_EQ(15.0, cell.halfImageWidth);
    EXPECT_EQ(22.0, cell.halfImageHeight);
    // The pivot uses the integer halves: 3 - 15 = -12 across and 5 - 22 = -17 down.
    EXPECT_FLOAT_EQ(3.0f - 15.0f, cell.pivotOffsetX);
    EXPECT_FLOAT_EQ(5.0f - 22.0f, cell.pivotOffsetY);
    // The centre offset uses exact halves instead: -15.5 - 3 + 15.5 = -3 across and -15 - 5 + 22.5
    // = 2.5 down. Using the integer half of 45 here would be off by half a pixel.
    EXPECT_FLOAT_EQ((10 - 41) * 0.5f - 3.0f + 31 * 0.5f, cell.centreOffsetX);
    EXPECT_FLOAT_EQ((20 - 50) * 0.5f - 5.0f + 45 * 0.5f, cell.centreOffsetY);
}

TEST_F(ImageMapsTest, PlaceholderCellExistsWheneverTheFileWasRead)
{
    // Even a root element with nothing in it counts as a file that was read; the registry adds the
    // placeholder itself.
    writeImageMaps("");
    ImageMaps* maps = ImageMaps::getInstance();
    ImageMapCellRef* placeholder = maps->findCell("0null");
    ASSERT_NE(nullptr, placeholder);
    ImageMap* map = placeholder->getImageMap();
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(map, maps->getMap("0null"));
    EXPECT_TRUE(map->isHidden());
    // Selecting makes this the map's current cell, which is the one getCellWidth and getCellHeight
    // measure.
    placeholder->select();
    EXPECT_EQ(10, map->getCellWidth());
    EXPECT_EQ(10, map->getCellHeight());
    EXPECT_EQ("0null", maps->getCellName(placeholder));
    EXPECT_EQ(placeholder, maps->findCellRef(map, 0));
    // The placeholder map has a single cell, so index 1 has no reference and gives null.
    EXPECT_EQ(nullptr, maps->findCellRef(map, 1));
}

TEST_F(ImageMapsTest, UnreadableFileLeavesAnEmptyRegistryWithOneLogLine)
{
    // The missing file has to be the first case, since the folder keeps whatever a later case
    // writes into it.
    const struct {
        const char* name;
        const char* contents;
    } cases[] = {
        {"missing", nullptr},
        {"not xml", "<imagemaps><imagemap name=\"a\"></imagemaps"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents)
            m_graphics.writeFile("imagemaps.xml", c.contents);
        // Must exist before getInstance, because the line is logged while the registry is being
        // created.
        LogCapture log;
        ImageMaps* maps = ImageMaps::getInstance();
        EXPECT_EQ(1, static_cast<int>(log.lines().size()));
        EXPECT_EQ(1, log.count("imagemaps.xml"));
        EXPECT_EQ(nullptr, maps->findCell("0null"));
        EXPECT_TRUE(maps->getMaps().empty());
        // With no maps at all, marking and loading must still run through without failing.
        maps->setAllNeeded(true);
        loadUnloadNeeded();
        // Without this the next case would get the same registry back and its file would never be
        // read.
        ImageMaps::deleteInstance();
    }
}

TEST_F(ImageMapsTest, CellGridsFromBadSizesMakeNoCells)
{
    // The grids fail by a zero width, a negative height, a missing height and a negative number.
    // The huge map would need 2000000000 * 2000000000 cells, far more than an int can count.
    writeImageMaps("  <imagemap name=\"bad\" width=\"64\" height=\"64\">\n"
                   "    <cellgrid width=\"0\" height=\"8\"/>\n"
                   "    <cellgridpadded width=\"8\" height=\"-2\"/>\n"
                   "    <cellgrid width=\"8\"/>\n"
                   "    <cellgrid width=\"32\" height=\"32\" number=\"-5\"/>\n"
                   "  </imagemap>\n"
                   "  <imagemap name=\"huge\" width=\"2000000000\" height=\"2000000000\">\n"
                   "    <cellgrid width=\"1\" height=\"1\"/>\n"
                   "  </imagemap>\n");
    LogCapture log;
    ImageMaps* maps = ImageMaps::getInstance();
    EXPECT_EQ(0, maps->getMap("bad")->getCellCount());
    EXPECT_EQ(0, maps->getMap("huge")->getCellCount());
    // The bad map has three plain grids, but only one of them is reported.
    EXPECT_EQ(1, log.count("'bad': cell grid"));
    EXPECT_EQ(1, log.count("'bad': padded cell grid"));
    EXPECT_EQ(1, log.count("'huge'"));
}

TEST_F(ImageMapsTest, ValuesBeyondAnySheetAreRefusedRecordByRecord)
{
    // Each of these overflows an int on its way to a cell or a destination rectangle.
    writeImageMaps("  <imagemap name=\"edge\" width=\"64\" height=\"64\">\n"
                   "    <cellgridpadded width=\"2147483647\" height=\"8\"/>\n"
                   "    <cell name=\"wide\" x1=\"-2147483648\" y1=\"0\" x2=\"2147483647\" y2=\"8\"/>\n"
                   "    <cell name=\"shifted\" x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\" cropoffsetx=\"-2147483648\"/>\n"
                   "    <cell name=\"kept\" x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\" cropoffsetx=\"-65536\" origwidth=\"65536\"/>\n"
                   "  </imagemap>\n"
                   "  <imagemap name=\"vast\" width=\"2147483647\" height=\"64\">\n"
                   "    <cellgrid width=\"8\" height=\"8\"/>\n"
                   "  </imagemap>\n");
    // Installed before the registry is created, so that every refusal made while reading is
    // caught.
    LogCapture log;
    ImageMaps* maps = ImageMaps::getInstance();
    // Only "kept" remains: values of 65536 either way are still accepted. The rectangle of "wide"
    // would be 4294967295 across, which no int holds. A refused record does not stop the ones
    // after it.
    EXPECT_EQ(maps->getMap("edge")->getCellCount(), 1);
    EXPECT_NE(maps->findCell("kept"), nullptr);
    EXPECT_EQ(maps->findCell("wide"), nullptr);
    EXPECT_EQ(maps->findCell("shifted"), nullptr);
    EXPECT_EQ(maps->getMap("vast")->getCellCount(), 0);
    // With its size refused the map itself still exists, but its grid has nothing to divide and
    // makes no cells.
    EXPECT_EQ(maps->getMap("vast")->getWidth(), -1) << "the size stays unknown";
    // One line for each refused record: the padded grid, the two cells and the vast map. The grid
    // inside the vast map adds no line that names the file.
    EXPECT_EQ(log.count("imagemaps.xml"), 4);
    EXPECT_EQ(log.count("cellgridpadded has width 2147483647"), 1);
    EXPECT_EQ(log.count("cell 'wide' has x1 -2147483648"), 1);
    EXPECT_EQ(log.count("cell 'shifted' has cropoffsetx"), 1);
    EXPECT_EQ(log.count("imagemap 'vast' has width"), 1);
}

TEST_F(ImageMapsTest, NeededFlagFollowsAlwaysNeeded)
{
    ImageMap always("a");
    always.setAlwaysNeeded(true);
    // An always-needed map ignores a request to drop it.
    always.setNeeded(false);
    EXPECT_TRUE(always.isNeeded());

    ImageMap plain("b");
    plain.setNeeded(true);
    EXPECT_TRUE(plain.isNeeded());
    plain.setNeeded(false);
    EXPECT_FALSE(plain.isNeeded());

    // The global switch outranks the map's own setting. The fixture's destructor turns it on again
    // for later tests.
    mipmapPictures = false;
    ImageMap noMipmaps("c");
    noMipmaps.setMipmaps(true);
    EXPECT_FALSE(noMipmaps.getMipmaps());
}

TEST_F(ImageMapsLoadTest, MapsLoadAndUnloadByNeed)
{
    Picture small(16, 16);
    small.fill(0, 0, 16, 16, kRed);
    // The pictures are named after their maps, since the XML gives no file name, and must be on
    // disk before getInstance, which already loads "always".
    for (const char* name : {"always", "beta", "gamma"})
        small.writePng(m_graphics.file(std::string(name) + ".png"));
    writeImageMaps("  <imagemap name=\"gamma\"><fullimagecell/></imagemap>\n"
                   "  <imagemap name=\"always\" alwaysneeded=\"true\"><fullimagecell/></imagemap>\n"
                   "  <imagemap name=\"beta\"><fullimagecell/></imagemap>\n");
    ImageMaps* maps = ImageMaps::getInstance();
    ImageMap* always = maps->getMap("always");
    ImageMap* beta = maps->getMap("beta");
    ImageMap* gamma = maps->getMap("gamma");
    ASSERT_TRUE(always && beta && gamma);
    EXPECT_TRUE(always->isLoaded()) << "always-needed maps load with the registry";
    EXPECT_FALSE(beta->isLoaded());

    // Need flags last from one pass to the next, so each round clears them and then marks only
    // what it wants.
    maps->setAllNeeded(false);
    beta->setNeeded(true);
    // The counter is shared and keeps running, so only the difference over one pass means
    // anything.
    const int stepsBefore = getLoadingProgressStep();
    loadUnloadNeeded();
    // The step is counted for each map whether it is loaded, freed or left alone: gamma, always,
    // beta and "0null".
    EXPECT_EQ(4, getLoadingProgressStep() - stepsBefore) << "once per map, the placeholder included";
    EXPECT_TRUE(always->isLoaded());
    EXPECT_TRUE(beta->isLoaded());
    EXPECT_FALSE(gamma->isLoaded());
    EXPECT_FALSE(maps->getMap("0null")->isLoaded());

    maps->setAllNeeded(false);
    gamma->setNeeded(true);
    // One pass does both jobs: beta is freed because its flag was cleared, and gamma is loaded.
    loadUnloadNeeded();
    EXPECT_TRUE(always->isLoaded());
    EXPECT_FALSE(beta->isLoaded());
    EXPECT_TRUE(gamma->isLoaded());

    // Starts capturing only now, so the check covers just the pass in which the placeholder is
    // marked as needed too.
    LogCapture log;
    maps->setAllNeeded(true);
    loadUnloadNeeded();
    EXPECT_TRUE(beta->isLoaded());
    EXPECT_TRUE(log.lines().empty()) << "the placeholder has no picture to look for";
}

TEST_F(ImageMapsLoadTest, LoadingResetsTheCurrentCellSoAnUnselectedDrawDrawsNothing)
{
    ImageMap* fish = loadFish();
    ASSERT_NE(nullptr, fish);
    ASSERT_TRUE(fish->isLoaded());
    EXPECT_EQ(-1, fish->getCurrentCell());
    // With no cell selected nothing may be drawn; a 32 x 16 cell placed at (10, 10) would have
    // covered the point (20, 15).
    fish->drawCellTopLeft(10, 10, 0, 1, 1, false, false);
    EXPECT_EQ(kBlack, pixel(20, 15));

    fish->setCurrentCell(1);
    // The picture is freed first so that load has to read it again, and the selection made above
    // is lost with it.
    fish->freePicture();
    fish->load();
    EXPECT_EQ(-1, fish->getCurrentCell());
    fish->updateSizeFromPicture();
    EXPECT_EQ(64, fish->getWidth());
}

TEST_F(ImageMapsLoadTest, PicturesArePickedByTheirFileKind)
{
    // The PNG beside a JPEG wins (told apart by size); beside a JPEG alone, mask.bmp wins over
    // mask.png (told apart by the alpha they give).
    std::vector<unsigned char> grey(8 * 8 * 3, 128);
    // White means opaque and black means clear, so the alpha of the loaded picture tells which
    // mask was applied.
    std::vector<unsigned char> opaqueMask(8 * 8 * 3, 255);
    std::vector<unsigned char> clearMask(8 * 8 * 3, 0);
    Picture png(16, 16);
    png.fill(0, 0, 16, 16, kRed);
    png.writePng(m_graphics.file("both.png"));
    ASSERT_NE(0, stbi_write_jpg(m_graphics.file("both.jpg").c_str(), 8, 8, 3, grey.data(), 90));
    ASSERT_NE(0, stbi_write_jpg(m_graphics.file("masked.jpg").c_str(), 8, 8, 3, grey.data(), 90));
    ASSERT_NE(0, stbi_write_bmp(m_graphics.file("maskedmask.bmp").c_str(), 8, 8, 3, opaqueMask.data()));
    ASSERT_NE(0, stbi_write_png(m_graphics.file("maskedmask.png").c_str(), 8, 8, 3, clearMask.data(), 8 * 3));
    ASSERT_NE(0, stbi_write_jpg(m_graphics.file("plain.jpg").c_str(), 8, 8, 3, grey.data(), 90));

    // This map is not in the registry; as a local it goes at the end of the test, before the
    // window that holds its texture.
    ImageMap both(m_graphics.path(), "both.png");
    both.load();
    ASSERT_TRUE(both.isLoaded());
    EXPECT_EQ(16.0f, both.getPicture()->getWidth());

    // These names carry no extension, so the map has to find the JPEG itself. The second one has
    // no mask at all and must come out opaque.
    for (const char* name : {"masked", "plain"}) {
        SCOPED_TRACE(name);
        ImageMap map(m_graphics.path(), name);
        map.load();
        ASSERT_TRUE(map.isLoaded());
        // Added after loading, so the cell takes its size from the picture, 8 x 8.
        map.addFullImageCell();
        EXPECT_EQ(8, map.getCell(0).imageWidth);
        uint32_t* pixels = nullptr;
        map.getPicture()->readPixels(&pixels);
        ASSERT_NE(nullptr, pixels);
        // Looks at pixel (3, 3) in rows of 8; alpha is the top byte.
        EXPECT_EQ(0xFFu, pixels[3 * 8 + 3] >> 24);
        // The caller owns the array that readPixels allocates.
        delete[] pixels;
    }
}

TEST_F(ImageMapsLoadTest, MissingOrBrokenSheetLeavesTheMapUnloadedAndSaysWhich)
{
    m_graphics.writeFile("broken.png", "not a picture");
    writeImageMaps("  <imagemap name=\"absent\" width=\"32\" height=\"32\"><cellgrid width=\"16\" height=\"16\"/></imagemap>\n"
                   "  <imagemap name=\"broken\"><fullimagecell/></imagemap>\n");
    ImageMaps* maps = ImageMaps::getInstance();
    for (const char* name : {"absent", "broken"}) {
        SCOPED_TRACE(name);
        ImageMap* map = maps->getMap(name);
        ASSERT_NE(nullptr, map);
        // A new capture for each map keeps the first one's line out of the second one's count.
        LogCapture log;
        map->setNeeded(true);
        loadUnloadNeeded();
        EXPECT_FALSE(map->isLoaded());
        // A file that does not decode also gets the decoder's own line.
        if (std::string(name) == "absent") {
            // A missing file is never handed to the decoder, so here the total must be exactly
            // one.
            EXPECT_EQ(1, static_cast<int>(log.lines().size()));
        }
        EXPECT_EQ(1, log.count(name));
        // Selecting, tinting and drawing must do no harm on a map without a picture; the black
        // pixel at the end confirms that neither map drew.
        map->setCurrentCell(0);
        map->setColour(1, 0, 0, 1);
        map->drawCellTopLeft(0, 0, 0, 1, 1, false, false);
        // Otherwise the next pass would try to load this sheet again.
        map->setNeeded(false);
    }
    EXPECT_EQ(kBlack, pixel(5, 5));
}

TEST_F(ImageMapsLoadTest, DestroyingTheRegistryLogsEveryMapToTheDebugLog)
{
    ASSERT_NE(nullptr, loadFish());
    // The registry goes first, because its maps write to the debug log as they are destroyed; the
    // log follows before its file is read back.
    ImageMaps::deleteInstance();
    DebugLog::deleteInstance();
    // A lambda called on the spot keeps the text const. If the file cannot be opened it gives an
    // empty string, so the searches below fail instead of the test crashing.
    const std::string log = [&] {
        std::FILE* file = std::fopen((Paths::getInstance()->getUserFolder() + "debugfile.txt").c_str(), "rb");
        std::string text;
        if (!file)
            return text;
        char buffer[4096];
        size_t read = 0;
        // The buffer has no terminating zero, so the number of bytes read is passed along with it.
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, read);
        std::fclose(file);
        return text;
    }();
    EXPECT_NE(std::string::npos, log.find("Delete ImageMap: fish\n"));
    EXPECT_NE(std::string::npos, log.find("Clear All Graphics: fish\n"));
    EXPECT_NE(std::string::npos, log.find("SAFE_DELETE( graphic )\n"));
    // The placeholder is destroyed and logged like any other map.
    EXPECT_NE(std::string::npos, log.find("Delete ImageMap: 0null\n"));
}
