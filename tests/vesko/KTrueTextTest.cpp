/*
 * Runs KTrueText on the game's own TrueType font and on damaged files. A character set shared by
 * all fonts picks the code points, setPixelSize turns them into glyphs packed on atlas pages, and
 * the measuring, hit-test and drawing calls work from those glyphs. Because the set is static, the
 * fixture puts a known one in place before each test, and a test that needs other characters sets
 * them before it builds its font. Only the drawing test opens a window, to look at pixels.
 */
#include "KGraphic.h"
#include "KTrueText.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/ProjectFiles.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The game's own TrueType face.
const std::string kFontPath = testsupport::shippedTrueTypeFont();
// Points into kFontPath, which must therefore be defined first and stay unchanged.
const char *const kDejaVu = kFontPath.c_str();

class KTrueTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::ifstream(kDejaVu).good()) << kDejaVu;
        // U+FFFD, 32..127 and UTF-8 as the default encoding.
        KTrueText::setCharacterSet(0, nullptr, kTextEncodingUtf8);
    }
};

// The first pixel size whose face height (the unscaled line height) is exactly the wanted one.
int pixelSizeForLineHeight(KTrueText &font, int lineHeight)
{
    // Each try resizes the font, and the loop returns with it still at the matching size, so
    // callers can read the page size at once. With no match the font is left at 60.
    for (int pixels = 6; pixels <= 60; ++pixels) {
        font.setPixelSize(pixels);
        if (font.getUnscaledHeight() == lineHeight)
            return pixels;
    }
    return -1;
}

TEST_F(KTrueTextTest, MissingOrCorruptFontFailsCleanly)
{
    testsupport::TempDir folder;
    folder.writeFile("empty.ttf", "");
    folder.writeFile("garbage.ttf", std::string(4096, '\x5A'));
    std::ifstream real(kDejaVu, std::ios::binary);
    const std::string header(std::istreambuf_iterator<char>(real), {});
    // The first 12 bytes are a TrueType file's header without the table directory that follows it,
    // so the file begins like a font but cannot be loaded.
    folder.writeFile("cut.ttf", header.substr(0, 12));

    for (const char *name : {"absent.ttf", "empty.ttf", "garbage.ttf", "cut.ttf"}) {
        const std::string path = folder.file(name);
        KTrueText font;
        EXPECT_FALSE(font.loadFont(path.c_str())) << name;
        font.setPixelSize(20);
        EXPECT_EQ(font.getLineHeight(), 0) << name;
        EXPECT_FLOAT_EQ(font.getStringWidth("Hello"), 0) << name;
        EXPECT_EQ(font.measureMultiline("Hello there", 0, 50, 0, 0), 0) << name;
        EXPECT_EQ(font.getMultilineCharIndexAt("Hello", 0, 0, 50, 50, 0, 0, 0, 0, 5, 5), -1) << name;
        EXPECT_EQ(font.getGlyph('H'), nullptr) << name;
        EXPECT_FALSE(font.hasChar('H')) << name;
        font.drawStringLeft("Hello", 0, 0);
        font.drawMultiline("Hello there", 0, 50, 0, 0);
    }
    KTrueText constructed(folder.file("garbage.ttf").c_str());
    EXPECT_EQ(constructed.getPageCount(), 0);
    // The size is set while nothing is loaded and not again after the load, so the widths below
    // also show that loadFont alone makes the font ready.
    constructed.setPixelSize(20);
    ASSERT_TRUE(constructed.loadFont(kDejaVu)) << "a failed font can load another file";
    EXPECT_GT(constructed.getStringWidth("Hello"), 0);
    EXPECT_GT(constructed.getLineHeight(), 0);
}

TEST_F(KTrueTextTest, MeasuresWithGlyphAdvances)
{
    KTrueText font(kDejaVu);
    font.setPixelSize(20);
    EXPECT_EQ(font.getDefaultEncoding(), kTextEncodingUtf8);
    EXPECT_EQ(font.getLineHeight(), font.getUnscaledHeight());
    EXPECT_GE(font.getLineHeight(), 20);

    float sum = 0;
    for (char c : std::string("Hello"))
        sum += font.getCharWidth(c);
    EXPECT_GT(sum, 0);
    EXPECT_FLOAT_EQ(font.getStringWidth("Hello"), sum);
    // Five letters add 5 x 2, one spacing after each. KText::getStringWidth differs: it leaves out
    // the last one.
    EXPECT_FLOAT_EQ(font.getStringWidth("Hello", 2), sum + 5 * 2) << "the last spacing is kept";
    EXPECT_FLOAT_EQ(font.getStringWidth("Hello", 0, 2), 2 * sum);
    EXPECT_FLOAT_EQ(font.getNCharWidth("Hello", 2), font.getCharWidth('H') + font.getCharWidth('e'));
    EXPECT_FLOAT_EQ(font.getCharWidth('H', 3), font.getCharWidth('H') + 3);
    EXPECT_FLOAT_EQ(font.getCharWidth(0xFEFF), 0) << "the byte-order mark has no glyph";

    // Outside the character set every code point draws the replacement glyph.
    ASSERT_TRUE(font.hasChar(0xFFFD));
    EXPECT_FALSE(font.hasChar(0x4E00));
    EXPECT_EQ(font.getGlyph(0x4E00), font.getGlyph(0xFFFD));
    EXPECT_FLOAT_EQ(font.getStringWidth("\xE4\xB8\x80"), font.getCharWidth(0xFFFD));

    // Positions: the ranges of neighbouring characters leave no gaps, even with spacing.
    for (int x = 0; x < static_cast<int>(font.getStringWidth("Hello", 3)); ++x) {
        // With clamp false a gap between two characters would give -1, which is why every whole x
        // of the string is tried.
        const long index = font.getCharIndexAtX("Hello", 0, 0, 0, 3, x, false);
        EXPECT_GE(index, 0) << "x " << x;
        int left = 0, right = 0;
        ASSERT_TRUE(font.getCharXPosition("Hello", 0, 0, 0, 3, index, &left, &right));
        EXPECT_LE(left, x);
    }
}

TEST_F(KTrueTextTest, PacksEveryGlyphInsideItsPageWithoutOverlap)
{
    std::string text;
    for (int codePoint : {0xC0, 0x391, 0x410}) { // Latin-1, Greek and Cyrillic letters
        for (int i = 0; i < 64; ++i) {
            // Code points from 0xC0 to 0x44F take two UTF-8 bytes: 0xC0 becomes C3 80, its upper
            // bits in the first byte and its lower six in the second.
            const int c = codePoint + i;
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const char *texts[] = {text.c_str()};
    ASSERT_TRUE(KTrueText::setCharacterSet(1, texts, kTextEncodingUtf8));

    KTrueText font(kDejaVu);
    for (int pixels : {12, 24, 60}) {
        font.setPixelSize(pixels);
        const int size = font.getPageSize();
        const int pages = font.getPageCount();
        ASSERT_GT(pages, 0);
        EXPECT_LE(pages, KTrueText::kMaxPages);
        EXPECT_EQ(size & (size - 1), 0) << "pages are a power of two";
        EXPECT_LE(size, font.getUnscaledHeight() > 19 ? 512 : 256);

        std::vector<const KTrueTextGlyph *> glyphs;
        for (long i = 0; i < KTrueText::getCharacterSetSize(); ++i) {
            const int codePoint = KTrueText::getCharacterSet()[i];
            // getGlyph gives the replacement glyph for a missing character. Without this condition
            // that glyph could enter the list several times and count as overlapping itself.
            if (font.hasChar(codePoint))
                glyphs.push_back(font.getGlyph(codePoint));
        }
        // The set holds 97 + 3 x 64 = 289 code points, so up to 38 may be missing from the font.
        EXPECT_GT(glyphs.size(), 250u);
        for (size_t a = 0; a < glyphs.size(); ++a) {
            const KTrueTextGlyph &g = *glyphs[a];
            EXPECT_TRUE(g.x1 >= 0 && g.x1 <= g.x2 && g.x2 <= size) << pixels << "px glyph " << g.codePoint;
            EXPECT_TRUE(g.y1 >= 0 && g.y1 <= g.y2 && g.y2 <= size) << pixels << "px glyph " << g.codePoint;
            EXPECT_TRUE(g.page >= 0 && g.page < pages);
            EXPECT_GE(g.yOffset, 0) << "no glyph starts above the line top";
            for (size_t b = a + 1; b < glyphs.size(); ++b) {
                const KTrueTextGlyph &h = *glyphs[b];
                // Glyphs on one page must leave at least one unit between the far edge of one and
                // the near edge of the other, in x or in y.
                const bool apart = g.page != h.page || g.x2 + 1 <= h.x1 || h.x2 + 1 <= g.x1 ||
                                   g.y2 + 1 <= h.y1 || h.y2 + 1 <= g.y1;
                EXPECT_TRUE(apart) << pixels << "px glyphs " << g.codePoint << " and " << h.codePoint;
            }
        }
    }
}

TEST_F(KTrueTextTest, PageSizeFollowsTheLineHeight)
{
    KTrueText font(kDejaVu);
    // 19 and 20 are the two sides of the limit: a page of 256 at 19, of 512 at 20. The helper
    // leaves the font at the size it found.
    const int small = pixelSizeForLineHeight(font, 19);
    ASSERT_GT(small, 0);
    EXPECT_EQ(font.getPageSize(), 256);
    const int large = pixelSizeForLineHeight(font, 20);
    ASSERT_GT(large, 0);
    EXPECT_EQ(font.getPageSize(), 512);
}

TEST_F(KTrueTextTest, CharacterSetKeepsAtMost2048CodePoints)
{
    std::vector<uint32_t> wide;
    for (uint32_t c = 0; c < 3000; ++c)
        wide.push_back(0x4E00 + c);
    wide.push_back('A');
    wide.push_back(0);
    const char *texts[] = {nullptr, reinterpret_cast<const char *>(wide.data())};
    // False reports that code points were dropped: 97 fixed ones plus 3000 exceed 2048. The null
    // first text is skipped.
    EXPECT_FALSE(KTrueText::setCharacterSet(2, texts, kTextEncodingUtf32));
    ASSERT_EQ(KTrueText::getCharacterSetSize(), 2048);
    const int32_t *set = KTrueText::getCharacterSet();
    // The set stays sorted, which the binary searches below rely on, and the fixed part survives
    // the overflow.
    EXPECT_TRUE(std::is_sorted(set, set + 2048));
    EXPECT_TRUE(std::binary_search(set, set + 2048, 0xFFFD));
    for (int c = 32; c <= 127; ++c)
        EXPECT_TRUE(std::binary_search(set, set + 2048, c)) << c;

    const char *latin[] = {"h\xC3\xA9llo", "w\xC3\xB6rld \xEF\xBB\xBF\xC3\xA9"};
    EXPECT_TRUE(KTrueText::setCharacterSet(2, latin, kTextEncodingUtf8));
    // Only U+00E9 and U+00F6 are new, as the other letters lie in 32..127.
    EXPECT_EQ(KTrueText::getCharacterSetSize(), 97 + 2) << "duplicates and the byte-order mark are left out";

    // After the reset the constructor below brings in a default set of 1 + 224 code points, and
    // the default encoding becomes bytes.
    KTrueText::resetCharacterSet();
    KTrueText font(kDejaVu);
    EXPECT_EQ(KTrueText::getCharacterSetSize(), 225) << "a font made before any set brings U+FFFD and 32..255";
    EXPECT_EQ(font.getDefaultEncoding(), kTextEncodingBytes);
}

std::vector<std::string> s_logLines;

void captureLog(void *, int, SDL_LogPriority, const char *message) { s_logLines.emplace_back(message); }

TEST_F(KTrueTextTest, NinthPageIsRefusedWithOneWarning)
{
    KTrueText::resetCharacterSet();
    KTrueText font(kDejaVu);
    SDL_LogOutputFunction previous = nullptr;
    void *previousData = nullptr;
    // The old log function is put back right after the one call under test, so later output does
    // not land in s_logLines.
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(captureLog, nullptr);
    s_logLines.clear();
    // At 150 pixels the 225 characters need more than kMaxPages pages. The set is sorted, so 'A'
    // gets its place early and U+FFFD, the highest value, is among those left out.
    font.setPixelSize(150);
    SDL_LogSetOutputFunction(previous, previousData);

    EXPECT_EQ(font.getPageCount(), KTrueText::kMaxPages);
    EXPECT_TRUE(font.hasChar('A'));
    EXPECT_FALSE(font.hasChar(0xFFFD)) << "the last characters of the set are left out";
    const long warnings = std::count_if(s_logLines.begin(), s_logLines.end(), [](const std::string &line) {
        return line.find("maximum graphics per font reached") != std::string::npos &&
               line.find(kDejaVu) != std::string::npos;
    });
    EXPECT_EQ(warnings, 1);
}

TEST_F(KTrueTextTest, CharSpacingLastsUntilTheAtlasIsRebuilt)
{
    KTrueText font(kDejaVu);
    font.setPixelSize(20);
    const float before = font.getGlyph('.')->yOffset;
    font.addCharSpacing('.', 1);
    EXPECT_FLOAT_EQ(font.getGlyph('.')->yOffset, before + 1);
    // Going to 30 and back rebuilds the glyphs at 20 and drops the added offset. The glyph is
    // fetched again afterwards rather than read through a pointer from before the rebuild.
    font.setPixelSize(30);
    font.setPixelSize(20);
    EXPECT_FLOAT_EQ(font.getGlyph('.')->yOffset, before);
}

TEST_F(KTrueTextTest, HalfResolutionRasterisesSmallerButReportsFullSizes)
{
    KTrueText full(kDejaVu);
    full.setPixelSize(16);
    KTrueText half(kDejaVu);
    // Set before the size, so that size 32 is rasterised at 16. The unscaled height is that of the
    // smaller glyphs; line height and widths are doubled back.
    half.setHalfResolution(true);
    half.setPixelSize(32);
    EXPECT_EQ(half.getUnscaledHeight(), full.getUnscaledHeight());
    EXPECT_EQ(half.getLineHeight(), 2 * full.getUnscaledHeight());
    EXPECT_FLOAT_EQ(half.getStringWidth("Hello"), 2 * full.getStringWidth("Hello"));
}

TEST_F(KTrueTextTest, MultilineLayoutKeepsCaretAndHitTestInStep)
{
    KTrueText font(kDejaVu);
    font.setPixelSize(16);
    font.setLineSpacing(2);
    const std::string text = "The quick brown fox jumps over the lazy dog.\nPack my box with five dozen jugs.";
    const int lineHeight = font.getLineHeight();
    for (int alignment = 0; alignment <= 3; ++alignment) {
        const int height = font.measureMultiline(text.c_str(), 10, 160, 0, alignment);
        // n lines take n x lineHeight plus n - 1 gaps of 2, so adding one gap makes a multiple of
        // lineHeight + 2.
        EXPECT_EQ((height + 2) % (lineHeight + 2), 0) << "alignment " << alignment;
        EXPECT_GE(height / lineHeight, 3) << "alignment " << alignment;
        EXPECT_LE(font.getMultilineWidth(text.c_str(), 10, 160, 0, alignment), 150) << "alignment " << alignment;

        int found = 0;
        for (long index = 0; index < static_cast<long>(text.size()); ++index) {
            int left, top, right, bottom;
            if (!font.getMultilineCaretPosition(text.c_str(), 10, 0, 160, 400, alignment, 0, 0, 0, index, &left,
                                                &top, &right, &bottom))
                continue; // spaces dropped at a line break have no caret
            ++found;
            EXPECT_EQ(bottom - top, lineHeight);
            if (text[static_cast<size_t>(index)] == '\n')
                continue; // the caret after a paragraph may stand past the box
            EXPECT_GE(left, 10) << "alignment " << alignment << " index " << index;
            EXPECT_LE(right, 161) << "alignment " << alignment << " index " << index;
            // In a range 1 wide the midpoint falls on the left edge; from 2 on it lies strictly
            // inside.
            if (right - left < 2)
                continue;
            EXPECT_EQ(font.getMultilineCharIndexAt(text.c_str(), 10, 0, 160, 400, alignment, 0, 0, 0,
                                                   (left + right) / 2, top + 1),
                      index)
                << "alignment " << alignment << " index " << index;
        }
        // At most nine characters may lack a caret.
        EXPECT_GT(found, static_cast<int>(text.size()) - 10);
    }
}

TEST_F(KTrueTextTest, WideScriptTextWrapsBetweenAnyTwoCharacters)
{
    const char *texts[] = {"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD"};
    KTrueText::setCharacterSet(1, texts, kTextEncodingUtf8);
    KTrueText font(kDejaVu);
    font.setPixelSize(16);
    const std::string text = std::string("ab ") + texts[0] + texts[0];
    // Four characters fill the box, so twelve need three lines, and "ab " in front pushes the text
    // onto a fourth.
    const int box = static_cast<int>(4 * font.getCharWidth(0x4E00));
    const int lines = font.measureMultiline(text.c_str(), 0, box, 0, 0) / font.getLineHeight();
    EXPECT_GE(lines, 4) << "twelve wide characters, at most four to a line";
    EXPECT_LE(font.getMultilineWidth(text.c_str(), 0, box, 0, 0), box);
}

TEST_F(KTrueTextTest, DrawsInsideTheTextBoxAndClipsToTheClipBox)
{
    testsupport::HeadlessWindow window(200, 60);
    ASSERT_TRUE(window.isOpen());
    KTrueText font(kDejaVu);
    font.setPixelSize(20);
    ASSERT_NE(font.getPagePicture(0), nullptr);
    EXPECT_FLOAT_EQ(font.getPagePicture(0)->getWidth(), static_cast<float>(font.getPageSize()));

    // Finds the bounds of pixels with red of 64 or more, low enough to count dim glyph edges. The
    // start values leave maxX at -1 on a black window, which gives false.
    auto litBox = [&window](int &minX, int &minY, int &maxX, int &maxY) {
        const std::vector<uint32_t> pixels = window.readPixels();
        minX = minY = 1 << 20;
        maxX = maxY = -1;
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                if (((pixels[static_cast<size_t>(y * window.width() + x)] >> 16) & 0xFF) < 64)
                    continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        return maxX >= 0;
    };

    window.clear(0, 0, 0);
    font.drawStringLeft("Hello", 10, 5);
    int minX, minY, maxX, maxY;
    ASSERT_TRUE(litBox(minX, minY, maxX, maxY));
    EXPECT_GE(minX, 10);
    EXPECT_LE(maxX, 10 + static_cast<int>(font.getStringWidth("Hello")));
    EXPECT_GE(minY, 5);
    EXPECT_LT(maxY, 5 + font.getLineHeight());

    window.clear(0, 0, 0);
    // The offsets -10 and -5 put the text at (10, 5), where it was drawn before, so the box shows
    // only a part of it.
    font.drawStringClipped("Hello", 20, 10, 40, 18, -10, -5);
    ASSERT_TRUE(litBox(minX, minY, maxX, maxY));
    EXPECT_GE(minX, 20);
    EXPECT_LT(maxX, 40);
    EXPECT_GE(minY, 10);
    EXPECT_LT(maxY, 18);

    window.clear(0, 0, 0);
    font.setColor(1, 1, 1, 0);
    font.drawStringLeft("Hello", 10, 5);
    EXPECT_FALSE(litBox(minX, minY, maxX, maxY)) << "a transparent colour draws nothing";
}

} // namespace
