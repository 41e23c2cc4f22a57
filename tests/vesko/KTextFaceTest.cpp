#include "KText.h"
#include "TinyBitmapFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Decoding every code point of a text, as each face does.
std::vector<int> decodeAll(int encoding, const char *text)
{
    std::vector<int> codePoints;
    long position = 0;
    // nextCodePoint moves position on by itself, and 0 marks the end of the text.
    for (int codePoint; (codePoint = KTextFace::nextCodePoint(encoding, text, position)) != 0;)
        codePoints.push_back(codePoint);
    return codePoints;
}

// Lays the units out in the machine's own byte order. The zero unit is added by hand because the
// string's own terminator is a single byte, too short to end 16-bit or 32-bit text.
template <typename Unit> std::string unitsToBytes(std::vector<Unit> units)
{
    units.push_back(0);
    return std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(Unit));
}

struct EncodingCase {
    const char *name;
    int encoding;
    std::string text;
    std::vector<int> expected;
};

TEST(KTextFaceEncoding, DecodesEverySupportedEncoding)
{
    // Literals such as "\xE9" "A" are split because A is a hex digit and would otherwise join the
    // escape. The cut-short case passes its length, as the text holds a zero byte: C3 wants a
    // second byte, meets the zero, and decoding stops before B. A surrogate pair combines as
    // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600 for D83D DE00; encoding 4 swaps the bytes of each
    // unit first, so 3DD8 is read as D83D.
    const std::vector<EncodingCase> cases = {
        {"bytes keep high values", 0, "\xE9" "A", {0xE9, 'A'}},
        {"utf8 of one to four bytes", 1, "A\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", {'A', 0xE9, 0x4E00, 0x1F600}},
        {"utf8 cut short ends the text", 1, std::string("A\xC3\0B", 4), {'A'}},
        {"utf8 stray bytes pass unchanged", 1, "\x80\xFF" "A", {0x80, 0xFF, 'A'}},
        {"utf16 pairs combine", 2, unitsToBytes<uint16_t>({0x41, 0xD83D, 0xDE00}), {0x41, 0x1F600}},
        {"utf16 lone surrogate stays", 3, unitsToBytes<uint16_t>({0xD83D, 0x41}), {0xD83D, 0x41}},
        {"utf16 swapped", 4, unitsToBytes<uint16_t>({0x4100, 0x3DD8, 0x00DE}), {0x41, 0x1F600}},
        {"utf32", 5, unitsToBytes<uint32_t>({0x41, 0x1F600}), {0x41, 0x1F600}},
    };
    for (const EncodingCase &c : cases)
        EXPECT_EQ(decodeAll(c.encoding, c.text.c_str()), c.expected) << c.name;
}

TEST(KTextFaceEncoding, StepsBackwardOntoThePreviousCodePoint)
{
    const std::string utf8 = "A\xE4\xB8\x80";
    // The end of the text: one byte for A and three for the next character. Stepping back must
    // skip all three bytes at once and land on 1.
    long position = 4;
    EXPECT_EQ(KTextFace::nextCodePoint(1, utf8.c_str(), position, false), 0x4E00);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(KTextFace::nextCodePoint(1, utf8.c_str(), position, false), 'A');
    EXPECT_EQ(position, 0);
    EXPECT_EQ(KTextFace::nextCodePoint(1, utf8.c_str(), position, false), 0) << "nothing before the start";
    EXPECT_EQ(position, 0);

    const std::string pair = unitsToBytes<uint16_t>({0xD83D, 0xDE00});
    // Positions count 16-bit units here, not bytes, so 2 is the end of the pair. Encoding 3 takes
    // both units in one step back, while encoding 2 stops on the low half.
    long unitsLeft = 2;
    EXPECT_EQ(KTextFace::nextCodePoint(2, pair.c_str(), unitsLeft, false), 0xDE00) << "encoding 2 steps one unit";
    unitsLeft = 2;
    EXPECT_EQ(KTextFace::nextCodePoint(3, pair.c_str(), unitsLeft, false), 0x1F600);
    EXPECT_EQ(unitsLeft, 0);
}

// Records what the layout engine asks the face to draw.
class RecordingText : public KText {
public:
    // One unclipped draw call; spaceWidth is the extra width per space that was in force at that
    // moment.
    struct Line {
        std::string text;
        int x, y;
        float spacing;
        float spaceWidth;
    };
    // One clipped draw call; caret counts from the start of this line, and -1 means the caret is
    // elsewhere.
    struct ClippedLine {
        std::string text;
        int x1, y1, x2, y2, xOffset, yOffset;
        long caret;
    };

    explicit RecordingText(const KTextCharRecord *table) : KText(nullptr, table) {}

    void drawStringLeft(const char *text, int x, int y, float spacing, int encoding) override
    {
        lines.push_back({narrow(text, encoding), x, y, spacing, m_currentSpaceWidth});
    }
    void drawStringClipped(const char *text, int x1, int y1, int x2, int y2, int xOffset, int yOffset, float,
                           long caret, KTextCaretCallback, void *, int encoding) override
    {
        clipped.push_back({narrow(text, encoding), x1, y1, x2, y2, xOffset, yOffset, caret});
    }
    // The extra width does not come with the draw call, so the latest value is kept here for
    // drawStringLeft to record. It is still passed on to the base class.
    void setSpaceWidth(float extra) override
    {
        m_currentSpaceWidth = extra;
        KText::setSpaceWidth(extra);
    }

    std::vector<Line> lines;
    std::vector<ClippedLine> clipped;

private:
    // Turns text of any encoding into plain characters for comparison; code points from 128 up
    // become '?'.
    static std::string narrow(const char *text, int encoding)
    {
        std::string result;
        for (int codePoint : decodeAll(encoding, text))
            result += codePoint < 128 ? static_cast<char>(codePoint) : '?';
        return result;
    }
    float m_currentSpaceWidth = 0;
};

class KTextFaceLayout : public ::testing::Test {
protected:
    // Must stay above m_face: members are initialised in order of declaration, and m_face takes a
    // pointer into this table.
    std::vector<KTextCharRecord> m_table = tinyfont::table();
    RecordingText m_face{m_table.data()};
};

// The box runs from 0 to x2; starts holds the expected x of each line.
struct WrapCase {
    const char *name;
    const char *text;
    int x2;
    int alignment;
    std::vector<std::string> lines;
    std::vector<int> starts;
};

TEST_F(KTextFaceLayout, WrapsAndAlignsLines)
{
    // A line may fill the box exactly: "aaa bbb ccc" is 9 * 10 + 2 * 5 = 100 wide, and only the
    // space after it overflows. Right alignment starts "aa" at 100 - 20 = 80, and centring starts
    // "aaa" at (100 - 30) / 2 = 35. In the last row, nine letters and one space reach 95, the next
    // space overflows, and the blanks left over do not indent "bb".
    const std::vector<WrapCase> cases = {
        {"wraps at the space that overflows", "aaa bbb ccc ddd", 100, 0, {"aaa bbb ccc", "ddd"}, {0, 0}},
        {"empty paragraph is a line", "a\n\nb", 100, 0, {"a", "", "b"}, {0, 0, 0}},
        {"word wider than the box stays whole", "abcdefghijklmno x", 100, 0, {"abcdefghijklmno", "x"}, {0, 0}},
        {"tab removed before layout", "a\tb", 100, 0, {"ab"}, {0}},
        {"right aligned", "aa", 100, 1, {"aa"}, {80}},
        {"centred", "aaa", 100, 2, {"aaa"}, {35}},
        {"leading blanks of later lines skipped", "aaaaaaaaa   bb", 95, 0, {"aaaaaaaaa", "bb"}, {0, 0}},
    };
    for (const WrapCase &c : cases) {
        // The face is shared by all rows, so lines recorded for the previous one have to go first.
        m_face.lines.clear();
        m_face.drawMultiline(c.text, 0, c.x2, 10, c.alignment);
        ASSERT_EQ(m_face.lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(m_face.lines[i].text, c.lines[i]) << c.name << " line " << i;
            EXPECT_EQ(m_face.lines[i].x, c.starts[i]) << c.name << " line " << i;
            EXPECT_EQ(m_face.lines[i].y, 10 + 12 * static_cast<int>(i)) << c.name << " line " << i;
        }
    }
}

TEST_F(KTextFaceLayout, JustifiesEveryLineButTheLast)
{
    // "a bb cc" is 60 pixels wide: the 40 missing pixels go to its two spaces.
    m_face.drawMultiline("a bb cc dddddd", 0, 100, 0, kTextAlignJustified);
    ASSERT_EQ(m_face.lines.size(), 2u);
    EXPECT_EQ(m_face.lines[0].text, "a bb cc");
    EXPECT_FLOAT_EQ(m_face.lines[0].spaceWidth, 20.0f);
    EXPECT_EQ(m_face.lines[1].text, "dddddd");
    EXPECT_FLOAT_EQ(m_face.lines[1].spaceWidth, 0.0f);

    int left = -1, top = -1, right = -1, bottom = -1;
    // Index 5 is the first c. The lookup has to stretch spaces just as drawing does; without the
    // stretch the caret would stand at 40.
    ASSERT_TRUE(m_face.getMultilineCaretPosition("a bb cc dddddd", 0, 0, 100, 100, kTextAlignJustified, 0, 0, 0, 5,
                                                 &left, &top, &right, &bottom));
    EXPECT_EQ(left, 80) << "the caret follows the stretched spaces (a, space 5 + 20, bb, space 5 + 20)";

    // Stretching characters: nine letters (90 pixels) share the 5 missing pixels over eight gaps.
    m_face.lines.clear();
    // There is no space to break at, so this mode breaks between letters: nine fit into 95 pixels
    // and "jkl" is left as the last, unstretched line.
    m_face.drawMultiline("abcdefghijkl", 0, 95, 0, kTextAlignJustifiedAllChars);
    ASSERT_EQ(m_face.lines.size(), 2u);
    EXPECT_EQ(m_face.lines[0].text, "abcdefghi");
    EXPECT_FLOAT_EQ(m_face.lines[0].spacing, 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(m_face.lines[1].spacing, 0.0f);
}

TEST_F(KTextFaceLayout, MeasuresHeightAndWidestLine)
{
    EXPECT_EQ(m_face.measureMultiline("aaa", 0, 100, 7, 0), 12);
    EXPECT_EQ(m_face.measureMultiline("a\n\nb", 0, 100, 7, 0), 36);
    m_face.setLineSpacing(3);
    // Line spacing goes between lines, not after the last one: two lines have one gap, giving 27.
    EXPECT_EQ(m_face.measureMultiline("aaa\nb", 0, 100, 7, 0), 2 * 12 + 3);
    EXPECT_EQ(m_face.measureMultiline("aaa", 0, 100, 7, 0, 0, 20), 20) << "explicit line height";
    m_face.setLineSpacing(0);
    // The widest line is "aaaa bb": six letters and a space, 60 + 5.
    EXPECT_EQ(m_face.getMultilineWidth("aa\naaaa bb\nb", 0, 200, 0, 0), 65);
}

TEST_F(KTextFaceLayout, KeepsTheFirst4094CodePointsOfAParagraphButCountsThemAll)
{
    // The box is wide enough that nothing wraps, so the width shows how many letters were kept:
    // 4094 * 10 = 40940. The newline is position 5000.
    std::string text(5000, 'a');
    text += "\nb";
    EXPECT_EQ(m_face.getMultilineWidth(text.c_str(), 0, 1000000, 0, 0), 40940);
    // The b on the second line is text position 5001: every code point read counts.
    EXPECT_EQ(m_face.getMultilineCharIndexAt(text.c_str(), 0, 0, 1000000, 100, 0, 0, 0, 0, 3, 15), 5001);
}

TEST_F(KTextFaceLayout, HitTestAndCaretAgree)
{
    // Positions 0 to 6 are the first line's characters, 7 is the newline, 8 to 10 are the c's and
    // 11 is the end of the text.
    const char *text = "aaa bbb\nccc";
    struct HitCase {
        int x, y;
        long index;
    };
    // Points left of a line give its first position, and points to its right give its end: 7 on
    // the first line, 11 on the second. Both lines together are 24 high, so y 40 hits nothing.
    const std::vector<HitCase> hits = {
        {25, 5, 2}, {0, 0, 0}, {-10, 5, 0}, {72, 5, 7}, {300, 5, 7}, {5, 15, 8}, {15, 23, 9}, {200, 15, 11},
        {5, 40, -1},
    };
    for (const HitCase &h : hits) {
        EXPECT_EQ(m_face.getMultilineCharIndexAt(text, 0, 0, 100, 100, 0, 0, 0, 0, h.x, h.y), h.index)
            << "at " << h.x << "," << h.y;
    }

    struct CaretCase {
        long index;
        int left, top, right, bottom;
    };
    // A caret on a letter is as wide as the letter: position 4 follows three letters and a space,
    // so it spans 35 to 45. At the end of a line there is no letter to cover, and the caret is 5
    // wide.
    const std::vector<CaretCase> carets = {
        {0, 0, 0, 10, 12}, {4, 35, 0, 45, 12}, {7, 65, 0, 70, 12}, {9, 10, 12, 20, 24}, {11, 30, 12, 35, 24},
    };
    for (const CaretCase &c : carets) {
        int left = -1, top = -1, right = -1, bottom = -1;
        ASSERT_TRUE(m_face.getMultilineCaretPosition(text, 0, 0, 100, 100, 0, 0, 0, 0, c.index, &left, &top, &right,
                                                     &bottom))
            << "caret " << c.index;
        EXPECT_EQ(left, c.left) << "caret " << c.index;
        EXPECT_EQ(top, c.top) << "caret " << c.index;
        EXPECT_EQ(right, c.right) << "caret " << c.index;
        EXPECT_EQ(bottom, c.bottom) << "caret " << c.index;
    }

    int untouched = 99;
    // Position 40 lies far beyond the 11 characters of the text.
    EXPECT_FALSE(m_face.getMultilineCaretPosition(text, 0, 0, 100, 100, 0, 0, 0, 0, 40, &untouched, &untouched,
                                                  &untouched, &untouched));
    EXPECT_EQ(untouched, 99) << "outputs are written only when the caret is found";
}

TEST_F(KTextFaceLayout, DrawsWithCallbackOnlyTheLinesInsideTheBox)
{
    // The box is 20 high and the lines start at 0, 12 and 24 within it. The second line is still
    // drawn although it ends at 24, since only its start has to lie inside.
    m_face.drawMultilineWithCallback("aa\nbb\ncc", 10, 5, 110, 25, 0, 3, 0, 0, 4, nullptr, nullptr);
    ASSERT_EQ(m_face.clipped.size(), 2u) << "the third line starts below the box";
    EXPECT_EQ(m_face.clipped[0].text, "aa");
    EXPECT_EQ(m_face.clipped[0].xOffset, 3);
    EXPECT_EQ(m_face.clipped[0].yOffset, 0);
    EXPECT_EQ(m_face.clipped[0].caret, -1);
    EXPECT_EQ(m_face.clipped[1].text, "bb");
    EXPECT_EQ(m_face.clipped[1].yOffset, 12);
    // The second line begins at text position 3, so the caret is passed on as 4 - 3 = 1.
    EXPECT_EQ(m_face.clipped[1].caret, 1) << "text position 4 is the second b";
}

TEST_F(KTextFaceLayout, CharacterWiderThanTheBoxStillMovesOn)
{
    // Per-character justification breaks anywhere; a box narrower than one letter must not stall layout.
    EXPECT_EQ(m_face.measureMultiline("abc", 0, 4, 0, kTextAlignJustifiedAllChars), 36);
    // The untrimmed mode keeps blanks, and a space of 5 is also wider than the box of 4. Each of
    // the four characters takes its own line: 4 * 12 = 48.
    EXPECT_EQ(m_face.measureMultiline("a  b", 0, 4, 0, kTextAlignJustifiedAllCharsUntrimmed), 48);
}

// Lays out other text each time it draws a line, as a caret or tooltip hook drawing into a line may.
class NestingText : public RecordingText {
public:
    using RecordingText::RecordingText;

    void drawStringLeft(const char *text, int x, int y, float spacing, int encoding) override
    {
        RecordingText::drawStringLeft(text, x, y, spacing, encoding);
        // Runs on the same object while its outer layout is still under way. Each word is 80 wide
        // in a box of 50, so it takes a line of its own and the height is 3 * 12 = 36.
        nestedHeights.push_back(measureMultiline("zzzzzzzz zzzzzzzz zzzzzzzz", 0, 50, 0, kTextAlignLeft));
    }

    std::vector<int> nestedHeights;
};

TEST_F(KTextFaceLayout, LayoutInsideADrawnLineLeavesTheOuterLayoutAlone)
{
    NestingText face(m_table.data());
    // The first paragraph wraps, so a nested layout runs while "ddd" is still waiting to be drawn.
    // If both layouts shared one working buffer, the z's would replace it.
    face.drawMultiline("aaa bbb ccc ddd\neee", 0, 100, 0, kTextAlignLeft);
    ASSERT_EQ(face.lines.size(), 3u);
    EXPECT_EQ(face.lines[0].text, "aaa bbb ccc");
    EXPECT_EQ(face.lines[1].text, "ddd") << "the rest of the paragraph survives the nested layout";
    EXPECT_EQ(face.lines[2].text, "eee");
    EXPECT_EQ(face.nestedHeights, (std::vector<int>{36, 36, 36}));
}

// With a null table there are no widths to lay out with: sizes come back as 0, a hit test finds
// nothing, and no line is drawn.
TEST(KTextFaceLayoutEmpty, FontWithoutTableDoesNothing)
{
    RecordingText face(nullptr);
    EXPECT_EQ(face.measureMultiline("abc", 0, 100, 0, 0), 0);
    EXPECT_EQ(face.getMultilineWidth("abc", 0, 100, 0, 0), 0);
    EXPECT_EQ(face.getMultilineCharIndexAt("abc", 0, 0, 100, 100, 0, 0, 0, 0, 5, 5), -1);
    face.drawMultiline("abc", 0, 100, 0, 0);
    EXPECT_TRUE(face.lines.empty());
}

} // namespace
