/*
 * Measures and draws text with a bitmap font made of one picture page and a table of character
 * records. Each measuring, drawing or position call builds a short-lived glyph walk over the
 * table, gives it the encoding and spacing, and lets it step through the string. The character
 * table must be set before glyphs can be found, and it is the source of the line height as well.
 * Colour and alpha mode are pushed to the pages when they are set, while the overall alpha is
 * handed over with each draw.
 */
#include "KText.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KTextGlyphWalk.h"

#include <algorithm>

// The walk's view of the caller's table: page 0 for every glyph, y offsets only when enabled.
class KText::Glyphs {
public:
    explicit Glyphs(const KText &font) : m_font(font) {}

    // Leaves glyph untouched when the character is not in the table, so callers must check the
    // result.
    bool find(int codePoint, KTextGlyphBox &glyph) const
    {
        const long index = m_font.m_lookup.find(codePoint);
        if (index < 0)
            return false;
        // The index fits m_table because setCharacterTable always replaces the lookup and the
        // table together.
        const KTextCharRecord &record = m_font.m_table[index];
        glyph.x1 = record.x1;
        glyph.y1 = record.y1;
        glyph.x2 = record.x2;
        glyph.y2 = record.y2;
        glyph.advance = record.advance;
        glyph.xOffset = 0;
        glyph.yOffset = m_font.m_yOffsetsEnabled ? static_cast<float>(record.yOffset) : 0.0f;
        glyph.page = 0;
        return true;
    }

private:
    // A reference, so this view must not outlive the font; each call builds its own and drops it
    // on return.
    const KText &m_font;
};

KText::KText(const char *picturePath, const KTextCharRecord *table)
{
    setCharacterTable(table);
    KGraphic *page = KEngine::createKGraphic();
    // Without a page the font still measures text, since widths come from the table alone.
    if (page) {
        page->setTextureQuality(true);
        if (picturePath)
            page->loadPicture(picturePath);
        page->setBlitColor(1, 1, 1, 1);
        page->setAlphaMode(1);
        m_pages[0] = page;
        // Marks the page for deletion in the destructor, which leaves pages without this mark to
        // whoever owns them.
        m_pageOwned[0] = true;
    }
}

KText::~KText()
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pageOwned[i])
            delete m_pages[i];
    }
}

void KText::setCharacterTable(const KTextCharRecord *table)
{
    // Cleared even for a null table, so no index into the former table can still be found.
    m_lookup.clear();
    m_lineHeight = 0;
    // Only the pointer is kept: the caller's table must stay alive and unchanged as long as this
    // font uses it.
    m_table = table;
    if (!table)
        return;

    long count = 0;
    // The table has to end with a record whose code point is 0; that record is not counted.
    while (table[count].codePoint != 0)
        ++count;
    // The tallest record sets the line height: heights 12, 18 and 15 give 18, and an empty table
    // gives 0.
    for (long i = 0; i < count; ++i)
        m_lineHeight = std::max(m_lineHeight, static_cast<int>(table[i].height));
    m_lookup.build(count, [table](long i) { return table[i].codePoint; });
}

long KText::findCharRecord(int codePoint) const { return m_lookup.find(codePoint); }

KGraphic *KText::getPagePicture(int page)
{
    // Inside the range the result can still be null, for a page that was never set.
    if (page < 0 || page >= kMaxPages)
        return nullptr;
    return m_pages[page];
}

void KText::setYOffsetsEnabled(bool enabled) { m_yOffsetsEnabled = enabled; }

// A table is enough; the picture page plays no part in the answer.
bool KText::canLayout() { return m_table != nullptr; }

int KText::resolveEncoding(int encoding) const
{
    // An unknown encoding, such as -1, falls back to single bytes instead of failing.
    if (encoding < 0 || encoding > kTextEncodingUtf32)
        return kTextEncodingBytes;
    return encoding;
}

// Built anew for each draw, so a changed m_alpha takes effect on the next one without touching the
// pages.
KTextGlyphPages KText::pages() const { return {m_pages.data(), kMaxPages, m_alpha}; }

int KText::getDefaultEncoding() { return kTextEncodingBytes; }

int KText::getLineHeight() { return m_lineHeight; }

float KText::getStringWidth(const char *text, float spacing, float zoom, int encoding)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, 0);
    long glyphs = 0;
    float width = walk.width(text, -1, &glyphs);
    // The spacing only goes between characters.
    if (glyphs > 0)
        width -= spacing;
    return width * zoom;
}

float KText::getNCharWidth(const char *text, long n, float spacing, float zoom)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), kTextEncodingBytes, spacing, 0);
    // A negative n is raised to 0, because -1 is what getStringWidth passes to measure the whole
    // text. The spacing after the last character stays in, unlike there.
    return walk.width(text, std::max(n, 0L)) * zoom;
}

float KText::getCharWidth(int codePoint, float spacing)
{
    if (codePoint == 0)
        return 0;
    const long index = m_lookup.find(codePoint);
    // A known character includes its spacing; an unknown one counts as 0, without any.
    return index >= 0 ? m_table[index].advance + spacing : 0;
}

float KText::getCharKerning(int) { return 0; }

void KText::setColor(float r, float g, float b, float a)
{
    // Kept here as well as on the pages, so the colour is recorded even when the font has no page.
    m_red = r;
    m_green = g;
    m_blue = b;
    m_colorAlpha = a;
    for (KGraphic *page : m_pages) {
        // Page slots can be empty.
        if (page)
            page->setBlitColor(r, g, b, a);
    }
}

void KText::setBlitColor(float r, float g, float b, float a) { setColor(r, g, b, a); }

// Separate from the colour's own alpha, which setColor stores in m_colorAlpha.
void KText::setAlpha(float alpha) { m_alpha = alpha; }

void KText::setAlphaMode(int mode)
{
    m_alphaMode = mode;
    for (KGraphic *page : m_pages) {
        if (page)
            page->setAlphaMode(mode);
    }
}

void KText::drawStringLeft(const char *text, int x, int y, float spacing, int encoding)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, m_spaceWidth);
    // Zoom is fixed at 1 here; drawStringLeftF takes it from the caller.
    walk.drawLeft(pages(), text, static_cast<float>(x), static_cast<float>(y), 1, true);
}

void KText::drawStringLeftF(const char *text, float x, float y, float spacing, float zoom, int encoding)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, m_spaceWidth);
    walk.drawLeft(pages(), text, x, y, zoom, false);
}

void KText::drawStringRight(const char *text, int x, int y, float spacing)
{
    // Right-aligned text is always read as single bytes and gets no extra space width.
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), kTextEncodingBytes, spacing, 0);
    walk.drawRight(pages(), text, static_cast<float>(x), static_cast<float>(y), true);
}

void KText::drawStringRightF(const char *text, float x, float y, float spacing)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), kTextEncodingBytes, spacing, 0);
    walk.drawRight(pages(), text, x, y, false);
}

void KText::drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                        float spacing, long caretIndex, KTextCaretCallback callback, void *callbackValue,
                        int encoding, bool roundPen)
{
    // Both public clipped draws end here and differ only in roundPen: true for whole-number
    // coordinates, false for fractional ones.
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, m_spaceWidth);
    walk.drawClipped(pages(), this, text, x1, y1, x2, y2, xOffset, yOffset, static_cast<float>(m_lineHeight),
                     caretIndex, callback, callbackValue, roundPen);
}

void KText::drawStringClipped(const char *text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                              float spacing, long caretIndex, KTextCaretCallback callback, void *callbackValue,
                              int encoding)
{
    drawClipped(text, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2), static_cast<float>(xOffset), static_cast<float>(yOffset), spacing,
                caretIndex, callback, callbackValue, encoding, true);
}

void KText::drawStringClippedF(const char *text, float x1, float y1, float x2, float y2, float xOffset,
                               float yOffset, float spacing, long caretIndex, KTextCaretCallback callback,
                               void *callbackValue, int encoding)
{
    drawClipped(text, x1, y1, x2, y2, xOffset, yOffset, spacing, caretIndex, callback, callbackValue, encoding,
                false);
}

bool KText::charXPosition(const char *text, float x, float xOffset, float spacing, long index, float *left,
                          float *right, int encoding, bool roundLeft)
{
    // Both start at x, so the caller gets x back, without xOffset, wherever the walk sets nothing.
    float foundLeft = x;
    float foundRight = x;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, m_spaceWidth);
    const bool found = walk.charXPosition(text, x + xOffset, index, roundLeft, foundLeft, foundRight);
    // Either pointer may be null when the caller wants only one edge. The edges are written even
    // when the character was not found, so the return value must be checked.
    if (left)
        *left = foundLeft;
    if (right)
        *right = foundRight;
    return found;
}

long KText::getCharIndexAtXF(const char *text, float x, float, float xOffset, float spacing, float queryX,
                             bool clamp, int encoding)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, m_spaceWidth);
    // The text starts at x plus xOffset: x 100 with offset -20 starts it at 80, and queryX is
    // compared on that same scale. The unnamed parameter has no effect.
    return walk.charIndexAt(text, x + xOffset, queryX, clamp, false);
}

bool KText::hasChar(int codePoint) { return m_lookup.find(codePoint) >= 0; }
float KText::getLineSpacing() { return m_lineSpacing; }

void KText::setLineSpacing(float spacing) { m_lineSpacing = spacing; }

// Reaches left-aligned and clipped drawing and the position lookups; the width methods and
// right-aligned drawing pass 0 instead.
void KText::setSpaceWidth(float extra) { m_spaceWidth = extra; }
