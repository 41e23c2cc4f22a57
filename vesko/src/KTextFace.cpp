#include "KTextFace.h"

#include <cmath>
#include <cstdio>
#include <cstring>

KTextFace::~KTextFace() = default;

namespace {

uint16_t readUnit16(const char *text, long position, bool swapped)
{
    uint16_t unit;
    std::memcpy(&unit, text + position * 2, sizeof unit);
    if (swapped)
        unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
    return unit;
}

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

int decodeUtf8(const unsigned char *bytes, long &position)
{
    const unsigned lead = bytes[position];
    int length;
    int value;
    if (lead < 0x80) {
        position += 1;
        return static_cast<int>(lead);
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = static_cast<int>(lead & 0x1F);
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = static_cast<int>(lead & 0x0F);
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = static_cast<int>(lead & 0x07);
    } else {
        position += 1;
        return static_cast<int>(lead);
    }
    for (int i = 1; i < length; ++i) {
        const unsigned next = bytes[position + i];
        if (next == 0) {
            // A sequence cut short by the terminator ends the text; stay on the terminator.
            position += i;
            return 0;
        }
        value = (value << 6) | static_cast<int>(next & 0x3F);
    }
    position += length;
    return value;
}

// Rounds halves away from the truncated value, as every layout position does.
float roundHalfUp(float value)
{
    float whole = std::trunc(value);
    if (value - whole >= 0.5f)
        whole += 1.0f;
    return whole;
}

bool isBlank(int32_t codePoint) { return codePoint == ' ' || codePoint == '\t'; }

bool breaksAnywhere(int32_t codePoint) { return codePoint >= 0x1000 && codePoint <= 0xFFFF && codePoint != 0xFEFF; }

} // namespace

int KTextFace::nextCodePoint(int encoding, const char *text, long &position, bool forward)
{
    if (!text)
        return 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    if (!forward && position <= 0)
        return 0;

    switch (encoding) {
    case kTextEncodingBytes:
        if (forward)
            return bytes[position++];
        return bytes[--position];

    case kTextEncodingUtf8:
        if (forward)
            return decodeUtf8(bytes, position);
        {
            long lead = position - 1;
            while (lead > 0 && bytes[lead] >= 0x80 && bytes[lead] <= 0xBF)
                --lead;
            long scan = lead;
            const int value = decodeUtf8(bytes, scan);
            position = lead;
            return value;
        }

    case kTextEncodingUtf16:
    case kTextEncodingUtf16Pairs:
    case kTextEncodingUtf16Swapped: {
        const bool swapped = encoding == kTextEncodingUtf16Swapped;
        if (forward) {
            const uint32_t unit = readUnit16(text, position, swapped);
            if (isHighSurrogate(unit)) {
                const uint32_t low = readUnit16(text, position + 1, swapped);
                if (isLowSurrogate(low)) {
                    position += 2;
                    return static_cast<int>((((unit - 0xD800) << 10) | (low - 0xDC00)) + 0x10000);
                }
            }
            position += 1;
            return static_cast<int>(unit);
        }
        const uint32_t unit = readUnit16(text, position - 1, swapped);
        if (encoding != kTextEncodingUtf16 && isLowSurrogate(unit) && position >= 2) {
            const uint32_t high = readUnit16(text, position - 2, swapped);
            if (isHighSurrogate(high)) {
                position -= 2;
                return static_cast<int>((((high - 0xD800) << 10) | (unit - 0xDC00)) + 0x10000);
            }
        }
        position -= 1;
        return static_cast<int>(unit);
    }

    case kTextEncodingUtf32: {
        if (!forward)
            --position;
        uint32_t unit;
        std::memcpy(&unit, text + position * 4, sizeof unit);
        if (forward)
            ++position;
        return static_cast<int>(unit);
    }

    default:
        return 0;
    }
}

float KTextFace::layoutMultiline(KTextFace *face, MultilineRequest &r)
{
    // One process-wide paragraph buffer keeps layout free of allocation; layout is not re-entrant.
    static int32_t s_paragraph[kMaxParagraphCodePoints + 1];

    const float width = r.x2 - r.x1;
    float lineTop = r.y;
    float widest = 0;
    long textPosition = 0;
    long sourcePosition = 0;
    bool moreParagraphs = true;

    while (moreParagraphs) {
        const long paragraphStart = textPosition;
        int count = 0;
        for (;;) {
            const int codePoint = nextCodePoint(r.encoding, r.text, sourcePosition, true);
            ++textPosition;
            if (codePoint == 0) {
                moreParagraphs = false;
                break;
            }
            if (codePoint == '\n')
                break;
            if ((codePoint >= 1 && codePoint <= 31) || codePoint == 0xFEFF)
                continue;
            if (count < kMaxParagraphCodePoints)
                s_paragraph[count++] = codePoint;
        }
        s_paragraph[count] = 0;

        bool breakAnywhere = r.alignment == kTextAlignJustifiedAllChars ||
                             r.alignment == kTextAlignJustifiedAllCharsUntrimmed;
        const bool trims = r.alignment != kTextAlignJustifiedAllCharsUntrimmed;
        int lineStart = 0;
        do {
            float running = -face->getCharKerning(s_paragraph[lineStart]);
            int candidate = -1;
            int lineEnd = count;
            for (int i = lineStart; i < count; ++i) {
                const int32_t codePoint = s_paragraph[i];
                if (isBlank(codePoint) || breakAnywhere)
                    candidate = i;
                if (breaksAnywhere(codePoint))
                    breakAnywhere = true;
                running += face->getCharWidth(codePoint, r.spacing);
                if (running > width) {
                    if (candidate >= 0) {
                        lineEnd = candidate;
                    } else {
                        // A first word wider than the box stays whole on its line; the rest still wraps.
                        lineEnd = i + 1;
                        while (lineEnd < count && !isBlank(s_paragraph[lineEnd]))
                            ++lineEnd;
                    }
                    break;
                }
            }

            int visibleEnd = lineEnd;
            int nextStart = lineEnd;
            if (trims) {
                while (visibleEnd > lineStart && isBlank(s_paragraph[visibleEnd - 1]))
                    --visibleEnd;
                while (nextStart < count && isBlank(s_paragraph[nextStart]))
                    ++nextStart;
            }
            if (nextStart <= lineStart && lineStart < count) {
                // A single character wider than the box (or an untrimmed blank) still takes a line of its own,
                // so that layout always moves on.
                lineEnd = lineStart + 1;
                visibleEnd = lineEnd;
                nextStart = lineEnd;
            }

            const int32_t savedEnd = s_paragraph[visibleEnd];
            s_paragraph[visibleEnd] = 0;
            const char *line = reinterpret_cast<const char *>(&s_paragraph[lineStart]);
            const int lineLength = visibleEnd - lineStart;

            float perCharExtra = 0;
            float perSpaceExtra = 0;
            const bool justified = r.alignment == kTextAlignJustified || r.alignment == kTextAlignJustifiedAllChars ||
                                   r.alignment == kTextAlignJustifiedAllCharsUntrimmed;
            if (justified && lineEnd <= count - 2) {
                const float slack = width - face->getStringWidth(line, r.spacing, 1, kTextEncodingUtf32);
                if (breakAnywhere) {
                    if (lineLength >= 2)
                        perCharExtra = slack / static_cast<float>(lineLength - 1);
                } else {
                    int spaces = 0;
                    for (int i = lineStart; i < visibleEnd; ++i)
                        spaces += s_paragraph[i] == ' ' ? 1 : 0;
                    if (spaces > 0)
                        perSpaceExtra = slack / static_cast<float>(spaces);
                }
            }

            if (r.mode != kModeHeight) {
                face->setSpaceWidth(perSpaceExtra);
                const float lineSpacingExtra = r.spacing + perCharExtra;
                float start;
                if (r.alignment == kTextAlignRight) {
                    const float lineWidth = face->getStringWidth(line, lineSpacingExtra, 1, kTextEncodingUtf32);
                    if (lineWidth > widest)
                        widest = lineWidth;
                    start = roundHalfUp(r.x2 - lineWidth);
                } else if (r.alignment == kTextAlignCentered) {
                    const float lineWidth = face->getStringWidth(line, lineSpacingExtra, 1, kTextEncodingUtf32);
                    if (lineWidth > widest)
                        widest = lineWidth;
                    start = roundHalfUp((width - lineWidth) / 2 + r.x1);
                } else {
                    start = roundHalfUp(r.x1);
                    if (r.mode == kModeWidestLine) {
                        const float lineWidth = face->getStringWidth(line, lineSpacingExtra, 1, kTextEncodingUtf32);
                        if (lineWidth > widest)
                            widest = lineWidth;
                    }
                }

                const float boxLeft = std::trunc(r.x1);
                const float boxTop = std::trunc(r.y);
                if (r.mode == kModeDraw) {
                    face->drawStringLeft(line, static_cast<int>(start), static_cast<int>(std::trunc(lineTop)),
                                         lineSpacingExtra, kTextEncodingUtf32);
                } else if (r.mode == kModeDrawWithCallback || r.mode == kModeCaretBox) {
                    long relativeCaret = -1;
                    const long lineFirst = paragraphStart + lineStart;
                    const long lineLast = paragraphStart + lineEnd + (nextStart >= count ? 1 : 0);
                    if (r.index >= lineFirst && r.index < lineLast)
                        relativeCaret = r.index - lineFirst;
                    if (r.mode == kModeDrawWithCallback) {
                        const float top = std::trunc(lineTop) + r.yOffset;
                        if (r.y <= top + std::trunc(r.lineHeight) && r.y2 > top) {
                            face->drawStringClipped(line, static_cast<int>(r.x1), static_cast<int>(r.y),
                                                    static_cast<int>(r.x2), static_cast<int>(r.y2),
                                                    static_cast<int>(start + r.xOffset - boxLeft),
                                                    static_cast<int>(top - boxTop), lineSpacingExtra, relativeCaret,
                                                    r.callback, r.callbackValue, kTextEncodingUtf32);
                        }
                    } else if (relativeCaret >= 0) {
                        float left = 0, right = 0;
                        if (face->getCharXPositionF(line, std::floor(r.x1), 0, start + r.xOffset - boxLeft,
                                                    lineSpacingExtra, relativeCaret, &left, &right,
                                                    kTextEncodingUtf32)) {
                            r.caretLeft = left;
                            r.caretRight = right;
                            r.caretTop = std::trunc(lineTop) + r.yOffset - boxTop;
                            r.caretBottom = r.caretTop + r.lineHeight;
                            r.caretFound = true;
                        }
                    }
                } else if (r.mode == kModeHitTest) {
                    const float lineQueryTop = r.yOffset + std::trunc(lineTop) - boxTop;
                    if (r.queryY >= lineQueryTop && r.queryY < lineQueryTop + r.lineHeight + r.lineSpacing) {
                        long index = face->getCharIndexAtXF(line, std::floor(r.x1), 0, start + r.xOffset - boxLeft,
                                                            lineSpacingExtra, r.queryX, true, kTextEncodingUtf32);
                        if (index != -1)
                            index += paragraphStart + lineStart;
                        r.hitIndex = index;
                        s_paragraph[visibleEnd] = savedEnd;
                        face->setSpaceWidth(0);
                        return lineTop;
                    }
                }
            }

            s_paragraph[visibleEnd] = savedEnd;
            lineTop += r.lineHeight + r.lineSpacing;
            lineStart = nextStart;
        } while (lineStart < count);
    }

    face->setSpaceWidth(0);
    if (r.mode == kModeWidestLine)
        return widest;
    return lineTop - r.lineSpacing;
}

KTextFace::MultilineRequest KTextFace::newRequest(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                                  int xOffset, int yOffset, float spacing, float lineHeight,
                                                  int mode)
{
    MultilineRequest request;
    request.encoding = getDefaultEncoding();
    request.text = text;
    request.x1 = static_cast<float>(x1);
    request.y = static_cast<float>(y1);
    request.x2 = static_cast<float>(x2);
    request.y2 = static_cast<float>(y2);
    request.alignment = alignment;
    request.xOffset = static_cast<float>(xOffset);
    request.yOffset = static_cast<float>(yOffset);
    request.spacing = spacing;
    request.lineHeight = lineHeight < 0 ? static_cast<float>(getLineHeight()) : lineHeight;
    request.lineSpacing = getLineSpacing();
    request.mode = mode;
    return request;
}

void KTextFace::drawMultiline(const char *text, int x1, int x2, int y, int alignment, float spacing,
                              float lineHeight)
{
    if (!text || !canLayout())
        return;
    MultilineRequest request = newRequest(text, x1, y, x2, 0, alignment, 0, 0, spacing, lineHeight, kModeDraw);
    layoutMultiline(this, request);
}

int KTextFace::getMultilineWidth(const char *text, int x1, int x2, int y, int alignment, float spacing,
                                 float lineHeight)
{
    if (!text || !canLayout())
        return 0;
    MultilineRequest request =
        newRequest(text, x1, y, x2, 0, alignment, 0, 0, spacing, lineHeight, kModeWidestLine);
    return static_cast<int>(layoutMultiline(this, request));
}

int KTextFace::measureMultiline(const char *text, int x1, int x2, int y, int alignment, float spacing,
                                float lineHeight)
{
    if (!text || !canLayout())
        return 0;
    MultilineRequest request = newRequest(text, x1, y, x2, 0, alignment, 0, 0, spacing, lineHeight, kModeHeight);
    return static_cast<int>(std::trunc(layoutMultiline(this, request))) - y;
}

void KTextFace::drawMultilineWithCallback(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                          int xOffset, int yOffset, float spacing, long caretIndex,
                                          KTextCaretCallback callback, void *callbackValue, float lineHeight)
{
    if (!text || !canLayout())
        return;
    MultilineRequest request = newRequest(text, x1, y1, x2, y2, alignment, xOffset, yOffset, spacing, lineHeight,
                                          kModeDrawWithCallback);
    request.index = caretIndex;
    request.callback = callback;
    request.callbackValue = callbackValue;
    layoutMultiline(this, request);
}

bool KTextFace::getMultilineCaretPosition(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                          int xOffset, int yOffset, float spacing, long caretIndex, int *left,
                                          int *top, int *right, int *bottom, float lineHeight)
{
    if (!text || !canLayout())
        return false;
    MultilineRequest request =
        newRequest(text, x1, y1, x2, y2, alignment, xOffset, yOffset, spacing, lineHeight, kModeCaretBox);
    request.index = caretIndex;
    layoutMultiline(this, request);
    if (!request.caretFound)
        return false;
    if (left)
        *left = static_cast<int>(request.caretLeft);
    if (top)
        *top = static_cast<int>(request.caretTop);
    if (right)
        *right = static_cast<int>(request.caretRight);
    if (bottom)
        *bottom = static_cast<int>(request.caretBottom);
    return true;
}

long KTextFace::getMultilineCharIndexAt(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                        int xOffset, int yOffset, float spacing, int queryX, int queryY,
                                        float lineHeight)
{
    if (!text || !canLayout())
        return -1;
    MultilineRequest request =
        newRequest(text, x1, y1, x2, y2, alignment, xOffset, yOffset, spacing, lineHeight, kModeHitTest);
    request.queryX = static_cast<float>(queryX);
    request.queryY = static_cast<float>(queryY);
    layoutMultiline(this, request);
    return request.hitIndex;
}

namespace {

struct NumberText {
    explicit NumberText(long number) { std::snprintf(text, sizeof text, "%ld", number); }
    char text[16];
};

} // namespace

void KTextFace::drawNumberLeft(long number, int x, int y, float spacing)
{
    drawStringLeft(NumberText(number).text, x, y, spacing, -1);
}

void KTextFace::drawNumberRight(long number, int x, int y, float spacing)
{
    drawStringRight(NumberText(number).text, x, y, spacing);
}

void KTextFace::drawNumberCentered(long number, int x1, int x2, int y, float spacing)
{
    drawStringCentered(NumberText(number).text, x1, x2, y, spacing);
}

void KTextFace::drawNumberLeftF(long number, float x, float y, float spacing, float zoom)
{
    drawStringLeftF(NumberText(number).text, x, y, spacing, zoom, -1);
}

void KTextFace::drawNumberRightF(long number, float x, float y, float spacing)
{
    drawStringRightF(NumberText(number).text, x, y, spacing);
}

void KTextFace::drawNumberCenteredF(long number, float x1, float x2, float y, float spacing)
{
    drawStringCenteredF(NumberText(number).text, x1, x2, y, spacing);
}

void KTextFace::drawStringCentered(const char *text, int x1, int x2, int y, float spacing)
{
    const float width = getStringWidth(text, spacing, 1, -1);
    drawStringLeft(text, x1 + (x2 - static_cast<int>(width) - x1) / 2, y, spacing, -1);
}

void KTextFace::drawStringCenteredF(const char *text, float x1, float x2, float y, float spacing)
{
    const float width = getStringWidth(text, spacing, 1, -1);
    drawStringLeftF(text, x1 + (x2 - x1 - width) * 0.5f, y, spacing, 1, -1);
}

bool KTextFace::getCharXPosition(const char *text, int x, int, int xOffset, float spacing, long index, int *left,
                                 int *right, int encoding)
{
    float foundLeft, foundRight;
    const bool found = charXPosition(text, static_cast<float>(x), static_cast<float>(xOffset), spacing, index,
                                     &foundLeft, &foundRight, encoding, true);
    if (left)
        *left = static_cast<int>(foundLeft);
    if (right)
        *right = static_cast<int>(foundRight);
    return found;
}

bool KTextFace::getCharXPositionF(const char *text, float x, float, float xOffset, float spacing, long index,
                                  float *left, float *right, int encoding)
{
    return charXPosition(text, x, xOffset, spacing, index, left, right, encoding, false);
}

long KTextFace::getCharIndexAtX(const char *text, int x, int unusedY, int xOffset, float spacing, int queryX,
                                bool clamp, int encoding)
{
    return getCharIndexAtXF(text, static_cast<float>(x), static_cast<float>(unusedY), static_cast<float>(xOffset),
                            spacing, static_cast<float>(queryX), clamp, encoding);
}
