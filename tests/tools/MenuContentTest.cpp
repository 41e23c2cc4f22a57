/*
 * Loads the menus' picture cells, chunked pictures and English texts and checks them against fixed
 * tables of what the screens ask for. The picture tests go from a name through the game's readers
 * to a cell or chunk list, and from there to the pixels of the PNG. The text tests load the string
 * table first, then look keys up in it and compare the results with argument counts, font
 * characters or the box of a dialog. The readers are process-wide instances, so a test sets
 * folders before it first uses them, and the fixture deletes them after each test.
 */
#include "KText.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/SwitchToTabletWindow.h"
#include "pzui/ChunkedImage.h"
#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "tests/support/HeadlessWindow.h"
#include "tests/tools/PicturePixels.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// The pictures and texts of the menus, the dialogs and the score screens as the game's own
// readers find them in the committed data, so a missing one fails here instead of drawing
// "#####" or nothing.
namespace {

// Joined to the folder names below without a separator, so the build's value has to end in a
// slash. It stays above the two folders built from it, since constants of one file are initialised
// in the order they stand.
const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kGraphics = kAssets + "built/graphics/";
const std::string kStrings = kAssets + "editabledirect/strings/";

// One side serves for width and height alike, so only square cells can have their size pinned
// here.
struct MenuCell {
    const char* name;
    int size; // the side the code draws it at; 0: any
};

// A row with size 0 still has to exist, be loaded and measure more than 8 pixels each way. A
// pinned size must match exactly: "levelbutton" has to be 50 by 50, while its "_800" form has to
// be 40 by 40.
const MenuCell kCells[] = {
    {"playbutton", 0},
    {"2playerbutton", 0},
    {"optionsbutton", 0},
    {"exitbutton", 0},
    {"moregamesbutton", 0},
    {"changeplayericon", 0},
    {"levelbutton", 50},
    {"levelbutton_disabled", 50},
    {"levelbutton_800", 40},
    {"levelbutton_disabled_800", 40},
    {"bonuslevelsbutton", 84},
    {"medalgold", 0},
    {"medalsilver", 0},
    {"medalbronze", 0},
    {"vqguiibuttonglow", 0},
    {"bonus_water_tile", 0},
    {"startiny", 12},
    {"starempty", 0},
    {"starfull", 0},
    {"entitybackrect", 0},
    {"questionmark", 0},
    {"arrow_button_left", 0},
    {"arrow_button_right", 0},
    {"arrow_button_top", 0},
    {"arrow_button_up", 0},
    {"arrow_button_down", 0},
};

// The width decides whether the size is pinned: with a width of 0 the height here is not looked
// at, and the picture's own XML only has to give a positive size.
struct ChunkedPicture {
    const char* name;
    int width;
    int height;
};

const ChunkedPicture kChunkedPictures[] = {
    {"main_page_wide", 1366, 768},
    {"level_page_wide", 1366, 768},
    {"brivologo", 0, 0},
};

// The software renderer fails on one textured quad much larger than this.
const int kLargestChunk = 512;

// The count stands for the arguments in order: 1 means the first alone, 2 means both. A text that
// takes only the second cannot be described by it.
struct MenuKey {
    const char* key;
    int arguments; // how many of "%1%" and "%2%" the screens fill in
};

// The counts bind both ways. A key listed with 0 fails if its text takes an argument in, just as
// one listed with 1 fails if its text leaves it out, so a count here changes together with the
// text.
const MenuKey kKeys[] = {
    {"singleplayer", 0}, {"singleplayertip", 0}, {"twoplayer", 0}, {"twoplayertip", 0}, {"moregames", 0},
    {"moregamesbutton", 0}, {"options", 0}, {"optionstip", 0}, {"exit", 0}, {"exittip", 0},
    {"changeplayertip", 0}, {"profilewelcome", 1}, {"copyrightnotice", 0}, {"mainmenu", 0}, {"mainmenutip", 0},
    {"confirmexit", 0}, {"cancel", 0}, {"continue", 0}, {"previousscreen", 0}, {"returntooptions", 0},
    {"backoptions", 0}, {"ok", 0}, {"yes", 0}, {"no", 0}, {"windowtitle", 0}, {"digitgroupseparator", 0},
    {"player1name", 0},
    {"levelselectbackbutton", 0}, {"levelselectbackbuttontip", 0}, {"levelselecttimeleft", 1},
    {"bonuslevelsbutton", 0}, {"bonuslevelstitle", 0}, {"bonuslevelsunlocked", 0}, {"playlevelwindowplaybutton", 0},
    {"flashingreminder", 0}, {"ingameloading", 0},
    {"gamepausedtitle", 0}, {"resume", 0}, {"resumetip", 0}, {"restart", 0}, {"restarttip", 0},
    {"pauselevelselect", 0}, {"pauselevelselecttip", 0}, {"victorywindowtitle", 0}, {"victorycontinuetip", 0},
    {"timetaken", 1}, {"totaleaten", 1}, {"newrecord", 0}, {"failurewindowtitle", 0}, {"failureeaten", 0},
    {"failureeaten2", 0}, {"failuretimeout", 0}, {"failurenothingsmaller", 0}, {"retry", 0}, {"retrytip", 0},
    {"retrylevelselect", 0}, {"retrylevelselecttip", 0}, {"tip", 0}, {"tipcontinuetip", 0},
    {"difficultywindowbutton", 0}, {"difficultytip", 0}, {"displaybutton", 0}, {"displaybuttontip", 0},
    {"soundbutton", 0}, {"soundbuttontip", 0}, {"controlsbutton", 0}, {"controlsbuttontip", 0}, {"bloodbutton", 0},
    {"bloodbuttontip", 0}, {"gallery", 0}, {"gallerytip", 0}, {"highscores", 0}, {"highscorestip", 0},
    {"gcgamecenterbutton", 0}, {"gamecenterwindowtitle", 0}, {"gcachievementsbutton", 0},
    {"gcleaderboardsbutton", 0},
    {"difficultywindowtitle", 0}, {"veryeasy", 0}, {"veryeasybuttontip", 0}, {"easy", 0}, {"easybuttontip", 0},
    {"normal", 0}, {"normalbuttontip", 0}, {"hard", 0}, {"hardbuttontip", 0}, {"veryhard", 0},
    {"veryhardbuttontip", 0}, {"difficultychange", 0},
    {"displaywindowtitle", 0}, {"32bitcolour", 0}, {"highdetail", 0}, {"highdetailtip", 0}, {"customcursor", 0},
    {"customcursortip", 0}, {"fullscreen", 0}, {"splitscreen", 0}, {"splitscreentip", 0}, {"horizontalsplit", 0},
    {"horizontalsplittip", 0}, {"displayrestartmessage", 0}, {"restartleveldisplaychange", 0},
    {"soundwindowtitle", 0}, {"soundeffectvolume", 0}, {"musicvolume", 0}, {"quietlabel", 0}, {"loudlabel", 0},
    {"controlswindowtitle", 0}, {"clicktogocheckbox", 0}, {"clicktogocheckboxtip", 0}, {"mousesensitivity", 0},
    {"sensitivitylow", 0}, {"sensitivityhigh", 0}, {"autoattractcheckbox", 0}, {"autoattractcheckboxtip", 0},
    {"bloodwindow", 0}, {"bloodcheckbox", 0}, {"bloodcheckboxtip", 0}, {"bloodslider", 0}, {"bloodlow", 0},
    {"bloodhigh", 0},
    {"nottabletmouse", 0}, {"nottablettablet", 0}, {"nottabletclicktogo", 0}, {"usingtabletswitch", 0},
    {"tablet", 0}, {"upbuttontip", 0}, {"downbuttontip", 0}, {"topbuttontip", 0},
    {"changeplayertitle", 0}, {"editname", 0}, {"editnametip", 0}, {"deleteplayer", 0}, {"deleteplayertip", 0},
    {"deleteplayerlabel", 1}, {"deleteplayeryestip", 1}, {"deleteplayernotip", 0}, {"newplayer", 0},
    {"newplayertip", 0}, {"enternamelabel", 0}, {"namealreadyexists", 0}, {"alreadyusedprofilelabel", 0},
    {"none", 0},
    {"galleryemptytitle", 0}, {"galleryeaten", 1}, {"gallerynumeaten", 1}, {"gallerypagenumber", 2},
    {"galleryunknownitem", 0},
    {"highscoretitle", 0}, {"highscoredifficulty", 1}, {"changehighscorelevel", 0}, {"changehighscoreleveltip", 0},
    {"changeleveltitle", 0}, {"changehighscorename", 0}, {"changeprofilelabel", 0}, {"enterprofilelabel", 0},
    {"contactingserver1", 0}, {"contactingserver2", 0}, {"contactingserver3", 0}, {"connectionerror", 0},
    {"nohighscores", 0}, {"skipcredits", 0},
};

// The credits window reads this many lines.
const int kCreditLines = 54;

using Pixels = contenttest::PicturePixels;

// googletest builds a new fixture for each test, so the clean-up in the destructor runs between
// tests and none of them sees the tables or folders of the one before.
class MenuContentTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members go, so these instances are deleted while
    // m_userFolder is still there.
    ~MenuContentTest() override
    {
        ImageMaps::deleteInstance();
        // The folder is set by a static call and not through the instance, so it is put back
        // separately.
        ImageMaps::setFolder("");
        StringTable::deleteInstance();
        LevelDefinitions::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    testsupport::UserFolder m_userFolder;
};

// A failed ASSERT ends the whole test at that row, because the lines after it use the pointer or
// the loaded sheet. The size checks are EXPECTs, so one run reports every cell of the wrong size.
TEST_F(MenuContentTest, EveryMenuCellIsKeptLoadedAtTheSizeItsCodeDraws)
{
    testsupport::HeadlessWindow screen;
    ASSERT_TRUE(screen.isOpen());
    // Set before the first getInstance of the test, so that the instance is asked for with the
    // folder already in place.
    ImageMaps::setFolder(kGraphics);
    ImageMaps* maps = ImageMaps::getInstance();
    for (const MenuCell& entry : kCells) {
        SCOPED_TRACE(entry.name);
        const ImageMapCellRef* ref = maps->findCell(entry.name);
        ASSERT_NE(ref, nullptr);
        const ImageMap* map = ref->getImageMap();
        ASSERT_NE(map, nullptr);
        // The menus draw them before any level has marked what it needs.
        ASSERT_TRUE(map->isLoaded()) << "its sheet is not marked alwaysneeded or did not load";
        const ImageMapCell& cell = map->getCell(ref->getCellIndex());
        // The far edges x2 and y2 are exclusive, as the pixel loops below treat them, so the
        // difference is the full width: a cell from 10 to 22 is 12 wide.
        EXPECT_GT(cell.x2 - cell.x1, 8);
        EXPECT_GT(cell.y2 - cell.y1, 8);
        if (entry.size > 0) {
            EXPECT_EQ(cell.x2 - cell.x1, entry.size);
            EXPECT_EQ(cell.y2 - cell.y1, entry.size);
        }
    }

    // The bonus page is tiled with the water picture: no step where it repeats.
    const ImageMapCellRef* tileRef = maps->findCell("bonus_water_tile");
    ASSERT_NE(tileRef, nullptr);
    // The sheet is used without a null check because the loop above has already asserted it:
    // "bonus_water_tile" is a row of kCells and has to stay one.
    const ImageMapCell& tile = tileRef->getImageMap()->getCell(tileRef->getCellIndex());
    Pixels sheet(kGraphics + tileRef->getImageMap()->getName() + ".png");
    ASSERT_TRUE(sheet.loaded());
    // Asserted before the loops, which read pixels up to x2 - 1 and y2 - 1 of the sheet.
    ASSERT_LE(tile.x2, sheet.width());
    ASSERT_LE(tile.y2, sheet.height());
    // The largest difference between neighbours within the tile, against the largest between its
    // opposite edges, which become neighbours when it repeats.
    int insideStep = 0;
    int wrapStep = 0;
    // Steps along the rows. For a tile from x1 = 0 to x2 = 4 the pairs 0-1, 1-2 and 2-3 count as
    // inside, and 3-0 as the wrap.
    for (int y = tile.y1; y < tile.y2; ++y) {
        for (int x = tile.x1 + 1; x < tile.x2; ++x)
            insideStep = std::max(insideStep, sheet.difference(x - 1, y, x, y));
        wrapStep = std::max(wrapStep, sheet.difference(tile.x2 - 1, y, tile.x1, y));
    }
    // The same down the columns, into the same two maxima, so a single limit holds for both
    // directions.
    for (int x = tile.x1; x < tile.x2; ++x) {
        for (int y = tile.y1 + 1; y < tile.y2; ++y)
            insideStep = std::max(insideStep, sheet.difference(x, y - 1, x, y));
        wrapStep = std::max(wrapStep, sheet.difference(x, tile.y2 - 1, x, tile.y1));
    }
    // The tile sets its own limit: if its strongest inner step is 12, a seam of 12 passes and one
    // of 13 fails. One hard edge inside the tile therefore loosens the check for the whole seam.
    EXPECT_LE(wrapStep, insideStep);
}

TEST_F(MenuContentTest, EveryChunkedPictureIsCoveredByChunksTheRendererCanDraw)
{
    testsupport::HeadlessWindow screen;
    ASSERT_TRUE(screen.isOpen());
    for (const ChunkedPicture& picture : kChunkedPictures) {
        SCOPED_TRACE(picture.name);
        XmlDocument document;
        document.loadFile(kGraphics + picture.name + ".xml");
        XmlElement root = document.rootElement();
        ASSERT_TRUE(root.isValid());
        // Starting from 0 lets the checks below catch a size that is not read.
        int width = 0;
        int height = 0;
        root.getInt("width", width);
        root.getInt("height", height);
        if (picture.width > 0) {
            EXPECT_EQ(width, picture.width);
            EXPECT_EQ(height, picture.height);
        }
        // The picture's size gives the length of the counting vector and the stride of its index,
        // so it has to be positive from here on.
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);

        // How many chunks draw each pixel of the picture: exactly one everywhere.
        std::vector<int> drawn(static_cast<size_t>(width) * height, 0);
        int files = 0;
        // The element itself keeps the place of the iteration, so it is rewound before its
        // children are walked; the same goes for each file element below.
        root.resetIteration();
        for (XmlElement file = root.nextChildElement("file"); file.isValid(); file = root.nextChildElement("file")) {
            ++files;
            std::string name;
            ASSERT_EQ(file.getString("name", name), XmlGet::Read);
            Pixels pixels(kGraphics + name);
            ASSERT_TRUE(pixels.loaded()) << name;
            file.resetIteration();
            for (XmlElement chunk = file.nextChildElement("chunk"); chunk.isValid();
                 chunk = file.nextChildElement("chunk")) {
                // A chunk is copied without scaling: its size comes from the source rectangle, and
                // the destination gives only the top left corner. A picture 1366 wide can be split
                // into columns of 512, 512 and 342, with dstX at 0, 512 and 1024.
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0, dstX = 0, dstY = 0;
                chunk.getInt("srcX1", x1);
                chunk.getInt("srcY1", y1);
                chunk.getInt("srcX2", x2);
                chunk.getInt("srcY2", y2);
                chunk.getInt("dstX", dstX);
                chunk.getInt("dstY", dstY);
                EXPECT_LE(x2 - x1, kLargestChunk);
                EXPECT_LE(y2 - y1, kLargestChunk);
                EXPECT_LE(x2, pixels.width());
                EXPECT_LE(y2, pixels.height());
                // These four are ASSERTs because the loop below writes into the vector at these
                // positions; a chunk reaching past the right side would otherwise be counted in
                // the next row.
                ASSERT_GE(dstX, 0);
                ASSERT_GE(dstY, 0);
                ASSERT_LE(dstX + (x2 - x1), width);
                ASSERT_LE(dstY + (y2 - y1), height);
                // A rectangle whose far edge lies before its near one adds nothing here, and its
                // pixels then show up as uncovered in the count.
                for (int y = dstY; y < dstY + (y2 - y1); ++y)
                    for (int x = dstX; x < dstX + (x2 - x1); ++x)
                        ++drawn[static_cast<size_t>(y) * width + x];
            }
        }
        EXPECT_GE(files, 1);
        // A gap leaves a 0 and an overlap a 2 or more, and both lower the number of ones. For 1366
        // by 768 it has to be exactly 1049088.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1), static_cast<long>(drawn.size()));

        // The chunk list was read by hand above; here the game's own class loads the same picture
        // and has to arrive at the same size.
        ChunkedImage image;
        ASSERT_TRUE(image.load(kGraphics, picture.name));
        EXPECT_TRUE(image.isLoaded());
        EXPECT_EQ(image.getWidth(), width);
        EXPECT_EQ(image.getHeight(), height);
    }
}

TEST_F(MenuContentTest, EveryMenuTextIsInTheEnglishTableWithItsArguments)
{
    StringTable* strings = StringTable::getInstance();
    ASSERT_TRUE(strings->loadFile(kStrings + "english_strings.xml"));
    for (const MenuKey& entry : kKeys) {
        SCOPED_TRACE(entry.key);
        // Asked before the text is fetched, since what comes back for a missing key need not be
        // empty.
        ASSERT_TRUE(strings->hasString(entry.key));
        // Markers for the arguments show where the text takes them in.
        const std::string text = strings->getText(entry.key, "<first>", "<second>");
        EXPECT_FALSE(text.empty());
        // Compares two truths, so it fails for a missing argument and for an unexpected one.
        // "gallerypagenumber", with 2, needs both markers; "timetaken", with 1, needs the first
        // and must not show the second.
        EXPECT_EQ(text.find("<first>") != std::string::npos, entry.arguments >= 1) << text;
        EXPECT_EQ(text.find("<second>") != std::string::npos, entry.arguments >= 2) << text;
    }
    // Each of the keys "credits1" to "credits54" has to exist, though its text may be blank. At
    // least 28 of them must hold some text, as the limit is more than half of 54.
    int written = 0;
    for (int line = 1; line <= kCreditLines; ++line) {
        const std::string key = "credits" + std::to_string(line);
        EXPECT_TRUE(strings->hasString(key)) << key;
        written += strings->getText(key).empty() ? 0 : 1;
    }
    // Blank lines are pauses, but most lines say something.
    EXPECT_GT(written, kCreditLines / 2);
}

TEST_F(MenuContentTest, TextsDrawnInTheTitleFontUseOnlyItsLetters)
{
    StringTable* strings = StringTable::getInstance();
    ASSERT_TRUE(strings->loadFile(kStrings + "english_strings.xml"));
    std::string letters;
    // A record with code point 0 ends the table. A space is treated like any other character, so a
    // text with spaces passes only if the table has a record for it.
    for (const KTextCharRecord* record = Fonts::getTitleCharacterTable(); record->codePoint != 0; ++record)
        letters += static_cast<char>(record->codePoint);
    // The loading texts as they are, the bonus page's title as the level select upper-cases it.
    std::vector<std::string> texts = {strings->getText("ingameloading"), strings->getText("startgameloading"),
                                      toUpperCase(strings->getText("bonuslevelstitle"))};
    // The titles of the framed dialogs, which upper-case them; the play dialog's is the level's name.
    for (const char* key : {"highscoretitle", "changeleveltitle", "displaywindowtitle", "gamecenterwindowtitle",
                            "controlswindowtitle", "difficultywindowtitle", "options", "galleryemptytitle",
                            "deleteplayer", "changeplayertitle", "tip", "gamepausedtitle", "victorywindowtitle",
                            "soundwindowtitle", "bloodwindow", "failurewindowtitle"})
        texts.push_back(toUpperCase(strings->getText(key)));
    // Level names are titles too, so a level added to any of the lists is checked here without a
    // change to this test.
    const LevelDefinitions* levels = LevelDefinitions::getInstance();
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& level : levels->getList(list))
            texts.push_back(toUpperCase(levels->getDisplayName(level->name, false, false, false, 1)));
    }
    for (const std::string& text : texts) {
        // Checked on its own, because an empty text contains no foreign letter and would pass the
        // next line.
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_not_of(letters), std::string::npos) << text;
    }
}

// Each tablet question's words, wrapped in the font and the box its dialog gives them.
TEST_F(MenuContentTest, EachTabletQuestionFitsItsMessageBox)
{
    testsupport::HeadlessWindow screen(1024, 768);
    ASSERT_TRUE(screen.isOpen());
    // The fonts rasterise only the characters of the texts loaded before them.
    ASSERT_TRUE(StringTable::getInstance()->loadFile(kStrings + "english_strings.xml"));
    // The fonts are the one reader the fixture does not reset, so this test sets their folder and
    // undoes it at its end.
    Fonts::setFontsFolder(kAssets + "editabledirect/fonts/");
    {
        // The inner block ends both dialogs before the fonts are deleted below, so no text box
        // outlives the fonts it was measured with.
        NotTabletConfirmWindow confirmation;
        SwitchToTabletWindow offer;
        // The casts give both pointers the type of the common base, which a braced list needs to
        // have a single element type.
        for (const TabletQuestionDialog* dialog :
             {static_cast<TabletQuestionDialog*>(&confirmation), static_cast<TabletQuestionDialog*>(&offer)}) {
            PZUI::TextBox& message = *dialog->getMessage();
            SCOPED_TRACE(message.getText());
            message.update();
            // Without this a box with no words in it would pass as fitting.
            EXPECT_GT(message.getContentHeight(), 0);
            EXPECT_LE(message.getContentHeight(), message.getHeight()) << "the words run out of their box";
        }
    }
    Fonts::deleteInstance();
    Fonts::setFontsFolder("");
}

// Every caption of a large text button, and the window title that the main menu writes over its
// picture in other languages, all drawn in the bitmap button font.
const char* const kButtonFontTexts[] = {
    "ok", "cancel", "yes", "no", "continue", "restart", "retry", "retrylevelselect", "resume", "options",
    "pauselevelselect", "mainmenu", "playlevelwindowplaybutton", "levelselectbackbutton", "skipcredits", "nextcomic",
    "difficultywindowbutton", "displaybutton", "soundbutton", "highscores", "moregamesbutton", "gcgamecenterbutton",
    "controlsbutton", "bloodbutton", "gallery", "backoptions", "gcachievementsbutton", "gcleaderboardsbutton",
    "veryeasy", "easy", "normal", "hard", "veryhard", "editname", "deleteplayer", "newplayer",
    "nottablettablet", "nottabletmouse", "changehighscorename", "changehighscorelevel", "windowtitle",
};

// Unlike the titles, these captions are taken as they stand in the table, without upper-casing, so
// the font needs the capitals and the small letters they use.
TEST_F(MenuContentTest, TextsDrawnInTheButtonFontUseOnlyItsCharacters)
{
    StringTable* strings = StringTable::getInstance();
    ASSERT_TRUE(strings->loadFile(kStrings + "english_strings.xml"));
    std::string characters;
    for (const KTextCharRecord* record = Fonts::getButtonCharacterTable(); record->codePoint != 0; ++record)
        characters += static_cast<char>(record->codePoint);
    for (const char* key : kButtonFontTexts) {
        const std::string text = strings->getText(key);
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(text.find_first_not_of(characters), std::string::npos) << key << ": " << text;
    }
}

} // namespace
