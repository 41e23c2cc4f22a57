#include "KTrueText.h"

#include "KGraphic.h"

#include <algorithm>
#include <cmath>

namespace {

float roundPosition(float value) { return std::floor(value + 0.5f); }

} // namespace

float KTrueText::rasterStringWidth(const char *text, float spacing, int encoding)
{
    if (!text)
        return 0;
    encoding = resolveEncoding(encoding);
    float width = 0;
    long position = 0;
    for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
        if (const KTrueTextGlyph *g = glyph(codePoint))
            width += g->advance + spacing;
    }
    return width;
}

float KTrueText::getStringWidth(const char *text, float spacing, float zoom, int encoding)
{
    if (!ready())
        return 0;
    return fromRaster(rasterStringWidth(text, toRaster(spacing), encoding) * zoom);
}

float KTrueText::getNCharWidth(const char *text, long n, float spacing, float zoom)
{
    if (!ready() || !text)
        return 0;
    const float rasterSpacing = toRaster(spacing);
    float width = 0;
    long position = 0;
    for (long i = 0; i < n; ++i) {
        const int codePoint = nextCodePoint(getDefaultEncoding(), text, position);
        if (codePoint == 0)
            break;
        if (const KTrueTextGlyph *g = glyph(codePoint))
            width += g->advance + rasterSpacing;
    }
    return fromRaster(width * zoom);
}

float KTrueText::getCharWidth(int codePoint, float spacing)
{
    if (!ready() || codePoint == 0)
        return 0;
    const KTrueTextGlyph *g = glyph(codePoint);
    return g ? fromRaster(g->advance + toRaster(spacing)) : 0;
}

float KTrueText::getCharKerning(int) { return 0; }

void KTrueText::blitGlyph(const KTrueTextGlyph &g, float x, float y, float zoom)
{
    if (g.page < 0 || g.page >= kMaxPages)
        return;
    KGraphic *page = m_pages[g.page];
    if (!page)
        return;
    const float width = g.x2 + 1 - g.x1;
    const float height = g.y2 + 1 - g.y1;
    page->blitAlphaRectFxF(g.x1, g.y1, g.x2 + 1, g.y2 + 1, x + g.xOffset * zoom, y + g.yOffset * zoom, 0, zoom,
                           m_alpha, false, false, -width / 2, -height / 2);
}

void KTrueText::drawLeft(const char *text, float x, float y, float spacing, float zoom, int encoding,
                         bool roundPen)
{
    if (!text)
        return;
    encoding = resolveEncoding(encoding);
    const float spaceWidth = toRaster(m_spaceWidth);
    float pen = x;
    long position = 0;
    for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
        const KTrueTextGlyph *g = glyph(codePoint);
        if (!g)
            continue;
        blitGlyph(*g, roundPen ? roundPosition(pen) : pen, y, zoom);
        pen += (g->advance + spacing) * zoom;
        if (codePoint == ' ')
            pen += spaceWidth * zoom;
    }
}

void KTrueText::drawRight(const char *text, float x, float y, float spacing, bool floorPen)
{
    if (!text)
        return;
    const int encoding = getDefaultEncoding();
    long position = 0;
    while (nextCodePoint(encoding, text, position) != 0) {
    }
    // Back onto the terminator: one unit in every encoding (a cut-short UTF-8 sequence stops on it too).
    --position;
    float pen = x;
    while (position > 0) {
        const int codePoint = nextCodePoint(encoding, text, position, false);
        const KTrueTextGlyph *g = codePoint != 0 ? glyph(codePoint) : nullptr;
        if (!g)
            continue;
        pen -= g->advance + spacing;
        blitGlyph(*g, floorPen ? std::floor(pen) : pen, y, 1);
    }
}

void KTrueText::drawStringLeft(const char *text, int x, int y, float spacing, int encoding)
{
    if (!ready())
        return;
    drawLeft(text, toRaster(static_cast<float>(x)), toRaster(static_cast<float>(y)), toRaster(spacing), 1, encoding,
             true);
}

void KTrueText::drawStringLeftF(const char *text, float x, float y, float spacing, float zoom, int encoding)
{
    if (!ready())
        return;
    drawLeft(text, toRaster(x), toRaster(y), toRaster(spacing), zoom, encoding, false);
}

void KTrueText::drawStringRight(const char *text, int x, int y, float spacing)
{
    if (!ready())
        return;
    drawRight(text, toRaster(static_cast<float>(x)), toRaster(static_cast<float>(y)), toRaster(spacing), true);
}

void KTrueText::drawStringRightF(const char *text, float x, float y, float spacing)
{
    if (!ready())
        return;
    drawRight(text, toRaster(x), toRaster(y), toRaster(spacing), false);
}

void KTrueText::drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset,
                            float yOffset, float spacing, long caretIndex, KTextCaretCallback callback,
                            void *callbackValue, int encoding, bool roundPen)
{
    if (!text)
        return;
    encoding = resolveEncoding(encoding);
    const float clipRight = std::max(x2, x1);
    const float clipBottom = y2 >= y1 ? y2 : y1;
    const float textTop = y1 + yOffset;
    const float lineHeight = static_cast<float>(getUnscaledHeight());
    const float spaceWidth = toRaster(m_spaceWidth);
    float pen = x1 + xOffset;
    const KTrueTextGlyph *spaceGlyph = glyph(' ');
    bool caretStarted = false;
    float box[4] = {0, 0, 0, 0};
    long position = 0;
    long index = 0;
    for (bool atEnd = false; !atEnd; ++index) {
        const int codePoint = nextCodePoint(encoding, text, position);
        const KTrueTextGlyph *g;
        if (codePoint == 0) {
            atEnd = true;
            g = spaceGlyph;
        } else {
            g = glyph(codePoint);
        }
        if (!g)
            continue;
        const float penX = roundPen ? roundPosition(pen) : pen;
        if (penX >= clipRight)
            break;

        const float glyphX = penX + g->xOffset;
        const float glyphY = textTop + g->yOffset;
        const float width = g->x2 + 1 - g->x1;
        const float height = g->y2 + 1 - g->y1;
        const float left = std::max(glyphX, x1);
        const float right = std::min(glyphX + width, clipRight);
        const float top = std::max(glyphY, y1);
        const float bottom = std::min(glyphY + height, clipBottom);

        const bool atCaret = callback && index == caretIndex;
        if (atCaret) {
            box[0] = left;
            box[1] = std::max(y1, textTop);
            box[2] = right;
            box[3] = std::min(clipBottom, textTop + lineHeight);
            callback(this, callbackValue, 0, box[0], box[1], box[2], box[3]);
            caretStarted = true;
        }
        if (!atEnd && left < right && top < bottom && g->page >= 0 && g->page < kMaxPages && m_pages[g->page]) {
            const float sourceLeft = g->x1 + (left - glyphX);
            const float sourceTop = g->y1 + (top - glyphY);
            m_pages[g->page]->blitAlphaRectFxF(sourceLeft, sourceTop, sourceLeft + (right - left),
                                               sourceTop + (bottom - top), left, top, 0, 1, m_alpha);
        }
        if (atCaret)
            callback(this, callbackValue, 1, box[0], box[1], box[2], box[3]);

        pen += g->advance + spacing;
        if (codePoint == ' ')
            pen += spaceWidth;
    }
    if (caretStarted)
        callback(this, callbackValue, 2, box[0], box[1], box[2], box[3]);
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
    float foundLeft = x;
    float foundRight = x;
    bool found = false;
    if (text && ready()) {
        encoding = resolveEncoding(encoding);
        const float rasterSpacing = toRaster(spacing);
        const float spaceWidth = toRaster(m_spaceWidth);
        float pen = toRaster(x + xOffset);
        long position = 0;
        for (long i = 0;; ++i) {
            const int codePoint = nextCodePoint(encoding, text, position);
            const KTrueTextGlyph *g = glyph(codePoint == 0 ? ' ' : codePoint);
            if (i == index) {
                if (g) {
                    const float rasterLeft = roundLeft ? roundPosition(pen) : pen;
                    foundLeft = fromRaster(rasterLeft);
                    foundRight = fromRaster(std::trunc(g->advance + rasterLeft));
                    found = true;
                }
                break;
            }
            if (codePoint == 0)
                break;
            if (!g)
                continue;
            pen += g->advance + rasterSpacing;
            if (codePoint == ' ')
                pen += spaceWidth;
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
    if (!ready())
        return -1;
    // The query is in the caller's units like the text position, so both scale alike.
    const float start = toRaster(x + xOffset);
    const float query = toRaster(queryX);
    if (clamp && query < start)
        return 0;
    if (!text)
        return clamp ? 0 : -1;
    encoding = resolveEncoding(encoding);
    const float gap = std::max(toRaster(spacing), 0.0f);
    const float spaceWidth = std::max(toRaster(m_spaceWidth), 0.0f);
    float pen = start;
    long position = 0;
    long index = 0;
    for (;; ++index) {
        const int codePoint = nextCodePoint(encoding, text, position);
        const KTrueTextGlyph *g = glyph(codePoint == 0 ? ' ' : codePoint);
        if (g) {
            float reach = g->advance + gap;
            if (codePoint == ' ')
                reach += spaceWidth;
            if (query >= pen && query < pen + reach)
                return index;
        }
        if (codePoint == 0)
            break;
        if (!g)
            continue;
        pen += g->advance + toRaster(spacing);
        if (codePoint == ' ')
            pen += toRaster(m_spaceWidth);
    }
    return clamp ? index : -1;
}
