/*
 * Puts one interface for drawing and measuring text over two kinds of face, TrueType and bitmap.
 * Each load method unloads first, so at most one face exists at a time, and this object owns it.
 * The other methods go through face() or test the two pointers, so without a face drawing does
 * nothing and measuring returns a fallback. Colour, height and spacing offsets are passed to the
 * face that is present, so they have to be set after loading.
 */
#include "pzui/Font.h"

#include "KGraphic.h"
#include "KText.h"
#include "KTrueText.h"

#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A number that tells the faces apart in the debug log; 0 for none.
std::string faceNumber(const void* face)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(face));
}

void writeLog(const std::string& line) { DebugLog::getInstance()->write(line); }

} // namespace

Font::~Font() { unload(); }

// Null until a font is loaded. The face remains owned by this object, and the pointer is no longer
// valid after unload.
KTextFace* Font::face() const
{
    if (m_trueType)
        return m_trueType;
    return m_bitmap;
}

void Font::loadTrueTypeFont(const std::string& path, float kerning)
{
    unload();

    // The face rasterises exactly the characters that any text of the table can show.
    const std::vector<std::string> texts = StringTable::getInstance()->collectCharacters();
    // These pointers refer to the strings in texts, which must therefore stay unchanged until
    // setCharacterSet has been called.
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    // A static call that is not tied to one face, so it has to be made before the new face loads
    // its file.
    KTrueText::setCharacterSet(static_cast<long>(pointers.size()), pointers.data(),
                               kTextEncodingUtf8);

    m_name = path;
    writeLog("loadTrueTypeFont: " + path);
    writeLog(fileExists(path) ? "1" : "0");
    m_trueType = new KTrueText();
    // The face is kept even if its file does not open; the stored result lets getTextWidth return
    // a fallback in that case.
    m_trueTypeOpened = m_trueType->loadFont(path.c_str());
    writeLog("kTrueFont: " + faceNumber(m_trueType));
    m_kerning = roundToInt(kerning);
}

void Font::loadBitmapFont(const std::string& path, const KTextCharRecord* table, float kerning)
{
    unload();

    m_name = path;
    writeLog("loadBitmapFont: " + path);
    writeLog(fileExists(path) ? "1" : "0");
    m_bitmap = new KText(path.c_str(), table);
    m_kerning = roundToInt(kerning);
    writeLog("kFont: " + faceNumber(m_bitmap));
    // The size is logged only if the face has a first page picture; snprintf keeps each line
    // within the buffer.
    if (KGraphic* page = m_bitmap->getPagePicture(0)) {
        char line[96];
        std::snprintf(line, sizeof line, "Font Width: %f", page->getWidth());
        writeLog(line);
        std::snprintf(line, sizeof line, "Font Height: %f", page->getHeight());
        writeLog(line);
    }
    writeLog("kerning: " + std::to_string(m_kerning));
}

// The loading comes first because the y offsets, height and colour are applied to an existing face
// and would otherwise be lost. The caller owns the returned font.
Font* Font::createTitleFont(const std::string& fontsFolder)
{
    Font* font = new Font();
    font->loadBitmapFont(fontsFolder + "title42.png", Fonts::getTitleCharacterTable(), 3.0f);
    font->setUseYOffsets(true);
    font->setHeight(40);
    font->setColour(0.0, 0.0, 0.0, 1.0);
    return font;
}

// Deleting null does nothing, so this may run on an empty font or twice in a row, as it does when
// Fonts unloads a font and then deletes it. Kerning, line height and clip keep their values.
void Font::unload()
{
    delete m_trueType;
    m_trueType = nullptr;
    m_trueTypeOpened = false;
    delete m_bitmap;
    m_bitmap = nullptr;
    m_name.clear();
}

void Font::drawLeft(const std::string& text, int x, int y)
{
    KTextFace* face = this->face();
    if (!face)
        return;
    if (m_clip) {
        const int width = getTextWidth(text);
        const int height = getLineHeight();
        const bool insideVertically = y >= m_clipTop && y + height <= m_clipBottom;
        const bool overlapsHorizontally = x < m_clipRight && x + width > m_clipLeft;
        if (!insideVertically || !overlapsHorizontally)
            return;
    }
    face->drawStringLeft(text.c_str(), x, y, static_cast<float>(m_kerning));
}

void Font::drawRight(const std::string& text, int x, int y)
{
    KTextFace* face = this->face();
    if (face)
        face->drawStringRight(text.c_str(), x, y, static_cast<float>(m_kerning));
}

void Font::drawRightF(const std::string& text, float x, float y)
{
    KTextFace* face = this->face();
    if (face)
        face->drawStringRightF(text.c_str(), x, y, static_cast<float>(m_kerning));
}

void Font::drawCentred(const std::string& text, int x1, int x2, int y)
{
    KTextFace* face = this->face();
    if (face)
        face->drawStringCentered(text.c_str(), x1, x2, y, static_cast<float>(m_kerning));
}

// Uses the spacing passed in, not m_kerning as the single-line methods do; callers who want the
// font's own value pass getKerning().
void Font::drawMultiline(const std::string& text, int x1, int x2, int y, int alignment,
                         float charSpacing, float lineHeight)
{
    KTextFace* face = this->face();
    if (face)
        face->drawMultiline(text.c_str(), x1, x2, y, mapAlignment(alignment), charSpacing,
                            lineHeight);
}

int Font::getMultilineHeight(const std::string& text, int x1, int x2, int y, int alignment,
                             float charSpacing, float lineHeight)
{
    KTextFace* face = this->face();
    if (!face)
        return 0;
    return face->measureMultiline(text.c_str(), x1, x2, y, mapAlignment(alignment), charSpacing,
                                  lineHeight);
}

// Returns 1, not 0, when there is no face or the TrueType file did not open. Otherwise the
// fraction is cut off, so 57.9 becomes 57.
int Font::getTextWidth(const std::string& text)
{
    KTextFace* face = this->face();
    if (!face || (m_trueType && !m_trueTypeOpened))
        return 1;
    return static_cast<int>(face->getStringWidth(text.c_str(), static_cast<float>(m_kerning), 1.0f));
}

// A TrueType face reports its own height, whereas a bitmap face uses the number last given to
// setHeight.
int Font::getLineHeight()
{
    int height = 1;
    if (m_trueType)
        height = m_trueType->getLineHeight();
    else if (m_bitmap)
        height = m_lineHeight;
    // A face whose file could not be opened measures 0, and callers divide by the line height.
    return std::max(height, 1);
}

void Font::setKerning(float kerning) { m_kerning = roundToInt(kerning); }

void Font::setColour(double r, double g, double b, double a)
{
    KTextFace* face = this->face();
    if (face)
        face->setColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                       static_cast<float>(a));
}

// Changes the size of the characters for a TrueType face, but for a bitmap face only the line
// height that getLineHeight reports. Without a face the value is dropped.
void Font::setHeight(int height)
{
    if (m_trueType)
        m_trueType->setPixelSize(height);
    else if (m_bitmap)
        m_lineHeight = height;
}

void Font::setCharSize(int points)
{
    if (m_trueType)
        m_trueType->setCharSize(points);
}

void Font::addCharSpacing(int codePoint, float delta)
{
    if (m_trueType)
        m_trueType->addCharSpacing(codePoint, delta);
}

void Font::setUseYOffsets(bool enabled)
{
    if (m_bitmap)
        m_bitmap->setYOffsetsEnabled(enabled);
}

// Only stores the rectangle. Among the drawing methods here, drawLeft alone tests it.
void Font::setClip(bool enabled, int left, int top, int right, int bottom)
{
    m_clip = enabled;
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
}

// Values outside the known range become left alignment, so the face is not handed an unknown one.
int Font::mapAlignment(int alignment)
{
    return alignment >= kTextAlignLeft && alignment <= kTextAlignJustifiedAllCharsUntrimmed
               ? alignment
               : kTextAlignLeft;
}
