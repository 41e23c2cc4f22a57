/*
 * Four independent tests read the committed graphics, strings, fonts and sounds from the assets
 * folder. Skin cells and texts are looked up through the game's own singletons, while font sheets
 * and songs are decoded directly with stb_image and vorbisfile. The names to look up come partly
 * from lists kept here and partly from the game's level, unit and character tables and the sound
 * XML. The fixture drops the singletons after each test, so a test has to set its folder or load
 * its table itself before it asks for anything.
 */
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/levels/UnitConverter.h"
#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KGraphic.h"
#include "KText.h"

#include "tests/support/HeadlessWindow.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

// The committed demo content as the game's own readers see it: every name the widgets, the
// string lookups and the sound system ask for is there, and the files are what they claim to be.
namespace {

// The paths below are joined by plain concatenation, so the macro's value has to end in a slash.
// Constants in one source file are initialised from top to bottom, so this one must stay above
// those built from it.
const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kGraphics = kAssets + "built/graphics/";
const std::string kSounds = kAssets + "built/sounds/";
const std::string kStrings = kAssets + "editabledirect/strings/";
const std::string kFonts = kAssets + "editabledirect/fonts/";

// Holds the per-test state. Its destructor also runs when an ASSERT has ended a test early, so the
// next test still starts with fresh singletons.
class DemoContentTest : public ::testing::Test {
protected:
    ~DemoContentTest() override
    {
        ImageMaps::deleteInstance();
        // The folder is set on the class and not on an instance, so it is put back on its own
        // after the instance is gone.
        ImageMaps::setFolder("");
        StringTable::deleteInstance();
        UnitConverter::deleteInstance();
        LevelDefinitions::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    // Members are destroyed after the destructor's body has run, so the user folder is still there
    // while the singletons are being deleted.
    testsupport::UserFolder m_userFolder;
};

// One cell name to look up, with the exact height its picture must have when that height is above
// 0.
struct SkinCell {
    const char* name;
    int height; // 0: any
};

// The cells the cursor, the frames and the widgets look up by name; the text buttons have fixed
// heights, so their skins must match them.
const SkinCell kSkinCells[] = {
    {"gui_arrow_cursor", 0}, {"gui_hand_cursor", 0}, {"gui_carret_cursor", 0},
    {"blue_border_corner", 0}, {"rivet_blue", 0},
    {"gui_small_window_bigtopleft", 0}, {"gui_small_window_edge_top", 0}, {"gui_small_window_edge_left", 0},
    {"gui_small_window_fill", 0},
    {"gui_checkbox_up", 0}, {"gui_checkbox_over", 0}, {"gui_checkbox_selected", 0}, {"gui_checkbox_up_big", 0},
    {"gui_checkbox_selected_big", 0},
    {"gui_button_left", 84}, {"gui_button_fill", 84}, {"gui_button_right", 84},
    {"gui_small_button_up_left", 36}, {"gui_small_button_up_fill", 36}, {"gui_small_button_up_right", 36},
    {"gui_small_button_down_left", 36}, {"gui_small_button_down_fill", 36}, {"gui_small_button_down_right", 36},
    {"gui_small_button_over_left", 36}, {"gui_small_button_over_fill", 36}, {"gui_small_button_over_right", 36},
    {"groupbox_topleft", 0}, {"groupbox_topright", 0}, {"groupbox_bottomright", 0}, {"groupbox_bottomleft", 0},
    {"groupbox_top", 0}, {"groupbox_right", 0}, {"groupbox_bottom", 0}, {"groupbox_left", 0},
    {"gui_groupbox_topleft", 0}, {"gui_groupbox_topright", 0}, {"gui_groupbox_bottomright", 0},
    {"gui_groupbox_bottomleft", 0}, {"gui_groupbox_top", 0}, {"gui_groupbox_right", 0}, {"gui_groupbox_bottom", 0},
    {"gui_groupbox_left", 0}, {"gui_groupbox_fill", 0},
    {"gui_up_scroll_up", 0}, {"gui_up_scroll_down", 0}, {"gui_down_scroll_up", 0}, {"gui_down_scroll_down", 0},
    {"gui_left_scroll_up", 0}, {"gui_left_scroll_down", 0}, {"gui_right_scroll_up", 0}, {"gui_right_scroll_down", 0},
    {"gui_slider_button_up", 0}, {"gui_slider_left", 0}, {"gui_slider_middle", 0}, {"gui_slider_right", 0},
    {"gui_small_slider_button_up", 0}, {"gui_small_slider_button_down", 0}, {"gui_small_slider_button_over", 0},
    {"gui_small_slider_left", 0}, {"gui_small_slider_middle", 0}, {"gui_small_slider_right", 0},
    {"growthbar_back", 0}, {"growthbar_progress_bar_left", 0}, {"growthbar_progress_bar_middle", 0},
    {"growthbar_progress_bar_right", 0},
};

// Follows each name to its sheet and its cell, then checks the sheet before the rectangle within
// it. A name that is not found ends the whole test, so the names after it are not reported in that
// run.
TEST_F(DemoContentTest, EverySkinCellIsRegisteredLoadedAndInsideItsSheet)
{
    testsupport::HeadlessWindow screen;
    ASSERT_TRUE(screen.isOpen());
    // Set before the first getInstance call, so whatever the instance reads, on creation or later,
    // comes from the committed graphics.
    ImageMaps::setFolder(kGraphics);
    ImageMaps* maps = ImageMaps::getInstance();
    for (const SkinCell& skin : kSkinCells) {
        SCOPED_TRACE(skin.name);
        const ImageMapCellRef* ref = maps->findCell(skin.name);
        ASSERT_NE(ref, nullptr);
        const ImageMap* map = ref->getImageMap();
        ASSERT_TRUE(map->isLoaded()) << "its sheet is not marked alwaysneeded or did not load";
        // Cell corners are given in the sheet's pixels, so they only mean something if the picture
        // has the size its map states.
        EXPECT_EQ(static_cast<int>(map->getPicture()->getWidth()), map->getWidth());
        EXPECT_EQ(static_cast<int>(map->getPicture()->getHeight()), map->getHeight());
        // x2 and y2 lie one past the last column and row. In a sheet 256 wide an x2 of 256 is
        // therefore still inside and 257 is not, and x2 equal to x1 would be an empty cell.
        const ImageMapCell& cell = map->getCell(ref->getCellIndex());
        EXPECT_GE(cell.x1, 0);
        EXPECT_GE(cell.y1, 0);
        EXPECT_LE(cell.x2, map->getWidth());
        EXPECT_LE(cell.y2, map->getHeight());
        EXPECT_GT(cell.x2, cell.x1);
        EXPECT_GT(cell.y2, cell.y1);
        if (skin.height > 0) {
            // Compares the picture's full height, not y2 - y1, because a stored rectangle can be
            // cropped smaller than the picture it stands for.
            EXPECT_EQ(cell.imageHeight, skin.height);
        }
    }
    // The rivets sit in the frame's 16-pixel band, three pixels in from its edge.
    const ImageMapCellRef* rivet = maps->findCell("rivet_blue");
    ASSERT_NE(rivet, nullptr);
    // The 16 pixels of the band less the 3 of the inset leave 13 for the rivet.
    EXPECT_LE(rivet->getImageMap()->getCell(rivet->getCellIndex()).imageHeight, 13);
}

// The English table is loaded first because the level names, sizes and money texts checked further
// down are put together from its strings.
TEST_F(DemoContentTest, EveryTextTheGameAsksForIsInTheEnglishTable)
{
    StringTable* strings = StringTable::getInstance();
    ASSERT_TRUE(strings->loadFile(kStrings + "english_strings.xml"));
    // These keys are fixed. The keys for levels and units are built from their names in the loops
    // below.
    for (const char* key : {"ok", "yes", "no", "startgameloading", "windowtitle", "player1name",
                            "digitgroupseparator", "numfrancssingular", "numfrancsplural", "deadlyname",
                            "twoplayername"})
        EXPECT_TRUE(strings->hasString(key)) << key;

    // The start-up text is drawn in the title font, which has capitals and the space only.
    for (char c : strings->getText("startgameloading"))
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ') << "'" << c << "' cannot be drawn";

    const LevelDefinitions* levels = LevelDefinitions::getInstance();
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& level : levels->getList(list)) {
            SCOPED_TRACE(level->name);
            ASSERT_TRUE(strings->hasString(level->name + "_level"));
            const std::string plain = levels->getDisplayName(level->name, false, false, false, 1);
            EXPECT_EQ(plain.find('%'), std::string::npos);
            // With the flags set and 2 as the last argument, the name must be the plain one
            // followed by the two suffixes in exactly this order.
            const std::string marked = levels->getDisplayName(level->name, true, true, true, 2);
            EXPECT_EQ(marked, plain + strings->getText("deadlyname") + strings->getText("twoplayername"));
        }
    }

    // A unit's name is the stem of two keys, one for the short form and one for the full form.
    for (int i = 0; i < UnitConverter::kUnitCount; ++i) {
        const std::string unit = UnitConverter::getUnitName(i);
        EXPECT_TRUE(strings->hasString(unit + "_abr")) << unit;
        EXPECT_TRUE(strings->hasString(unit + "_full")) << unit;
    }
    EXPECT_EQ(UnitConverter::getInstance()->formatSize(1.5, false), "1.5 meters");
    // 0.0004 metres are 400 micrometres. The two escaped bytes are the micro sign in UTF-8, and
    // the second escape ends before the m because m is not a hexadecimal digit.
    EXPECT_EQ(UnitConverter::getInstance()->formatSize(0.0004, true), "400\xC2\xB5m");
    EXPECT_EQ(formatFrancs(1), "1 franc");
    // 1 takes the singular text, and 1234567 takes the plural with its digits grouped in threes
    // from the right.
    EXPECT_EQ(formatFrancs(1234567), "1,234,567 francs");
}

// A font picture, the size it must have and the boxes of its characters. The table has no stored
// length: a record with code point 0 ends it.
struct BitmapFontSheet {
    const char* file;
    const KTextCharRecord* table;
    int width;
    int height;
};

// Every glyph is drawn inside its box of the game's character table and nothing outside the boxes,
// so the engine never cuts a glyph or picks up a neighbour's edge.
TEST_F(DemoContentTest, BitmapFontGlyphsFillExactlyTheBoxesOfTheCharacterTables)
{
    const BitmapFontSheet sheets[] = {
        {"button50.png", Fonts::getButtonCharacterTable(), 256, 128},
        {"title42.png", Fonts::getTitleCharacterTable(), 256, 256},
    };
    for (const BitmapFontSheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        int width = 0, height = 0, channels = 0;
        // Asking for 4 channels gives RGBA whatever the file stores, so a pixel's alpha is at its
        // index times 4 plus 3. The file's own channel count goes to channels and is not used.
        unsigned char* pixels = stbi_load((kFonts + sheet.file).c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, sheet.width);
        EXPECT_EQ(height, sheet.height);
        std::vector<bool> inBox(static_cast<size_t>(width) * height, false);
        for (const KTextCharRecord* record = sheet.table; record->codePoint != 0; ++record) {
            int ink = 0;
            // Unlike the skin cells, these boxes include their last row and column: x1 = 10 and x2
            // = 12 cover three columns. The tests against height and width keep a box that runs
            // over the edge from indexing past the pixels.
            for (int y = record->y1; y <= record->y2 && y < height; ++y) {
                for (int x = record->x1; x <= record->x2 && x < width; ++x) {
                    inBox[static_cast<size_t>(y) * width + x] = true;
                    // Counts pixels that are not fully transparent. In a sheet 256 wide, the pixel
                    // at x = 3, y = 2 has index 515 and its alpha is byte 2063.
                    ink += pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0;
                }
            }
            // The space has a box but may be empty.
            if (record->codePoint != ' ') {
                EXPECT_GT(ink, 0) << "no glyph for " << static_cast<char>(record->codePoint);
            }
        }
        // Any pixel with alpha that no box has marked counts as stray, so this has to come after
        // all the records are walked.
        int stray = 0;
        for (size_t i = 0; i < inBox.size(); ++i)
            stray += !inBox[i] && pixels[i * 4 + 3] != 0;
        EXPECT_EQ(stray, 0);
        // The checks since the null test are all EXPECTs, which do not return, so the pixels are
        // freed on failure too. An ASSERT added in between would skip this.
        stbi_image_free(pixels);
    }
}

TEST_F(DemoContentTest, EverySoundTheTableNamesHasAFileAndTheMusicLoopsSeamlessly)
{
    EXPECT_TRUE(fileExists(kSounds + "silence.wav"));
    XmlDocument table;
    ASSERT_TRUE(table.loadFile(kSounds + "soundeffects.xml"));
    XmlElement root = table.rootElement();
    // Counts the names looked up, so that a table in which the loops find nothing fails at the end
    // instead of passing unchecked.
    int files = 0;
    auto expectFile = [&files](const std::string& name) {
        ++files;
        EXPECT_TRUE(fileExists(kSounds + name + ".wav") || fileExists(kSounds + name + ".ogg")) << name;
    };
    for (XmlElement sound = root.nextChildElement("sound"); sound.isValid(); sound = root.nextChildElement("sound")) {
        for (XmlElement sample = sound.nextChildElement("sample"); sample.isValid();
             sample = sound.nextChildElement("sample")) {
            // Declared afresh for each sample, so an earlier name cannot stand in for one that is
            // not filled in.
            std::string name;
            sample.getString("filename", name);
            expectFile(name);
        }
    }
    // The element remembers how far its children have been walked, so the search for the second
    // kind has to start again from the first child.
    root.resetIteration();
    for (XmlElement loop = root.nextChildElement("loopsound"); loop.isValid(); loop = root.nextChildElement("loopsound")) {
        std::string name;
        loop.getString("filename", name);
        expectFile(name);
    }
    EXPECT_GT(files, 0);

    for (const char* song : {"loop.ogg", "a.ogg", "b.ogg", "g.ogg", "j.ogg", "h.ogg", "ending.ogg"}) {
        SCOPED_TRACE(song);
        OggVorbis_File file;
        ASSERT_EQ(ov_fopen((kSounds + song).c_str(), &file), 0);
        // -1 asks for the length of the whole file. On failure the call returns a negative code,
        // which the lower bound rejects.
        const double seconds = ov_time_total(&file, -1);
        EXPECT_GE(seconds, 8.0);
        EXPECT_LE(seconds, 25.0);
        // The step from the last sample back to the first is no bigger than steps inside the song.
        std::vector<float> samples;
        float** channels = nullptr;
        int section = 0;
        long count = 0;
        // Returns the number of samples read per channel, 0 at the end and a negative value on an
        // error, so either of the last two stops the loop. The buffers belong to the library, so
        // the samples are copied before the next read. Only the first channel is kept.
        while ((count = ov_read_float(&file, &channels, 1024, &section)) > 0)
            samples.insert(samples.end(), channels[0], channels[0] + count);
        // Also closes the file, and comes before the next ASSERT so that a failure there does not
        // leave it open.
        ov_clear(&file);
        ASSERT_GT(samples.size(), 1u);
        float largestStep = 0.0f;
        for (size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
        // With a largest inner step of 0.05, a jump of 0.02 at the loop point passes and one of
        // 0.2 fails.
        EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
    }
}

} // namespace
