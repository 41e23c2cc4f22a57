#include "KGraphicSDL.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "KEngine.h"
#include "KGeometrySDL.h"
#include "KWindowSDL.h"

// The stock renderer refuses texture coordinates outside 0..1 outright. Triangles that leave that
// range are cut on the texture's grid lines and each piece is drawn with its coordinates moved back
// into 0..1: by the cell's corner when the picture wraps, or, when it clamps, pinned to the centre
// of the edge texel (what clamping to the edge looks like; a piece with no extent in the texture
// would be sampled wrongly by the software renderer).

namespace {

struct ClipVertex {
    float x, y;
    float r, g, b, a;
    float u, v;
};

// A band of one texture axis and how its coordinates are drawn: moved by shift, or all pinned to
// one value.
struct Span {
    float low;
    float high;
    float shift;
    bool lowOpen;
    bool highOpen;
    bool pinned;
    float pin;
};

// Keeps a triangle of a very large repeat from making an unbounded number of pieces.
const int kMaxPiecesPerTriangle = 4096;
// Coordinates this close to a grid line count as on it, so rounding does not make slivers.
const float kGridTolerance = 1e-4f;
const int kMaxClipVertices = 16;
// The two triangles of every quad the pictures draw: top-left, top-right, bottom-left, bottom-right.
const int kQuadOrder[6] = {0, 1, 2, 1, 3, 2};

std::vector<SDL_Vertex> g_pieceVertices;
std::vector<int> g_pieceIndices;
bool g_loggedTooManyPieces = false;

ClipVertex toClip(const SDL_Vertex& vertex)
{
    return {vertex.position.x, vertex.position.y,
            static_cast<float>(vertex.color.r), static_cast<float>(vertex.color.g),
            static_cast<float>(vertex.color.b), static_cast<float>(vertex.color.a),
            vertex.tex_coord.x, vertex.tex_coord.y};
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t)
{
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t,
            p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
            p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t,
            p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
}

// One pass of polygon clipping: keeps where the coordinate of the axis (0 u, 1 v) is at least
// (keepAbove) or at most the bound.
int clipAgainst(const ClipVertex* in, int count, ClipVertex* out, int axis, float bound, bool keepAbove)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& current = in[i];
        const ClipVertex& next = in[(i + 1) % count];
        const float c = axis ? current.v : current.u;
        const float d = axis ? next.v : next.u;
        const bool currentInside = keepAbove ? c >= bound : c <= bound;
        const bool nextInside = keepAbove ? d >= bound : d <= bound;
        if (currentInside && written < kMaxClipVertices)
            out[written++] = current;
        if (currentInside != nextInside && written < kMaxClipVertices)
            out[written++] = lerp(current, next, (bound - c) / (d - c));
    }
    return written;
}

int clipToSpan(const ClipVertex* in, int count, ClipVertex* out, int axis, const Span& span)
{
    ClipVertex scratch[kMaxClipVertices];
    const ClipVertex* source = in;
    int n = count;
    if (!span.lowOpen) {
        n = clipAgainst(source, n, scratch, axis, span.low, true);
        source = scratch;
    }
    if (!span.highOpen) {
        n = clipAgainst(source, n, out, axis, span.high, false);
        return n;
    }
    for (int i = 0; i < n; ++i)
        out[i] = source[i];
    return n;
}

// The bands a coordinate range [low, high] crosses; -1 when there would be more than maxSpans.
// texels: the texture's size along the axis.
int buildSpans(float low, float high, bool wrap, float texels, std::vector<Span>& spans, int maxSpans)
{
    spans.clear();
    if (wrap) {
        const double first = std::floor(static_cast<double>(low) + kGridTolerance);
        double last = std::ceil(static_cast<double>(high) - kGridTolerance) - 1.0;
        if (last < first)
            last = first;
        if (last - first + 1.0 > maxSpans)
            return -1;
        for (double k = first; k <= last; k += 1.0) {
            const float cell = static_cast<float>(k);
            // The outer bands stay open so coordinates within the tolerance of a line are kept.
            spans.push_back({cell, cell + 1.0f, cell, k == first, k == last, false, 0.0f});
        }
        return static_cast<int>(spans.size());
    }
    float cuts[2];
    int cutCount = 0;
    if (low < -kGridTolerance && high > kGridTolerance)
        cuts[cutCount++] = 0.0f;
    if (low < 1.0f - kGridTolerance && high > 1.0f + kGridTolerance)
        cuts[cutCount++] = 1.0f;
    const float halfTexel = texels > 0.0f ? 0.5f / texels : 0.0f;
    for (int i = 0; i <= cutCount; ++i) {
        Span span{i > 0 ? cuts[i - 1] : 0.0f, i < cutCount ? cuts[i] : 0.0f, 0.0f, i == 0,
                  i == cutCount, false, 0.0f};
        const float from = span.lowOpen ? low : std::fmax(low, span.low);
        const float to = span.highOpen ? high : std::fmin(high, span.high);
        const float middle = (from + to) / 2;
        if (middle < 0.0f) {
            span.pinned = true;
            span.pin = halfTexel;
        } else if (middle > 1.0f) {
            span.pinned = true;
            span.pin = 1.0f - halfTexel;
        }
        spans.push_back(span);
    }
    return static_cast<int>(spans.size());
}

float unitClamp(float value)
{
    return value >= 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

unsigned char roundedByte(float value)
{
    const float rounded = value + 0.5f;
    return rounded >= 255.0f ? 255 : (rounded > 0.0f ? static_cast<unsigned char>(rounded) : 0);
}

void emitPolygon(const ClipVertex* polygon, int count, const Span& spanU, const Span& spanV)
{
    const int base = static_cast<int>(g_pieceVertices.size());
    for (int i = 0; i < count; ++i) {
        const ClipVertex& p = polygon[i];
        SDL_Vertex vertex;
        vertex.position.x = p.x;
        vertex.position.y = p.y;
        vertex.color.r = roundedByte(p.r);
        vertex.color.g = roundedByte(p.g);
        vertex.color.b = roundedByte(p.b);
        vertex.color.a = roundedByte(p.a);
        vertex.tex_coord.x = spanU.pinned ? spanU.pin : unitClamp(p.u - spanU.shift);
        vertex.tex_coord.y = spanV.pinned ? spanV.pin : unitClamp(p.v - spanV.shift);
        g_pieceVertices.push_back(vertex);
    }
    for (int i = 1; i + 1 < count; ++i) {
        g_pieceIndices.push_back(base);
        g_pieceIndices.push_back(base + i);
        g_pieceIndices.push_back(base + i + 1);
    }
}

void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool wrap,
                   float texelsU, float texelsV)
{
    const ClipVertex triangle[3] = {toClip(a), toClip(b), toClip(c)};
    float lowU = triangle[0].u, highU = triangle[0].u;
    float lowV = triangle[0].v, highV = triangle[0].v;
    for (const ClipVertex& p : triangle) {
        if (!std::isfinite(p.u) || !std::isfinite(p.v) || !std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        lowU = std::fmin(lowU, p.u);
        highU = std::fmax(highU, p.u);
        lowV = std::fmin(lowV, p.v);
        highV = std::fmax(highV, p.v);
    }

    static std::vector<Span> spansU;
    static std::vector<Span> spansV;
    const int countU = buildSpans(lowU, highU, wrap, texelsU, spansU, kMaxPiecesPerTriangle);
    const int countV =
        countU < 0 ? -1 : buildSpans(lowV, highV, wrap, texelsV, spansV, kMaxPiecesPerTriangle);
    if (countU < 0 || countV < 0 || countU * countV > kMaxPiecesPerTriangle) {
        if (!g_loggedTooManyPieces) {
            KEngine::logMessage("Repeated texture spans too many cells; drawn clamped instead");
            g_loggedTooManyPieces = true;
        }
        const Span unit{0.0f, 1.0f, 0.0f, true, true, false, 0.0f};
        emitPolygon(triangle, 3, unit, unit);
        return;
    }

    ClipVertex bandU[kMaxClipVertices];
    ClipVertex piece[kMaxClipVertices];
    for (const Span& spanU : spansU) {
        const int inBand = clipToSpan(triangle, 3, bandU, 0, spanU);
        if (inBand < 3)
            continue;
        for (const Span& spanV : spansV) {
            const int inPiece = clipToSpan(bandU, inBand, piece, 1, spanV);
            if (inPiece >= 3)
                emitPolygon(piece, inPiece, spanU, spanV);
        }
    }
}

} // namespace

bool KGraphicSDL::texCoordsInUnitRange(const float* texCoords, int count)
{
    for (int i = 0; i < 2 * count; ++i) {
        if (!(texCoords[i] >= 0.0f && texCoords[i] <= 1.0f))
            return false;
    }
    return true;
}

int KGraphicSDL::renderTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!renderer)
        return -1;
    bool inRange = true;
    for (int i = 0; i < vertexCount && inRange; ++i) {
        const SDL_FPoint& uv = vertices[i].tex_coord;
        inRange = uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
    }
    if (!m_texture || inRange) {
        if (m_texture && vertexCount == 4 && indexCount == 6 && KWindowSDL::isCurrentRendererSoftware() &&
            !SDL_GetRenderTarget(renderer) && std::equal(indices, indices + 6, kQuadOrder) &&
            copyAsRectangle(renderer, vertices))
            return 0;
        return KGeometrySDL::render(renderer, m_texture, vertices, vertexCount, indices, indexCount);
    }

    g_pieceVertices.clear();
    g_pieceIndices.clear();
    const bool wrap = m_wrapMode == 1;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        splitTriangle(vertices[i0], vertices[i1], vertices[i2], wrap, m_pixelWidth, m_pixelHeight);
    }
    if (g_pieceIndices.empty())
        return 0;
    return KGeometrySDL::render(renderer, m_texture, g_pieceVertices.data(), static_cast<int>(g_pieceVertices.size()),
                                g_pieceIndices.data(), static_cast<int>(g_pieceIndices.size()));
}
