#include "KText.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kLookupPageSize = 2048;

float roundPosition(float value) { return std::floor(value + 0.5f); }

} // namespace

KText::KText(const char *picturePath, const KTextCharRecord *table)
{
    setCharacterTable(table);
    KGraphic *page = KEngine::createKGraphic();
    if (page) {
        page->setTextureQuality(true);
        if (picturePath)
            page->loadPicture(picturePath);
        page->setBlitColor(1, 1, 1, 1);
        page->setAlphaMode(1);
        m_pages[0] = page;
        m_pageOwned[0] = true;
    }
}

KText::~KText()
{
    for (int i = 0; i < kMaxPages; ++i) {
        if (m_pageOwned[i])
            delete m_pages[i];
    }
    setCharacterTable(nullptr);
}

void KText::setCharacterTable(const KTextCharRecord *table)
{
    for (int i = 0; i < m_keyCount; ++i)
        delete[] m_lookup[i];
    delete[] m_lookup;
    delete[] m_pageKeys;
    m_lookup = nullptr;
    m_pageKeys = nullptr;
    m_keyCount = 0;
    m_lineHeight = 0;
    m_table = table;
    if (!table)
        return;

    long count = 0;
    while (table[count].codePoint != 0)
        ++count;
    if (count == 0)
        return;

    std::vector<int32_t> keys;
    keys.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        keys.push_back(table[i].codePoint >> 11);
        m_lineHeight = std::max(m_lineHeight, static_cast<int>(table[i].height));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    m_keyCount = static_cast<int>(keys.size());
    m_pageKeys = new int32_t[keys.size()];
    m_lookup = new int32_t *[keys.size()];
    for (int i = 0; i < m_keyCount; ++i) {
        m_pageKeys[i] = keys[static_cast<size_t>(i)];
        m_lookup[i] = new int32_t[kLookupPageSize]();
    }
    // Walking backwards lets the first record of a code point listed twice win.
    for (long i = count - 1; i >= 0; --i) {
        const int32_t codePoint = table[i].codePoint;
        const int32_t key = codePoint >> 11;
        for (int k = 0; k < m_keyCount; ++k) {
            if (m_pageKeys[k] == key) {
                m_lookup[k][codePoint & 0x7FF] = static_cast<int32_t>(i + 1);
                break;
            }
        }
    }
}

long KText::findCharRecord(int codePoint) const
{
    const int32_t key = codePoint >> 11;
    for (int k = 0; k < m_keyCount; ++k) {
        if (m_pageKeys[k] == key) {
            const int32_t position = m_lookup[k][codePoint & 0x7FF];
            return position > 0 ? position - 1 : -1;
        }
    }
    return -1;
}

const KTextCharRecord *KText::record(int codePoint) const
{
    const long index = findCharRecord(codePoint);
    return index >= 0 ? &m_table[index] : nullptr;
}

KGraphic *KText::getPagePicture(int page)
{
    if (page < 0 || page >= kMaxPages)
        return nullptr;
    return m_pages[page];
}

void KText::setYOffsetsEnabled(bool enabled) { m_yOffsetsEnabled = enabled; }

bool KText::canLayout() { return m_table != nullptr; }

int KText::resolveEncoding(int encoding) const
{
    if (encoding < 0 || encoding > kTextEncodingUtf32)
        return kTextEncodingBytes;
    return encoding;
}

int KText::getDefaultEncoding() { return kTextEncodingBytes; }

int KText::getLineHeight() { return m_lineHeight; }

float KText::getStringWidth(const char *text, float spacing, float zoom, int encoding)
{
    if (!text)
        return 0;
    encoding = resolveEncoding(encoding);
    float width = 0;
    bool any = false;
    long position = 0;
    for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
        const KTextCharRecord *glyph = record(codePoint);
        if (!glyph)
            continue;
        width += glyph->advance + spacing;
        any = true;
    }
    if (any)
        width -= spacing;
    return width * zoom;
}

float KText::getNCharWidth(const char *text, long n, float spacing, float zoom)
{
    if (!text)
        return 0;
    float width = 0;
    long position = 0;
    for (long i = 0; i < n; ++i) {
        const int codePoint = nextCodePoint(kTextEncodingBytes, text, position);
        if (codePoint == 0)
            break;
        if (const KTextCharRecord *glyph = record(codePoint))
            width += glyph->advance + spacing;
    }
    return width * zoom;
}

float KText::getCharWidth(int codePoint, float spacing)
{
    if (codePoint == 0)
        return 0;
    const KTextCharRecord *glyph = record(codePoint);
    return glyph ? glyph->advance + spacing : 0;
}

float KText::getCharKerning(int) { return 0; }

void KText::setColor(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_colorAlpha = a;
    for (KGraphic *page : m_pages) {
        if (page)
            page->setBlitColor(r, g, b, a);
    }
}

void KText::setBlitColor(float r, float g, float b, float a) { setColor(r, g, b, a); }

void KText::setAlpha(float alpha) { m_alpha = alpha; }

void KText::setAlphaMode(int mode)
{
    m_alphaMode = mode;
    for (KGraphic *page : m_pages) {
        if (page)
            page->setAlphaMode(mode);
    }
}

void KText::blitGlyph(const KTextCharRecord &glyph, float x, float y, float zoom)
{
    KGraphic *page = m_pages[0];
    if (!page)
        return;
    const float width = static_cast<float>(glyph.x2 + 1 - glyph.x1);
    const float height = static_cast<float>(glyph.y2 + 1 - glyph.y1);
    const float yOffset = m_yOffsetsEnabled ? static_cast<float>(glyph.yOffset) : 0.0f;
    // The centre offset moves the zoom pivot onto the glyph's own top-left corner.
    page->blitAlphaRectFxF(glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1, x, y + yOffset * zoom, 0, zoom, m_alpha,
                           false, false, -width / 2, -height / 2);
}

void KText::drawStringLeft(const char *text, int x, int y, float spacing, int encoding)
{
    if (!text)
        return;
    encoding = resolveEncoding(encoding);
    float pen = static_cast<float>(x);
    long position = 0;
    for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
        const KTextCharRecord *glyph = record(codePoint);
        if (!glyph)
            continue;
        blitGlyph(*glyph, roundPosition(pen), static_cast<float>(y), 1);
        pen += glyph->advance + spacing;
        if (codePoint == ' ')
            pen += m_spaceWidth;
    }
}

void KText::drawStringLeftF(const char *text, float x, float y, float spacing, float zoom, int encoding)
{
    if (!text)
        return;
    encoding = resolveEncoding(encoding);
    float pen = x;
    long position = 0;
    for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
        const KTextCharRecord *glyph = record(codePoint);
        if (!glyph)
            continue;
        blitGlyph(*glyph, pen, y, zoom);
        pen += (glyph->advance + spacing) * zoom;
        if (codePoint == ' ')
            pen += m_spaceWidth * zoom;
    }
}

void KText::drawStringRight(const char *text, int x, int y, float spacing)
{
    if (!text)
        return;
    long position = 0;
    while (nextCodePoint(kTextEncodingBytes, text, position) != 0) {
    }
    --position; // back onto the terminator
    float pen = static_cast<float>(x);
    while (position > 0) {
        const int codePoint = nextCodePoint(kTextEncodingBytes, text, position, false);
        const KTextCharRecord *glyph = record(codePoint);
        if (!glyph)
            continue;
        pen -= glyph->advance + spacing;
        blitGlyph(*glyph, std::floor(pen), static_cast<float>(y), 1);
    }
}

void KText::drawStringRightF(const char *text, float x, float y, float spacing)
{
    if (!text)
        return;
    long position = 0;
    while (nextCodePoint(kTextEncodingBytes, text, position) != 0) {
    }
    --position;
    float pen = x;
    while (position > 0) {
        const int codePoint = nextCodePoint(kTextEncodingBytes, text, position, false);
        const KTextCharRecord *glyph = record(codePoint);
        if (!glyph)
            continue;
        pen -= glyph->advance + spacing;
        blitGlyph(*glyph, pen, y, 1);
    }
}

void KText::drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                        float spacing, long caretIndex, KTextCaretCallback callback, void *callbackValue,
                        int encoding, bool roundPen)
{
    if (!text)
        return;
    encoding = resolveEncoding(encoding);
    const float clipRight = std::max(x2, x1);
    const float clipBottom = y2 >= y1 ? y2 : y1;
    const float textTop = y1 + yOffset;
    float pen = x1 + xOffset;
    const KTextCharRecord *spaceGlyph = record(' ');
    bool caretStarted = false;
    float box[4] = {0, 0, 0, 0};
    long position = 0;
    long index = 0;
    for (bool atEnd = false; !atEnd; ++index) {
        int codePoint = nextCodePoint(encoding, text, position);
        const KTextCharRecord *glyph;
        if (codePoint == 0) {
            atEnd = true;
            glyph = spaceGlyph;
        } else {
            glyph = record(codePoint);
        }
        if (!glyph)
            continue;
        const float glyphX = roundPen ? roundPosition(pen) : pen;
        if (glyphX >= clipRight)
            break;

        const float width = static_cast<float>(glyph->x2 + 1 - glyph->x1);
        const float height = static_cast<float>(glyph->y2 + 1 - glyph->y1);
        const float glyphY = textTop + (m_yOffsetsEnabled ? static_cast<float>(glyph->yOffset) : 0.0f);
        const float left = std::max(glyphX, x1);
        const float right = std::min(glyphX + width, clipRight);
        const float top = std::max(glyphY, y1);
        const float bottom = std::min(glyphY + height, clipBottom);

        const bool atCaret = callback && index == caretIndex;
        if (atCaret) {
            box[0] = left;
            box[1] = std::max(y1, textTop);
            box[2] = right;
            box[3] = std::min(clipBottom, textTop + static_cast<float>(m_lineHeight));
            callback(this, callbackValue, 0, box[0], box[1], box[2], box[3]);
            caretStarted = true;
        }
        if (!atEnd && left < right && top < bottom && m_pages[0]) {
            const float sourceLeft = glyph->x1 + (left - glyphX);
            const float sourceTop = glyph->y1 + (top - glyphY);
            m_pages[0]->blitAlphaRectFxF(sourceLeft, sourceTop, sourceLeft + (right - left),
                                         sourceTop + (bottom - top), left, top, 0, 1, m_alpha);
        }
        if (atCaret)
            callback(this, callbackValue, 1, box[0], box[1], box[2], box[3]);

        pen += glyph->advance + spacing;
        if (codePoint == ' ')
            pen += m_spaceWidth;
    }
    if (caretStarted)
        callback(this, callbackValue, 2, box[0], box[1], box[2], box[3]);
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
    float foundLeft = x;
    float foundRight = x;
    bool found = false;
    if (text) {
        encoding = resolveEncoding(encoding);
        float pen = x + xOffset;
        long position = 0;
        for (long i = 0;; ++i) {
            const int codePoint = nextCodePoint(encoding, text, position);
            const KTextCharRecord *glyph = record(codePoint == 0 ? ' ' : codePoint);
            if (i == index) {
                if (glyph) {
                    foundLeft = roundLeft ? roundPosition(pen) : pen;
                    foundRight = std::trunc(glyph->advance + foundLeft);
                    found = true;
                }
                break;
            }
            if (codePoint == 0)
                break;
            if (!glyph)
                continue;
            pen += glyph->advance + spacing;
            if (codePoint == ' ')
                pen += m_spaceWidth;
        }
    }
    if (left)
        *left = foundLeft;
    if (right)
        *right = foundRight;
    return found;
}

long KText::getCharIndexAtXF(const char *text, float x, float, float xOffset, float spacing, float queryX,
                             bool clamp, int encoding)
{
    const float start = x + xOffset;
    if (clamp && queryX < start)
        return 0;
    if (!text)
        return clamp ? 0 : -1;
    encoding = resolveEncoding(encoding);
    float pen = start;
    long position = 0;
    long index = 0;
    for (;; ++index) {
        const int codePoint = nextCodePoint(encoding, text, position);
        const KTextCharRecord *glyph = record(codePoint == 0 ? ' ' : codePoint);
        if (glyph && queryX >= pen && queryX < pen + glyph->advance)
            return index;
        if (codePoint == 0)
            break;
        if (!glyph)
            continue;
        pen += glyph->advance + spacing;
        if (codePoint == ' ')
            pen += m_spaceWidth;
    }
    return clamp ? index : -1;
}

bool KText::hasChar(int codePoint) { return record(codePoint) != nullptr; }

float KText::getLineSpacing() { return m_lineSpacing; }

void KText::setLineSpacing(float spacing) { m_lineSpacing = spacing; }

void KText::setSpaceWidth(float extra) { m_spaceWidth = extra; }
