#pragma once

#include "KGraphic.h"
#include "KTextFace.h"

#include <algorithm>
#include <cmath>

// One glyph as the walk sees it, in the face's raster units: its box in its page picture, drawn from
// (x1, y1) to (x2 + 1, y2 + 1); the pen advance; the offset from the pen to the glyph's top-left corner.
struct KTextGlyphBox {
    float x1, y1, x2, y2;
    float advance;
    float xOffset, yOffset;
    int page;
};

// The pictures a face draws its glyphs from, and the alpha every glyph is drawn with.
struct KTextGlyphPages {
    KGraphic *const *pictures;
    int count;
    float alpha;

    KGraphic *picture(int page) const { return page >= 0 && page < count ? pictures[page] : nullptr; }
};

// The pen walk both faces measure, draw and locate with. It decodes a text and moves a pen over the
// glyphs that Glyphs, a small view of the face copied into the walk, finds with
// `bool find(int codePoint, KTextGlyphBox &glyph) const`; characters without a glyph are skipped and
// move nothing. Every value is in the face's raster units; the spacing follows every glyph, the space
// width every space. A walk lives for one call: it does not follow later changes to the face.
template <typename Glyphs>
class KTextGlyphWalk {
public:
    KTextGlyphWalk(Glyphs glyphs, int encoding, float spacing, float spaceWidth)
        : m_glyphs(glyphs), m_encoding(encoding), m_spacing(spacing), m_spaceWidth(spaceWidth)
    {
    }

    // Sum of advance + spacing over the first maxCharacters characters (all of them when negative).
    // glyphCount, when given, receives how many had a glyph.
    float width(const char *text, long maxCharacters = -1, long *glyphCount = nullptr) const
    {
        if (glyphCount)
            *glyphCount = 0;
        if (!text)
            return 0;
        float width = 0;
        long glyphs = 0;
        long position = 0;
        KTextGlyphBox glyph;
        for (long i = 0; maxCharacters < 0 || i < maxCharacters; ++i) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, text, position);
            if (codePoint == 0)
                break;
            if (!m_glyphs.find(codePoint, glyph))
                continue;
            width += glyph.advance + m_spacing;
            ++glyphs;
        }
        if (glyphCount)
            *glyphCount = glyphs;
        return width;
    }

    // Draws from the pen at x, each glyph scaled by zoom about its own top-left corner.
    void drawLeft(const KTextGlyphPages &pages, const char *text, float x, float y, float zoom, bool roundPen) const
    {
        if (!text)
            return;
        float pen = x;
        long position = 0;
        KTextGlyphBox glyph;
        for (int codePoint; (codePoint = KTextFace::nextCodePoint(m_encoding, text, position)) != 0;) {
            if (!m_glyphs.find(codePoint, glyph))
                continue;
            blit(pages, glyph, roundPen ? roundPosition(pen) : pen, y, zoom);
            pen += (glyph.advance + m_spacing) * zoom;
            if (codePoint == ' ')
                pen += m_spaceWidth * zoom;
        }
    }

    // Draws the text ending at x, walking it backwards; the space width is not applied.
    void drawRight(const KTextGlyphPages &pages, const char *text, float x, float y, bool floorPen) const
    {
        if (!text)
            return;
        long position = 0;
        while (KTextFace::nextCodePoint(m_encoding, text, position) != 0) {
        }
        // Back onto the terminator: one unit in every encoding (a cut-short UTF-8 sequence stops on it too).
        --position;
        float pen = x;
        KTextGlyphBox glyph;
        while (position > 0) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, text, position, false);
            if (codePoint == 0 || !m_glyphs.find(codePoint, glyph))
                continue;
            pen -= glyph.advance + m_spacing;
            blit(pages, glyph, floorPen ? std::floor(pen) : pen, y, 1);
        }
    }

    // Draws from (x1 + xOffset, y1 + yOffset), cut to the clip box; see KTextFace::drawStringClipped.
    // The caret box spans lineHeight from the text top.
    void drawClipped(const KTextGlyphPages &pages, KTextFace *face, const char *text, float x1, float y1, float x2,
                     float y2, float xOffset, float yOffset, float lineHeight, long caretIndex,
                     KTextCaretCallback callback, void *callbackValue, bool roundPen) const
    {
        if (!text)
            return;
        const float clipRight = std::max(x2, x1);
        const float clipBottom = y2 >= y1 ? y2 : y1;
        const float textTop = y1 + yOffset;
        float pen = x1 + xOffset;
        KTextGlyphBox spaceGlyph;
        const bool hasSpace = m_glyphs.find(' ', spaceGlyph);
        bool caretStarted = false;
        float box[4] = {0, 0, 0, 0};
        long position = 0;
        long index = 0;
        KTextGlyphBox glyph;
        // The end of the text is one more position, measured with the space.
        for (bool atEnd = false; !atEnd; ++index) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, text, position);
            if (codePoint == 0) {
                atEnd = true;
                if (!hasSpace)
                    continue;
                glyph = spaceGlyph;
            } else if (!m_glyphs.find(codePoint, glyph)) {
                continue;
            }
            const float penX = roundPen ? roundPosition(pen) : pen;
            if (penX >= clipRight)
                break;

            const float glyphX = penX + glyph.xOffset;
            const float glyphY = textTop + glyph.yOffset;
            const float left = std::max(glyphX, x1);
            const float right = std::min(glyphX + glyphWidth(glyph), clipRight);
            const float top = std::max(glyphY, y1);
            const float bottom = std::min(glyphY + glyphHeight(glyph), clipBottom);

            const bool atCaret = callback && index == caretIndex;
            if (atCaret) {
                box[0] = left;
                box[1] = std::max(y1, textTop);
                box[2] = right;
                box[3] = std::min(clipBottom, textTop + lineHeight);
                callback(face, callbackValue, 0, box[0], box[1], box[2], box[3]);
                caretStarted = true;
            }
            KGraphic *picture = pages.picture(glyph.page);
            if (!atEnd && left < right && top < bottom && picture) {
                const float sourceLeft = glyph.x1 + (left - glyphX);
                const float sourceTop = glyph.y1 + (top - glyphY);
                picture->blitAlphaRectFxF(sourceLeft, sourceTop, sourceLeft + (right - left),
                                          sourceTop + (bottom - top), left, top, 0, 1, pages.alpha);
            }
            if (atCaret)
                callback(face, callbackValue, 1, box[0], box[1], box[2], box[3]);

            pen += glyph.advance + m_spacing;
            if (codePoint == ' ')
                pen += m_spaceWidth;
        }
        if (caretStarted)
            callback(face, callbackValue, 2, box[0], box[1], box[2], box[3]);
    }

    // Pixel range of the character at index, the pen starting at start; index == character count is
    // the end position, measured with the space. False, leaving left and right alone, when out of range.
    bool charXPosition(const char *text, float start, long index, bool roundLeft, float &left, float &right) const
    {
        if (!text)
            return false;
        float pen = start;
        long position = 0;
        KTextGlyphBox glyph;
        for (long i = 0;; ++i) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, text, position);
            const bool found = m_glyphs.find(codePoint == 0 ? ' ' : codePoint, glyph);
            if (i == index) {
                if (!found)
                    return false;
                left = roundLeft ? roundPosition(pen) : pen;
                right = std::trunc(glyph.advance + left);
                return true;
            }
            if (codePoint == 0)
                return false;
            if (!found)
                continue;
            pen += glyph.advance + m_spacing;
            if (codePoint == ' ')
                pen += m_spaceWidth;
        }
    }

    // Position of the character whose range holds query, the pen starting at start. A range is
    // [pen, pen + advance); gapless ranges also take the following spacing and space width (when
    // positive), so that neighbours leave no gap. Past the end, the space's range at the end position
    // gives the character count; otherwise the count when clamping, else -1.
    long charIndexAt(const char *text, float start, float query, bool clamp, bool gapless) const
    {
        if (clamp && query < start)
            return 0;
        if (!text)
            return clamp ? 0 : -1;
        const float gap = gapless ? std::max(m_spacing, 0.0f) : 0.0f;
        const float spaceGap = gapless ? std::max(m_spaceWidth, 0.0f) : 0.0f;
        float pen = start;
        long position = 0;
        long index = 0;
        KTextGlyphBox glyph;
        for (;; ++index) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, text, position);
            const bool found = m_glyphs.find(codePoint == 0 ? ' ' : codePoint, glyph);
            if (found) {
                float reach = glyph.advance + gap;
                if (codePoint == ' ')
                    reach += spaceGap;
                if (query >= pen && query < pen + reach)
                    return index;
            }
            if (codePoint == 0)
                break;
            if (!found)
                continue;
            pen += glyph.advance + m_spacing;
            if (codePoint == ' ')
                pen += m_spaceWidth;
        }
        return clamp ? index : -1;
    }

private:
    // Halves round up, as every integer pen position does.
    static float roundPosition(float value) { return std::floor(value + 0.5f); }
    static float glyphWidth(const KTextGlyphBox &glyph) { return glyph.x2 + 1 - glyph.x1; }
    static float glyphHeight(const KTextGlyphBox &glyph) { return glyph.y2 + 1 - glyph.y1; }

    static void blit(const KTextGlyphPages &pages, const KTextGlyphBox &glyph, float x, float y, float zoom)
    {
        KGraphic *picture = pages.picture(glyph.page);
        if (!picture)
            return;
        // The centre offset moves the zoom pivot onto the glyph's own top-left corner.
        picture->blitAlphaRectFxF(glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1, x + glyph.xOffset * zoom,
                                  y + glyph.yOffset * zoom, 0, zoom, pages.alpha, false, false, -glyphWidth(glyph) / 2,
                                  -glyphHeight(glyph) / 2);
    }

    Glyphs m_glyphs;
    int m_encoding;
    float m_spacing;
    float m_spaceWidth;
};
