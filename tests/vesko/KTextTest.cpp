/*
 * Checks KText, which measures, locates and draws text from a table of character records and a
 * glyph sheet. The measuring tests pass a null sheet and need no window. The drawing tests open a
 * headless window, write a sheet into a temporary folder, draw onto black and read the pixels back
 * as lit columns or rows. The expected numbers follow from the advances, space width and glyph
 * width handed to the tinyfont helpers.
 */
#include "KGraphic.h"
#include "KText.h"
#include "TinyBitmapFont.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>; // [first, last] lit columns

bool lit(uint32_t argb) { return ((argb >> 16) & 0xFF) > 128; }

// Extends the last run while lit columns follow each other and opens a new one after a dark
// column. Glyphs that touch merge into one run, so tests that tell glyphs apart need gaps between
// them.
Runs litRuns(const testsupport::HeadlessWindow &window, int row)
{
    const std::vector<uint32_t> pixels = window.readPixels();
    Runs runs;
    for (int x = 0; x < window.width(); ++x) {
        if (!lit(pixels[static_cast<size_t>(row * window.width() + x)]))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

std::vector<int> litRows(const testsupport::HeadlessWindow &window, int column)
{
    const std::vector<uint32_t> pixels = window.readPixels();
    std::vector<int> rows;
    for (int y = 0; y < window.height(); ++y) {
        if (lit(pixels[static_cast<size_t>(y * window.width() + column)]))
            rows.push_back(y);
    }
    return rows;
}

TEST(KTextMeasure, FollowsTheRecordsOfTheTable)
{
    // Letters advance by 10 and the space by 5, so "AB" with spacing 2 is 10 + 2 + 10 = 22, the
    // trailing spacing left out. '#' has no record and adds neither width nor spacing, hence 0 for
    // "###".
    const std::vector<KTextCharRecord> records = tinyfont::table(10, 5);
    KText font(nullptr, records.data());
    struct Case {
        const char *text;
        float spacing;
        float width;
    };
    const std::vector<Case> cases = {
        {"AB", 2, 22}, {"A B", 0, 25}, {"A#B", 0, 20}, {"###", 3, 0}, {"", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(font.getStringWidth(c.text, c.spacing), c.width) << c.text;
    // The scale covers the spacing as well: 22 x 1.5 = 33.
    EXPECT_FLOAT_EQ(font.getStringWidth("AB", 2, 1.5f), 33);
    EXPECT_FLOAT_EQ(font.getNCharWidth("AB", 2, 2, 1), 24) << "the trailing spacing is kept";
    EXPECT_FLOAT_EQ(font.getNCharWidth("ABC", 1, 0, 1), 10);
    EXPECT_FLOAT_EQ(font.getNCharWidth("A", 5, 0, 1), 10) << "fewer when the text ends";
    EXPECT_FLOAT_EQ(font.getCharWidth('A', 1), 11);
    EXPECT_FLOAT_EQ(font.getCharWidth('#', 1), 0);
    EXPECT_FLOAT_EQ(font.getCharWidth(0, 1), 0);
    EXPECT_TRUE(font.hasChar(0x4E00));
    EXPECT_FALSE(font.hasChar('#'));
    EXPECT_EQ(font.getLineHeight(), tinyfont::kGlyphHeight);
    EXPECT_EQ(font.getDefaultEncoding(), 0);
    EXPECT_EQ(font.getPagePicture(8), nullptr);
    EXPECT_EQ(font.getPagePicture(-1), nullptr);
}

TEST(KTextMeasure, FirstRecordOfACodePointWins)
{
    std::vector<KTextCharRecord> records = {tinyfont::solid('Q', 10), tinyfont::solid('R', 4),
                                            tinyfont::solid('Q', 30), tinyfont::end()};
    KText font(nullptr, records.data());
    EXPECT_FLOAT_EQ(font.getStringWidth("Q"), 10);
    // The result is an index into the table, so 'R' is 1; the third record, width 30, cannot be
    // reached by its code point.
    EXPECT_EQ(font.findCharRecord('Q'), 0);
    EXPECT_EQ(font.findCharRecord('R'), 1);
    EXPECT_EQ(font.findCharRecord('S'), -1);

    font.setCharacterTable(nullptr);
    EXPECT_FLOAT_EQ(font.getStringWidth("Q"), 0);
    EXPECT_EQ(font.getLineHeight(), 0);
}

TEST(KTextMeasure, LocatesCharactersAndPositions)
{
    const std::vector<KTextCharRecord> records = tinyfont::table(10, 5);
    KText font(nullptr, records.data());
    struct IndexCase {
        int query;
        // Decides what a query outside the text gives: the index at the nearest end when true, -1
        // when false.
        bool clamp;
        long index;
    };
    // "AB C" drawn from 20 + 5: A 25..35, B 35..45, space 45..50, C 50..60, end (space) 60..65.
    const std::vector<IndexCase> indexes = {
        {10, true, 0}, {10, false, -1}, {25, false, 0}, {44, false, 1}, {47, false, 2}, {59, false, 3},
        {62, false, 4}, {90, false, -1}, {90, true, 4},
    };
    for (const IndexCase &c : indexes)
        EXPECT_EQ(font.getCharIndexAtX("AB C", 20, 0, 5, 0, c.query, c.clamp), c.index) << "query " << c.query;

    int left = 0, right = 0;
    EXPECT_TRUE(font.getCharXPosition("AB C", 20, 0, 5, 0, 3, &left, &right));
    EXPECT_EQ(left, 50);
    EXPECT_EQ(right, 60);
    EXPECT_TRUE(font.getCharXPosition("AB C", 20, 0, 5, 0, 4, &left, &right)) << "the end position";
    EXPECT_EQ(left, 60);
    EXPECT_EQ(right, 65);
    // Index 7 lies beyond the end position 4, so the call fails and sets both edges to the start
    // x, 20, without the offset of 5.
    EXPECT_FALSE(font.getCharXPosition("AB C", 20, 0, 5, 0, 7, &left, &right));
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 20);
}

// The sheet is written before a test builds its font, which is given the path. Fonts are locals of
// the test body and so are destroyed before the window they draw to.
class KTextDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.isOpen());
        tinyfont::writeSheet(m_folder.file("sheet.tga"));
        m_window.clear(0, 0, 0);
    }

    std::string sheet() const { return m_folder.file("sheet.tga"); }

    testsupport::TempDir m_folder;
    testsupport::HeadlessWindow m_window{200, 40};
};

TEST_F(KTextDraw, PlacesGlyphsAtRoundedPenPositions)
{
    const std::vector<KTextCharRecord> records = tinyfont::table(7, 5, 5);
    KText font(sheet().c_str(), records.data());
    ASSERT_NE(font.getPagePicture(0), nullptr);
    EXPECT_FLOAT_EQ(font.getPagePicture(0)->getWidth(), tinyfont::kSheetWidth);

    // Each step is 7 + 0.5, giving pens 10, 17.5 and 25 with glyphs 5 columns wide.
    font.drawStringLeft("aaa", 10, 2, 0.5f);
    EXPECT_EQ(litRuns(m_window, 5), (Runs{{10, 14}, {18, 22}, {25, 29}})) << "17.5 rounds up to 18";

    m_window.clear(0, 0, 0);
    font.drawStringCentered("aaaa", 0, 100, 2, 1); // 4 x 7 + 3 spacings = 31 wide
    // The 69 free columns halve to 34.5, and the text starts at 34.
    EXPECT_EQ(litRuns(m_window, 5).front().first, 34);

    m_window.clear(0, 0, 0);
    font.drawStringRight("a#a", 100, 2);
    EXPECT_EQ(litRuns(m_window, 5), (Runs{{86, 90}, {93, 97}})) << "the character without a record takes no room";

    m_window.clear(0, 0, 0);
    font.drawNumberLeft(-42, 0, 2);
    EXPECT_EQ(litRuns(m_window, 5).size(), 2u) << "the minus sign has no record";
}

TEST_F(KTextDraw, AppliesYOffsetsOnlyWhenEnabled)
{
    // Advance 10, width 8, y offset 3: the offset moves the top row from 10 to 13 once enabled.
    std::vector<KTextCharRecord> records = {tinyfont::solid('a', 10, 8, 3), tinyfont::end()};
    KText font(sheet().c_str(), records.data());
    font.drawStringLeft("a", 0, 10);
    EXPECT_EQ(litRows(m_window, 2).front(), 10);

    m_window.clear(0, 0, 0);
    font.setYOffsetsEnabled(true);
    font.drawStringLeft("a", 0, 10);
    EXPECT_EQ(litRows(m_window, 2).front(), 13);
}

struct CaretCall {
    int phase;
    float left, top, right, bottom;
};

// The value pointer is the last argument of drawStringClipped, here the vector that collects the
// calls.
void recordCaret(KTextFace *, void *value, int phase, float left, float top, float right, float bottom)
{
    static_cast<std::vector<CaretCall> *>(value)->push_back({phase, left, top, right, bottom});
}

TEST_F(KTextDraw, ClipsToTheBoxAndReportsTheCaret)
{
    const std::vector<KTextCharRecord> records = tinyfont::table(10, 5);
    KText font(sheet().c_str(), records.data());
    std::vector<CaretCall> calls;
    // Pen starts at 10: the first glyph lies left of the clip, the fourth is cut at 45.
    font.drawStringClipped("aaaaaa", 20, 0, 45, 6, -10, 0, 0, 2, recordCaret, &calls);
    // Glyphs 8 wide sit at 10, 20, 30, 40 and on. The clip's right and bottom edges are exclusive:
    // column 44 and row 5 are the last lit.
    EXPECT_EQ(litRuns(m_window, 3), (Runs{{20, 27}, {30, 37}, {40, 44}}));
    EXPECT_EQ(litRows(m_window, 22), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Caret index 2 sits at 10 + 2 x 10 = 30 and spans the glyph's 8 columns, not its advance of
    // 10. One draw reports it in three phases, in order.
    ASSERT_EQ(calls.size(), 3u);
    for (int phase = 0; phase < 3; ++phase) {
        EXPECT_EQ(calls[static_cast<size_t>(phase)].phase, phase);
        EXPECT_FLOAT_EQ(calls[static_cast<size_t>(phase)].left, 30);
        EXPECT_FLOAT_EQ(calls[static_cast<size_t>(phase)].right, 38);
        EXPECT_FLOAT_EQ(calls[static_cast<size_t>(phase)].top, 0);
        EXPECT_FLOAT_EQ(calls[static_cast<size_t>(phase)].bottom, 6);
    }

    calls.clear();
    font.drawStringClipped("ab", 0, 0, 200, 40, 0, 0, 0, 2, recordCaret, &calls);
    ASSERT_EQ(calls.size(), 3u) << "the end of the text is a caret position too";
    EXPECT_FLOAT_EQ(calls[0].left, 20);

    calls.clear();
    font.drawStringClipped("aaaaaa", 0, 0, 25, 40, 0, 0, 0, 5, recordCaret, &calls);
    EXPECT_TRUE(calls.empty()) << "drawing stops at the clip's right edge";
}

TEST_F(KTextDraw, MissingSheetDrawsNothingButStillMeasures)
{
    const std::vector<KTextCharRecord> records = tinyfont::table(10, 5);
    KText font(m_folder.file("absent.tga").c_str(), records.data());
    font.drawStringLeft("aaa", 0, 0);
    font.drawMultiline("aaa bbb", 0, 50, 0, 0);
    EXPECT_TRUE(litRuns(m_window, 5).empty());
    EXPECT_FLOAT_EQ(font.getStringWidth("aaa"), 30);
}

} // namespace
