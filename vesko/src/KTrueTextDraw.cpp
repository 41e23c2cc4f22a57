/*
 * Measures, draws and locates text by running KTextGlyphWalk over the font's atlas. The public
 * methods call ready() first, because the walk reads the glyph records without building them. They
 * then convert positions and spacing to raster units, build a walk for that one call, and convert
 * measured results back with fromRaster(). The integer drawing calls place glyphs on whole raster
 * pixels, while the F versions keep fractions.
 */
#include "KTrueText.h"

#include "KGraphic.h"
#include "KTextGlyphWalk.h"

#include <algorithm>

// The walk's view of the atlas: unknown characters find the fallback glyph.
class KTrueText::Glyphs {
public:
    // Holds only a reference, so copying it into a walk is cheap, but the walk must not outlive
    // the font.
    explicit Glyphs(const KTrueText &font) : m_font(font) {}

    bool find(int codePoint, KTextGlyphBox &box) const
    {
        const KTrueTextGlyph *glyph = m_font.glyph(codePoint);
        // Happens only for the byte order mark or an empty atlas; the walk then skips the
        // character.
        if (!glyph)
            return false;
        box.x1 = glyph->x1;
        box.y1 = glyph->y1;
        box.x2 = glyph->x2;
        box.y2 = glyph->y2;
        box.advance = glyph->advance;
        box.xOffset = glyph->xOffset;
        box.yOffset = glyph->yOffset;
        box.page = glyph->page;
        return true;
    }

private:
    const KTrueText &m_font;
};

// Passes all page slots, not just those in use: a null slot makes the walk skip the blit.
KTextGlyphPages KTrueText::pages() const { return {m_pages.data(), kMaxPages, m_alpha}; }

float KTrueText::getStringWidth(const char *text, float spacing, float zoom, int encoding)
{
    if (!ready())
        return 0;
    // The last argument is 0 because width() leaves the extra space width out of its sum.
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), toRaster(spacing), 0);
    // At half resolution, two advances of 10 with a spacing of 4 make 2 * (10 + 2) = 24 raster
    // units, returned as 48.
    return fromRaster(walk.width(text) * zoom);
}

float KTrueText::getNCharWidth(const char *text, long n, float spacing, float zoom)
{
    if (!ready())
        return 0;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), getDefaultEncoding(), toRaster(spacing), 0);
    // A negative count would mean the whole text to the walk, so it is raised to 0.
    return fromRaster(walk.width(text, std::max(n, 0L)) * zoom);
}

float KTrueText::getCharWidth(int codePoint, float spacing)
{
    // Code point 0 ends a text and has no width; without this test it would be measured as the
    // fallback glyph.
    if (!ready() || codePoint == 0)
        return 0;
    const KTrueTextGlyph *g = glyph(codePoint);
    return g ? fromRaster(g->advance + toRaster(spacing)) : 0;
}

float KTrueText::getCharKerning(int) { return 0; }

void KTrueText::drawStringLeft(const char *text, int x, int y, float spacing, int encoding)
{
    if (!ready())
        return;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), toRaster(spacing),
                                      toRaster(m_spaceWidth));
    // Only the drawn position is rounded, not the pen, so errors don't add up: advances of 7 with
    // a spacing of 0.5 put glyphs at 0, 8 and 15.
    walk.drawLeft(pages(), text, toRaster(static_cast<float>(x)), toRaster(static_cast<float>(y)), 1, true);
}

void KTrueText::drawStringLeftF(const char *text, float x, float y, float spacing, float zoom, int encoding)
{
    if (!ready())
        return;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), toRaster(spacing),
                                      toRaster(m_spaceWidth));
    // The zoom scales advance, spacing and space width along with the glyph, but not the start
    // position.
    walk.drawLeft(pages(), text, toRaster(x), toRaster(y), zoom, false);
}

void KTrueText::drawStringRight(const char *text, int x, int y, float spacing)
{
    if (!ready())
        return;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), getDefaultEncoding(), toRaster(spacing), 0);
    // Spacing also follows the last character: with x at 100, an advance of 8 and a spacing of 1,
    // its pen lands on 91.
    walk.drawRight(pages(), text, toRaster(static_cast<float>(x)), toRaster(static_cast<float>(y)), true);
}

void KTrueText::drawStringRightF(const char *text, float x, float y, float spacing)
{
    if (!ready())
        return;
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), getDefaultEncoding(), toRaster(spacing), 0);
    walk.drawRight(pages(), text, toRaster(x), toRaster(y), false);
}

// Takes positions and spacing already in raster units and relies on the caller having run ready().
// The unscaled line height matches those units, and the caret callback gets its box in them too.
void KTrueText::drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset,
                            float yOffset, float spacing, long caretIndex, KTextCaretCallback callback,
                            void *callbackValue, int encoding, bool roundPen)
{
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), spacing, toRaster(m_spaceWidth));
    walk.drawClipped(pages(), this, text, x1, y1, x2, y2, xOffset, yOffset, static_cast<float>(getUnscaledHeight()),
                     caretIndex, callback, callbackValue, roundPen);
}

void KTrueText::drawStringClipped(const char *text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                                  float spacing, long caretIndex, KTextCaretCallback callback,
                                  void *callbackValue, int encoding)
{
    if (!ready())
        return;
    drawClipped(text, toRaster(static_cast<float>(x1)), toRaster(static_cast<float>(y1)),
                toRaster(static_cast<float>(x2)), toRaster(static_cast<float>(y2)),
                toRaster(static_cast<float>(xOffset)), toRaster(static_cast<float>(yOffset)), toRaster(spacing),
                caretIndex, callback, callbackValue, encoding, true);
}

void KTrueText::drawStringClippedF(const char *text, float x1, float y1, float x2, float y2, float xOffset,
                                   float yOffset, float spacing, long caretIndex, KTextCaretCallback callback,
                                   void *callbackValue, int encoding)
{
    if (!ready())
        return;
    drawClipped(text, toRaster(x1), toRaster(y1), toRaster(x2), toRaster(y2), toRaster(xOffset), toRaster(yOffset),
                toRaster(spacing), caretIndex, callback, callbackValue, encoding, false);
}

bool KTrueText::charXPosition(const char *text, float x, float xOffset, float spacing, long index, float *left,
                              float *right, int encoding, bool roundLeft)
{
    // On failure both results are x itself, without xOffset.
    float foundLeft = x;
    float foundRight = x;
    bool found = false;
    if (text && ready()) {
        const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), toRaster(spacing),
                                          toRaster(m_spaceWidth));
        float rasterLeft = 0;
        float rasterRight = 0;
        // At double resolution, x 10 and xOffset 2 start the pen at 24; a first character with an
        // advance of 9 spans 24 to 33, reported as 12 and 16.5.
        found = walk.charXPosition(text, toRaster(x + xOffset), index, roundLeft, rasterLeft, rasterRight);
        if (found) {
            foundLeft = fromRaster(rasterLeft);
            foundRight = fromRaster(rasterRight);
        }
    }
    if (left)
        *left = foundLeft;
    if (right)
        *right = foundRight;
    return found;
}

long KTrueText::getCharIndexAtXF(const char *text, float x, float, float xOffset, float spacing, float queryX,
                                 bool clamp, int encoding)
{
    // Without a font the answer is -1 even when clamping.
    if (!ready())
        return -1;
    // The query is in the caller's units like the text position, so both scale alike. Ranges leave no
    // gaps, so a point between two characters still finds one.
    const KTextGlyphWalk<Glyphs> walk(Glyphs(*this), resolveEncoding(encoding), toRaster(spacing),
                                      toRaster(m_spaceWidth));
    // With an advance of 8 and a spacing of 2 from 0, a query at 9 still finds character 0, whose
    // range is [0, 10).
    return walk.charIndexAt(text, toRaster(x + xOffset), toRaster(queryX), clamp, true);
}
