/*
 * Checks the GUI font table and the fonts it holds, using files made afresh for each test. SetUp
 * puts a TrueType file and plain white pictures in a temporary folder, and buildTable then makes
 * the Fonts singleton from that folder. Line heights expected of the TrueType entries come from a
 * separate Font loaded from the same file, so they are not tied to fixed metrics. Drawing tests
 * clear a headless window to white and look for black pixels. Language, screen settings and fonts
 * folder are process-wide, so a test sets them before it builds the table.
 */
#include "pzui/Fonts.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KText.h"
#include "KTrueText.h"

#include "pzui/DebugLog.h"
#include "pzui/Font.h"
#include "pzui/GuiSettings.h"
#include "pzui/Languages.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/ProjectFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A tiny bitmap font: one opaque white 'X' box of 10 x 16 pixels, advance 10.
const KTextCharRecord kBlockTable[] = {
    {'X', 0, 0, 9, 15, 10, 16, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Gives the whole file byte for byte. A file that cannot be opened yields an empty string, so the
// failure only shows in what the caller checks next.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once; the test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(m_screen.isOpen());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before any font reads it.
        std::ofstream(m_fonts.file("ar.ttf"), std::ios::binary) << readFile(testsupport::shippedTrueTypeFont());
        // The two sheet sizes are the ones the character tables are checked against further down.
        // The pictures are blank, so text widths must come from the tables and not from the
        // pixels.
        ASSERT_TRUE(writePicture("button50.png", 256, 128));
        ASSERT_TRUE(writePicture("title42.png", 256, 256));
        ASSERT_TRUE(writePicture("block.png", 16, 16));
        // The small screen is the baseline for the tests: font 0 is then expected at 9 points
        // instead of 11.
        useSmallScreen(true);
    }

    // Runs before the fixture's members are destroyed, so the window and the folders still exist
    // while the singletons go.
    void TearDown() override
    {
        // Faces hold pictures, which go before the window.
        Fonts::deleteInstance();
        Fonts::setFontsFolder(std::string());
        StringTable::deleteInstance();
        Languages::deleteInstance();
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    // Ends in a slash because callers append a bare file name to it.
    std::string fontsFolder() const { return m_fonts.path() + "/"; }

    // An opaque white picture in the fonts folder.
    bool writePicture(const std::string& name, int width, int height)
    {
        // All bits set is opaque white in any channel order. The width is widened first, so the
        // product is computed as size_t.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
        std::unique_ptr<KGraphic> picture(KEngine::createKGraphic());
        return picture && picture->makePictureFromArray(pixels.data(), width, height, true, true) &&
               picture->savePicture(m_fonts.file(name).c_str(), 3);
    }

    // Starts from default settings, so a call also resets every setting other than smallScreen.
    // Call it before buildTable, because the font sizes are chosen for the table being built.
    static void useSmallScreen(bool small)
    {
        PZUI::GuiSettings settings;
        settings.smallScreen = small;
        PZUI::GuiSettings::set(settings);
    }

    // Deletes the present instance first, so that getInstance makes a new table from this folder
    // and from the language and screen size in force now. A Fonts pointer from an earlier call
    // must not be used after this one.
    Fonts* buildTable(const std::string& folder)
    {
        Fonts::deleteInstance();
        Fonts::setFontsFolder(folder);
        return Fonts::getInstance();
    }

    // The line height of the TrueType file at a size in points.
    int lineHeightAt(int points)
    {
        // A fresh Font on each call keeps the result independent of the table under test.
        Font font;
        font.loadTrueTypeFont(fontsFolder() + "ar.ttf", 0.0f);
        font.setCharSize(points);
        return font.getLineHeight();
    }

    // Looks at the low 24 bits only, so the top byte of a pixel does not matter. The screen must
    // be cleared to another colour first, or the background counts too.
    int blackPixels()
    {
        int count = 0;
        for (uint32_t pixel : m_screen.readPixels())
            count += (pixel & 0xFFFFFF) == 0 ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order: the window goes first, then the fonts folder, then
    // the user folder.
    testsupport::UserFolder m_userFolder;
    testsupport::TempDir m_fonts;
    testsupport::HeadlessWindow m_screen{320, 240};
};

// Indexes 1, 3 and 8 share one font, 4 is empty, and 0, 2, 5, 6, 7 and 9 have one each, which
// makes seven fonts.
TEST_F(FontsTest, TheTableHoldsSevenFontsUnderTenIndexes)
{
    Fonts* fonts = buildTable(fontsFolder());

    EXPECT_EQ(fonts->getFont(1), fonts->getFont(3));
    EXPECT_EQ(fonts->getFont(8), fonts->getFont(3));
    // A gap inside the range, the first index past the end and a negative index all give null.
    EXPECT_EQ(fonts->getFont(4), nullptr);
    EXPECT_EQ(fonts->getFont(10), nullptr);
    EXPECT_EQ(fonts->getFont(-1), nullptr);
    // A set drops duplicates, so a size of 7 proves the pointers differ. One null could still be
    // among them, hence the second check.
    const std::set<Font*> distinct = {fonts->getFont(0), fonts->getFont(2), fonts->getFont(3),
                                      fonts->getFont(5), fonts->getFont(6), fonts->getFont(7),
                                      fonts->getFont(9)};
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_EQ(distinct.count(nullptr), 0u);

    struct Entry {
        int index;
        bool bitmap;
        int lineHeight;
    };
    // TrueType entries are compared by the line height of their point size; the bitmap fonts 6 and
    // 9 have fixed heights of 40 and 20.
    const Entry entries[] = {
        {0, false, lineHeightAt(9)},  {2, false, lineHeightAt(17)}, {3, false, lineHeightAt(12)},
        {5, false, lineHeightAt(8)},  {6, true, 40},                {7, false, lineHeightAt(18)},
        {9, true, 20},
    };
    for (const Entry& entry : entries) {
        Font* font = fonts->getFont(entry.index);
        // Each font has exactly one kind of face, so the two checks are opposites.
        EXPECT_EQ(font->getBitmapFace() != nullptr, entry.bitmap) << entry.index;
        EXPECT_EQ(font->getTrueTypeFace() != nullptr, !entry.bitmap) << entry.index;
        EXPECT_EQ(font->getLineHeight(), entry.lineHeight) << entry.index;
    }
    // If these sizes gave equal line heights, the loop above could not tell a font of the wrong
    // size from the right one.
    EXPECT_LT(lineHeightAt(8), lineHeightAt(12));
    EXPECT_LT(lineHeightAt(12), lineHeightAt(18));
    EXPECT_EQ(fonts->getFont(6)->getKerning(), 3.0f);
    EXPECT_EQ(fonts->getFont(9)->getKerning(), 2.0f);
    EXPECT_EQ(fonts->getFont(2)->getName(), fontsFolder() + "ar.ttf");
}

TEST_F(FontsTest, TheSmallFontGrowsBeyondASmallScreen)
{
    EXPECT_EQ(buildTable(fontsFolder())->getFont(0)->getLineHeight(), lineHeightAt(9));
    useSmallScreen(false);
    EXPECT_EQ(buildTable(fontsFolder())->getFont(0)->getLineHeight(), lineHeightAt(11));
    // Without this difference both checks above could pass with the same point size.
    EXPECT_NE(lineHeightAt(9), lineHeightAt(11));
}

// In Japanese, indexes 1, 2, 3 and 8 are one font at 14 points, and index 9 gives the 16-point
// font of index 7 in place of a bitmap font.
TEST_F(FontsTest, JapaneseSharesTheStandardFontAndHasNoButtonFont)
{
    // The language has to be set before the table is built, since it decides which indexes share a
    // font.
    Languages::getInstance()->setLanguage(Languages::kJapanese);
    Fonts* fonts = buildTable(fontsFolder());

    EXPECT_EQ(fonts->getFont(3), fonts->getFont(2));
    EXPECT_EQ(fonts->getFont(1), fonts->getFont(2));
    EXPECT_EQ(fonts->getFont(8), fonts->getFont(2));
    EXPECT_EQ(fonts->getFont(9), fonts->getFont(7));
    EXPECT_EQ(fonts->getFont(2)->getLineHeight(), lineHeightAt(14));
    EXPECT_EQ(fonts->getFont(7)->getLineHeight(), lineHeightAt(16));
    EXPECT_NE(fonts->getFont(2)->getTrueTypeFace(), nullptr)
        << "the one TrueType file serves Japanese too";
}

TEST_F(FontsTest, TrueTypeTextIsMeasuredWithTheKerning)
{
    Font font;
    font.loadTrueTypeFont(fontsFolder() + "ar.ttf", 0.0f);
    font.setCharSize(12);

    EXPECT_EQ(font.getTextWidth(""), 0);
    EXPECT_GT(font.getTextWidth("i"), 0);
    EXPECT_GT(font.getTextWidth("W"), font.getTextWidth("i"));
    const int plain = font.getTextWidth("abc");
    // With a kerning of 0 the widths simply add up, so no adjustment for pairs of letters is
    // involved.
    EXPECT_EQ(plain, font.getTextWidth("a") + font.getTextWidth("b") + font.getTextWidth("c"));
    EXPECT_GT(font.getLineHeight(), 12);

    font.setKerning(2.0f);
    // Three characters times 2 makes 6: the last character gets its kerning too, unlike in bitmap
    // text, where it only goes between characters.
    EXPECT_EQ(font.getTextWidth("abc"), plain + 6) << "the kerning follows every character";
}

TEST_F(FontsTest, TrueTypeFacesRasteriseTheCharactersOfTheStringTable)
{
    testsupport::TempDir strings;
    // The bytes C3 A9 are the UTF-8 form of U+00E9. The literal is split after them because a hex
    // escape takes in every hex digit that follows, and the "d" of "dits" is one.
    strings.writeFile("strings.xml", "<Workbook><Worksheet><Table><Row><Cell><Data>credits</Data>"
                                     "</Cell><Cell><Data>Cr\xC3\xA9" "dits</Data></Cell></Row>"
                                     "</Table></Worksheet></Workbook>");
    // The strings are loaded before the font, so the accented letter is already known when the
    // face is made.
    ASSERT_TRUE(StringTable::getInstance()->loadFile(strings.file("strings.xml")));

    Font font;
    font.loadTrueTypeFont(fontsFolder() + "ar.ttf", 0.0f);
    const KTrueTextGlyph* accented = font.getTrueTypeFace()->getGlyph(0xE9);
    ASSERT_NE(accented, nullptr);
    EXPECT_EQ(accented->codePoint, 0xE9);
    // U+00DF is in none of the strings, so the lookup answers with the glyph of the replacement
    // character U+FFFD and not with null.
    EXPECT_EQ(font.getTrueTypeFace()->getGlyph(0xDF)->codePoint, 0xFFFD)
        << "a character no text uses has no glyph of its own";
}

TEST_F(FontsTest, BitmapTextIsMeasuredByItsCharacterTable)
{
    Fonts* fonts = buildTable(fontsFolder());
    Font* button = fonts->getFont(9);
    Font* title = fonts->getFont(6);

    struct Case {
        Font* font;
        const char* text;
        int width;
    };
    // Kerning, 2 for the button font and 3 for the title font, goes between characters but not
    // after the last: "! !" is 5 + 2 + 6 + 2 + 5 = 20 and "A A" is 31 + 3 + 14 + 3 + 31 = 82. The
    // title font gives a lower-case letter no width.
    const Case cases[] = {
        {button, "!", 5},
        {button, "!!", 5 + 2 + 5},
        {button, "! !", 5 + 2 + 6 + 2 + 5},
        {title, "AA", 31 + 3 + 31},
        {title, "A A", 31 + 3 + 14 + 3 + 31},
        {title, "a", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.font->getTextWidth(c.text), c.width) << c.text;
}

TEST_F(FontsTest, TheBitmapCharacterTablesCoverTheirCharacters)
{
    const KTextCharRecord* button = Fonts::getButtonCharacterTable();
    int count = 0;
    // A record with code point 0 ends the table and is not counted.
    while (button[count].codePoint != 0)
        ++count;
    ASSERT_EQ(count, Fonts::kButtonCharacterCount);
    // The first 95 records are the printable ASCII characters 32 to 126 in order, so a character's
    // record is at its code minus 32. Record 0 is the space and record 1 the exclamation mark.
    for (int i = 0; i < 95; ++i)
        EXPECT_EQ(button[i].codePoint, 32 + i);
    // A second record for the question mark, which is already at 63 - 32 = 31. The overlap check
    // below allows for this pair.
    EXPECT_EQ(button[95].codePoint, '?');
    EXPECT_EQ(button[0].advance, 6);
    EXPECT_EQ(button[0].yOffset, -12);
    EXPECT_EQ(button[1].x1, 248);
    EXPECT_EQ(button[1].x2, 253);

    const KTextCharRecord* title = Fonts::getTitleCharacterTable();
    count = 0;
    while (title[count].codePoint != 0)
        ++count;
    ASSERT_EQ(count, Fonts::kTitleCharacterCount);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(title[i].codePoint, 'A' + i);
    EXPECT_EQ(title[26].codePoint, ' ');

    // Every glyph lies inside its picture (256 x 128 and 256 x 256), and no two overlap.
    struct Sheet {
        const KTextCharRecord* table;
        int width;
        int height;
    };
    for (const Sheet& sheet : {Sheet{button, 256, 128}, Sheet{title, 256, 256}}) {
        for (int i = 0; sheet.table[i].codePoint != 0; ++i) {
            const KTextCharRecord& a = sheet.table[i];
            EXPECT_GE(a.x1, 0);
            EXPECT_LT(a.x2, sheet.width);
            EXPECT_LT(a.y2, sheet.height);
            // Starting at i + 1 compares each pair once. A record whose x2 is not above its x1
            // covers no usable area and is not compared with those after it.
            for (int j = i + 1; a.x2 > a.x1 && sheet.table[j].codePoint != 0; ++j) {
                const KTextCharRecord& b = sheet.table[j];
                // Corners are inclusive, as x2 = 9 for a box 10 wide, so two glyphs that share
                // even one column and row count as overlapping.
                const bool apart = a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1;
                // Records of the same character may use the same place in the picture.
                EXPECT_TRUE(apart || (a.codePoint == b.codePoint && a.x1 == b.x1))
                    << a.codePoint << " and " << b.codePoint;
            }
        }
    }
}

TEST_F(FontsTest, MissingFontFilesStillGiveACompleteTable)
{
    testsupport::TempDir empty;
    const std::string folder = empty.path() + "/";
    Fonts* fonts = buildTable(folder);

    // Index 4 is left out because it is null even when the files exist.
    for (int index : {0, 1, 2, 3, 5, 6, 7, 8, 9}) {
        Font* font = fonts->getFont(index);
        ASSERT_NE(font, nullptr) << index;
        // The bitmap fonts keep their set heights of 40 and 20 without a picture, while a TrueType
        // font with no face reports 1.
        EXPECT_EQ(font->getLineHeight(), index == 6 ? 40 : index == 9 ? 20 : 1) << index;
    }
    Font* font = fonts->getFont(2);
    EXPECT_EQ(font->getTextWidth("abc"), 1) << "as a font without a face";
    EXPECT_EQ(font->getMultilineHeight("abc def", 0, 100, 0, 0, 0.0f, -1.0f), 0);
    m_screen.clear(255, 255, 255);
    font->drawLeft("abc", 10, 10);
    font->drawCentred("abc", 0, 300, 10);
    font->drawMultiline("abc def", 0, 100, 0, 0, 0.0f, -1.0f);
    EXPECT_EQ(blackPixels(), 0);

    // The load line is followed by "0": the file is not there.
    const std::string log = readFile(Paths::getInstance()->getUserFolder() + "debugfile.txt");
    const std::string loadLine = "loadTrueTypeFont: " + folder + "ar.ttf\n";
    const std::size_t at = log.find(loadLine);
    ASSERT_NE(at, std::string::npos);
    const std::size_t next = at + loadLine.size();
    // Skips whatever stands between the load line and the next space, then expects the result 0
    // and the end of the line.
    EXPECT_EQ(log.substr(log.find(' ', next), 3), " 0\n");

    // A Font that never loaded anything measures the same as one whose load failed.
    Font faceless;
    EXPECT_EQ(faceless.getTextWidth("abc"), 1);
    EXPECT_EQ(faceless.getLineHeight(), 1);
}

TEST_F(FontsTest, KerningIsStoredRoundedHalvesUp)
{
    struct Case {
        float given;
        float stored;
    };
    // Halves go towards positive infinity, as floor(x + 0.5) does: -1.5 becomes -1 and -0.5
    // becomes 0, where std::round would give -2 and -1.
    const Case cases[] = {{2.5f, 3.0f}, {-0.5f, 0.0f}, {1.49f, 1.0f}, {-1.5f, -1.0f}, {7.0f, 7.0f}};
    Font font;
    for (const Case& c : cases) {
        font.setKerning(c.given);
        EXPECT_EQ(font.getKerning(), c.stored) << c.given;
    }
}

TEST_F(FontsTest, ClippedTextIsDrawnWholeOrNotAtAll)
{
    Font font;
    font.loadBitmapFont(m_fonts.file("block.png"), kBlockTable, 0.0f);
    font.setHeight(16);
    // The picture is white; the black tint makes the text countable on the white screen.
    font.setColour(0.0, 0.0, 0.0, 1.0);
    // Fifteen boxes with an advance of 10 and no kerning are 150 pixels wide, wider than the clip,
    // so text can overlap it without fitting inside.
    const std::string text(15, 'X');
    ASSERT_EQ(font.getTextWidth(text), 150);

    font.setClip(true, 0, 0, 100, 20);
    struct Case {
        int x;
        int y;
        bool drawn;
    };
    const Case cases[] = {
        {50, 2, true},    // inside vertically, overlapping: drawn past the clip's right edge
        {50, 4, true},    // the line ends exactly at the bottom
        {50, 10, false},  // the line reaches 26 > 20
        {50, -1, false},  // starts above the top
        {120, 2, false},  // no horizontal overlap
        {-150, 2, false}, // ends exactly at the left edge
        {-149, 2, true},
    };
    for (const Case& c : cases) {
        m_screen.clear(255, 255, 255);
        font.drawLeft(text, c.x, c.y);
        // A line drawn whole covers 150 x 16 = 2400 pixels, less what falls off the window's left
        // edge: at x = -149 only one column, 16 pixels, is left.
        EXPECT_EQ(blackPixels(), c.drawn ? 150 * 16 - (c.x < 0 ? -c.x * 16 : 0) : 0)
            << c.x << ", " << c.y;
    }

    // With clipping off, the line at y = 10 that was refused above is drawn in full, although the
    // same rectangle is passed.
    font.setClip(false, 0, 0, 100, 20);
    m_screen.clear(255, 255, 255);
    font.drawLeft(text, 50, 10);
    EXPECT_EQ(blackPixels(), 150 * 16);
}

TEST_F(FontsTest, AnUnknownAlignmentLaysTextOutLeft)
{
    Font font;
    font.loadBitmapFont(m_fonts.file("block.png"), kBlockTable, 0.0f);
    font.setColour(0.0, 0.0, 0.0, 1.0);

    // Draws "XX" between 0 and 200 and scans row 8, halfway down the 16-pixel line, for the first
    // black column. Gives -1 if nothing was drawn.
    auto leftmostBlack = [this](int alignment, Font& f) {
        m_screen.clear(255, 255, 255);
        f.drawMultiline("XX", 0, 200, 0, alignment, 0.0f, -1.0f);
        const std::vector<uint32_t> pixels = m_screen.readPixels();
        for (int x = 0; x < m_screen.width(); ++x) {
            if ((pixels[static_cast<size_t>(8 * m_screen.width() + x)] & 0xFFFFFF) == 0)
                return x;
        }
        return -1;
    };
    EXPECT_EQ(leftmostBlack(0, font), 0);
    // Alignment 1 is right: the text is 20 wide, so it starts at 200 - 20 = 180.
    EXPECT_EQ(leftmostBlack(1, font), 180);
    EXPECT_EQ(leftmostBlack(7, font), 0);
    EXPECT_EQ(leftmostBlack(-1, font), 0);
    EXPECT_EQ(font.getMultilineHeight("XX", 0, 200, 0, 7, 0.0f, -1.0f), 16);
}

} // namespace
