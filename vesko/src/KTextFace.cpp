#include "KTextFace.h"

#include <algorithm>
#include <array>
#include <cassert>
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

namespace {

// Rounds halves away from the truncated value, as every layout position does.
float roundHalfUp(float value)
{
    float whole = std::trunc(value);
    if (value - whole >= 0.5f)
        whole += 1.0f;
    return whole;
}

bool isBlank(int32_t codePoint) { return codePoint == ' ' || codePoint == '\t'; }

// Scripts written without spaces: lines may break between any two of their characters.
bool isUnspacedScript(int32_t codePoint) { return codePoint >= 0x1000 && codePoint <= 0xFFFF && codePoint != 0xFEFF; }

// Reads a text paragraph by paragraph (up to each line feed), into a buffer of its own so that layout
// neither allocates nor shares state between calls. Control characters and byte-order marks are
// dropped; code points past kMaxParagraphCodePoints are dropped too but still counted.
class ParagraphReader {
public:
    ParagraphReader(int encoding, const char *text) : m_encoding(encoding), m_text(text) {}

    // False once the text has ended; the text's last paragraph, even an empty one, is still read.
    bool next()
    {
        if (m_ended)
            return false;
        m_start = m_textPosition;
        m_count = 0;
        for (;;) {
            const int codePoint = KTextFace::nextCodePoint(m_encoding, m_text, m_sourcePosition, true);
            ++m_textPosition;
            if (codePoint == 0) {
                m_ended = true;
                break;
            }
            if (codePoint == '\n')
                break;
            if ((codePoint >= 1 && codePoint <= 31) || codePoint == 0xFEFF)
                continue;
            if (m_count < KTextFace::kMaxParagraphCodePoints)
                m_codePoints[static_cast<size_t>(m_count++)] = codePoint;
        }
        m_codePoints[static_cast<size_t>(m_count)] = 0;
        return true;
    }

    // The paragraph's code points, terminated by 0; lines are cut out of it in place.
    int32_t *codePoints() { return m_codePoints.data(); }
    int count() const { return m_count; }
    // Text position of the paragraph's first code point: every code point read counts, line feeds,
    // dropped characters and terminator included.
    long start() const { return m_start; }

private:
    int m_encoding;
    const char *m_text;
    long m_sourcePosition = 0;
    long m_textPosition = 0;
    long m_start = 0;
    bool m_ended = false;
    int m_count = 0;
    std::array<int32_t, KTextFace::kMaxParagraphCodePoints + 1> m_codePoints;
};

// A line of a paragraph, as positions among the paragraph's code points.
struct LineSpan {
    int start = 0; // first code point
    int end = 0; // where the line was broken
    int visibleEnd = 0; // one past the last code point shown (trailing blanks trimmed)
    int nextStart = 0; // first code point of the next line (leading blanks skipped)
};

// Breaks a paragraph into lines no wider than the box: at blanks, or between any two characters
// once break-anywhere is on. A word wider than the box stays whole on a line of its own.
class LineBreaker {
public:
    LineBreaker(KTextFace &face, const int32_t *codePoints, int count, float width, float spacing, int alignment)
        : m_face(face), m_codePoints(codePoints), m_count(count), m_width(width), m_spacing(spacing),
          m_breakAnywhere(alignment == kTextAlignJustifiedAllChars ||
                          alignment == kTextAlignJustifiedAllCharsUntrimmed),
          m_trims(alignment != kTextAlignJustifiedAllCharsUntrimmed)
    {
    }

    // The next line; false once the paragraph is used up. An empty paragraph is one empty line.
    bool next(LineSpan &line)
    {
        if (m_started && m_start >= m_count)
            return false;
        m_started = true;
        line.start = m_start;
        line.end = fit(m_start);
        line.visibleEnd = line.end;
        line.nextStart = line.end;
        if (m_trims) {
            while (line.visibleEnd > line.start && isBlank(m_codePoints[line.visibleEnd - 1]))
                --line.visibleEnd;
            while (line.nextStart < m_count && isBlank(m_codePoints[line.nextStart]))
                ++line.nextStart;
        }
        if (line.nextStart <= line.start && line.start < m_count) {
            // A single character wider than the box (or an untrimmed blank) still takes a line of its own,
            // so that layout always moves on.
            line.end = line.start + 1;
            line.visibleEnd = line.end;
            line.nextStart = line.end;
        }
        m_start = line.nextStart;
        return true;
    }

    // Whether the lines so far may break between any two characters: from the start for the
    // per-character justifications, else from the first character of a script written without spaces.
    bool breaksAnywhere() const { return m_breakAnywhere; }

private:
    // Where the line from start ends: the last break candidate before the box overflows, or the
    // paragraph's end when the rest fits.
    int fit(int start)
    {
        float running = -m_face.getCharKerning(m_codePoints[start]);
        int candidate = -1;
        for (int i = start; i < m_count; ++i) {
            const int32_t codePoint = m_codePoints[i];
            if (isBlank(codePoint) || m_breakAnywhere)
                candidate = i;
            if (isUnspacedScript(codePoint))
                m_breakAnywhere = true;
            running += m_face.getCharWidth(codePoint, m_spacing);
            if (running <= m_width)
                continue;
            if (candidate >= 0)
                return candidate;
            // A first word wider than the box stays whole on its line; the rest still wraps.
            int end = i + 1;
            while (end < m_count && !isBlank(m_codePoints[end]))
                ++end;
            return end;
        }
        return m_count;
    }

    KTextFace &m_face;
    const int32_t *m_codePoints;
    int m_count;
    float m_width;
    float m_spacing;
    bool m_breakAnywhere;
    bool m_trims;
    bool m_started = false;
    int m_start = 0;
};

// Ends the paragraph at a line's end while the line is measured or drawn, then puts the code point back.
class LineTerminator {
public:
    LineTerminator(int32_t *codePoints, int end) : m_slot(codePoints[end]), m_saved(m_slot) { m_slot = 0; }
    ~LineTerminator() { m_slot = m_saved; }
    LineTerminator(const LineTerminator &) = delete;
    LineTerminator &operator=(const LineTerminator &) = delete;

private:
    int32_t &m_slot;
    int32_t m_saved;
};

} // namespace

// One pass of the layout engine over a request: breaks every paragraph into lines, aligns or
// justifies each line and hands it to the handler of the request's mode.
class KTextFace::MultilineLayout {
public:
    MultilineLayout(KTextFace &face, MultilineRequest &request)
        : m_face(face), m_request(request), m_width(request.x2 - request.x1), m_lineTop(request.y),
          m_boxLeft(std::trunc(request.x1)), m_boxTop(std::trunc(request.y))
    {
    }

    // The widest line width (widest-line mode) or the final line top minus the line spacing.
    float run()
    {
        lay();
        m_face.setSpaceWidth(0);
        if (m_request.mode == kModeWidestLine)
            return m_widest;
        return m_lineTop - m_request.lineSpacing;
    }

private:
    // A line ready for its mode's handler.
    struct PlacedLine {
        const char *text; // UTF-32, terminated at the line's end
        float left; // the pen's start
        float width; // measured only for right and centred alignment and the widest-line mode
        float spacing; // the request's spacing plus the per-character justification
        long firstPosition; // text position of the line's first code point
        long endPosition; // one past the last text position the caret may take on the line
    };

    void lay()
    {
        ParagraphReader paragraph(m_request.encoding, m_request.text);
        while (paragraph.next()) {
            LineBreaker breaker(m_face, paragraph.codePoints(), paragraph.count(), m_width, m_request.spacing,
                                m_request.alignment);
            for (LineSpan span; breaker.next(span);) {
                if (m_request.mode != kModeHeight && place(paragraph, breaker, span))
                    return;
                m_lineTop += m_request.lineHeight + m_request.lineSpacing;
            }
        }
    }

    // Justifies and aligns one line and hands it to the mode; true when the layout is done.
    bool place(ParagraphReader &paragraph, const LineBreaker &breaker, const LineSpan &span)
    {
        int32_t *codePoints = paragraph.codePoints();
        const int count = paragraph.count();
        const LineTerminator terminator(codePoints, span.visibleEnd);
        const char *text = reinterpret_cast<const char *>(codePoints + span.start);

        float perCharExtra = 0;
        float perSpaceExtra = 0;
        // A paragraph's last line is never justified.
        if (justifies() && span.end <= count - 2) {
            const float slack = m_width - m_face.getStringWidth(text, m_request.spacing, 1, kTextEncodingUtf32);
            const int length = span.visibleEnd - span.start;
            if (breaker.breaksAnywhere()) {
                if (length >= 2)
                    perCharExtra = slack / static_cast<float>(length - 1);
            } else {
                const int spaces = static_cast<int>(
                    std::count(codePoints + span.start, codePoints + span.visibleEnd, static_cast<int32_t>(' ')));
                if (spaces > 0)
                    perSpaceExtra = slack / static_cast<float>(spaces);
            }
        }
        m_face.setSpaceWidth(perSpaceExtra);

        PlacedLine line;
        line.text = text;
        line.spacing = m_request.spacing + perCharExtra;
        line.firstPosition = paragraph.start() + span.start;
        line.endPosition = paragraph.start() + span.end + (span.nextStart >= count ? 1 : 0);
        const int alignment = m_request.alignment;
        const bool measured =
            alignment == kTextAlignRight || alignment == kTextAlignCentered || m_request.mode == kModeWidestLine;
        line.width = measured ? m_face.getStringWidth(text, line.spacing, 1, kTextEncodingUtf32) : 0;
        if (alignment == kTextAlignRight)
            line.left = roundHalfUp(m_request.x2 - line.width);
        else if (alignment == kTextAlignCentered)
            line.left = roundHalfUp((m_width - line.width) / 2 + m_request.x1);
        else
            line.left = roundHalfUp(m_request.x1);

        switch (m_request.mode) {
        case kModeDraw:
            return draw(line);
        case kModeDrawWithCallback:
            return drawWithCallback(line);
        case kModeCaretBox:
            return locateCaret(line);
        case kModeHitTest:
            return hitTest(line);
        case kModeWidestLine:
            return recordWidth(line);
        default:
            return false;
        }
    }

    bool justifies() const
    {
        return m_request.alignment == kTextAlignJustified || m_request.alignment == kTextAlignJustifiedAllChars ||
               m_request.alignment == kTextAlignJustifiedAllCharsUntrimmed;
    }

    // The caret index relative to the line, or -1 when the caret is not on it.
    long caretOnLine(const PlacedLine &line) const
    {
        if (m_request.index >= line.firstPosition && m_request.index < line.endPosition)
            return m_request.index - line.firstPosition;
        return -1;
    }

    // The pen offset that the single-line operations add to the box's left edge.
    float penOffset(const PlacedLine &line) const { return line.left + m_request.xOffset - m_boxLeft; }

    bool draw(const PlacedLine &line)
    {
        m_face.drawStringLeft(line.text, static_cast<int>(line.left), static_cast<int>(std::trunc(m_lineTop)),
                              line.spacing, kTextEncodingUtf32);
        return false;
    }

    bool drawWithCallback(const PlacedLine &line)
    {
        const MultilineRequest &r = m_request;
        const float top = std::trunc(m_lineTop) + r.yOffset;
        if (r.y <= top + std::trunc(r.lineHeight) && r.y2 > top) {
            m_face.drawStringClipped(line.text, static_cast<int>(r.x1), static_cast<int>(r.y), static_cast<int>(r.x2),
                                     static_cast<int>(r.y2), static_cast<int>(penOffset(line)),
                                     static_cast<int>(top - m_boxTop), line.spacing, caretOnLine(line), r.callback,
                                     r.callbackValue, kTextEncodingUtf32);
        }
        return false;
    }

    // The caret box is absolute in x and relative to the box top in y. No later line can hold the
    // caret, so the layout ends on the caret's line.
    bool locateCaret(const PlacedLine &line)
    {
        const long caret = caretOnLine(line);
        if (caret < 0)
            return false;
        MultilineRequest &r = m_request;
        float left = 0, right = 0;
        if (m_face.getCharXPositionF(line.text, std::floor(r.x1), 0, penOffset(line), line.spacing, caret, &left,
                                     &right, kTextEncodingUtf32)) {
            r.caretLeft = left;
            r.caretRight = right;
            r.caretTop = std::trunc(m_lineTop) + r.yOffset - m_boxTop;
            r.caretBottom = r.caretTop + r.lineHeight;
            r.caretFound = true;
        }
        return true;
    }

    // The query y is relative to the box top, the query x absolute; the line's band includes the line spacing.
    bool hitTest(const PlacedLine &line)
    {
        MultilineRequest &r = m_request;
        const float bandTop = r.yOffset + std::trunc(m_lineTop) - m_boxTop;
        if (r.queryY < bandTop || r.queryY >= bandTop + r.lineHeight + r.lineSpacing)
            return false;
        const long index = m_face.getCharIndexAtXF(line.text, std::floor(r.x1), 0, penOffset(line), line.spacing,
                                                   r.queryX, true, kTextEncodingUtf32);
        r.hitIndex = index == -1 ? -1 : index + line.firstPosition;
        return true;
    }

    bool recordWidth(const PlacedLine &line)
    {
        m_widest = std::max(m_widest, line.width);
        return false;
    }

    KTextFace &m_face;
    MultilineRequest &m_request;
    const float m_width;
    float m_lineTop;
    const float m_boxLeft;
    const float m_boxTop;
    float m_widest = 0;
};

float KTextFace::layoutMultiline(KTextFace *face, MultilineRequest &request)
{
    assert(face);
    if (!face)
        return 0;
    return MultilineLayout(*face, request).run();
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
