#include "KGeometrySDL.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "KEngine.h"
#include "KWindowSDL.h"

// SDL's software renderer places a triangle's corners on a grid of half pixels and weighs each pixel
// by its cross products with the edges: twice the area, four units to a pixel. The texel of a pixel
// is the corners' texels weighed so, plus a corner's texel times that area, a product in 32 bits. It
// also maps each triangle's texels one short at its far side (the largest texel row and column of
// its corners count as the one before), which the pieces below make up for on the cuts inside a
// quad, so a quad cut into pieces samples the texels one uncut would.

namespace {

// The largest product SDL may reach, with a tenth kept back for the rounding of corners to whole
// pixels.
const double kProductLimit = 0.9 * 2147483648.0;
// How far from the output's origin a corner may lie, in output pixels: the cross products of
// corners within it stay inside 32 bits.
const double kReach = 8192.0;
// The largest width or height of a piece cut from a quad, in output pixels: one that meets the
// drawing then has its corners within reach.
const double kPieceExtent = 4096.0;
// Bounds the work a degenerate triangle (very long and thin) can cause.
const size_t kMaxPieceVertices = 3u << 16;
const int kMaxDepth = 48;
// The two triangles of every quad the pictures draw: top-left, top-right, bottom-left, bottom-right.
const int kQuadOrder[6] = {0, 1, 2, 1, 3, 2};

// The drawing the triangles go to.
struct Frame {
    double scaleX = 1.0, scaleY = 1.0; // output pixels to a unit
    double originX = 0.0, originY = 0.0; // the viewport's place in the output, in units
    double width = 0.0, height = 0.0; // the viewport, in units
    double texelsU = 0.0, texelsV = 0.0; // the texture's size, 0 without one
};

struct Box {
    double left, top, right, bottom;
};

std::vector<SDL_Vertex> g_pieces;
bool g_loggedTooManyPieces = false;

Frame frameOf(SDL_Renderer* renderer, SDL_Texture* texture)
{
    Frame frame;
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    frame.scaleX = scaleX > 0.0f ? scaleX : 1.0;
    frame.scaleY = scaleY > 0.0f ? scaleY : 1.0;
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    frame.originX = viewport.x;
    frame.originY = viewport.y;
    frame.width = viewport.w;
    frame.height = viewport.h;
    int width = 0, height = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0) {
        frame.texelsU = width;
        frame.texelsV = height;
    }
    return frame;
}

Box boxOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    return {std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
            std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y})};
}

// The largest texel index a corner addresses.
double texelOf(const Frame& frame, const SDL_Vertex& v)
{
    return std::max(std::fabs(v.tex_coord.x) * frame.texelsU, std::fabs(v.tex_coord.y) * frame.texelsV);
}

// Whether SDL draws a triangle within the box, addressing texels up to the given index, exactly.
// False for a box that is not finite.
bool fits(const Frame& frame, const Box& box, double texel)
{
    const double left = (box.left + frame.originX) * frame.scaleX;
    const double right = (box.right + frame.originX) * frame.scaleX;
    const double top = (box.top + frame.originY) * frame.scaleY;
    const double bottom = (box.bottom + frame.originY) * frame.scaleY;
    if (!(std::fabs(left) <= kReach && std::fabs(right) <= kReach && std::fabs(top) <= kReach &&
          std::fabs(bottom) <= kReach))
        return false;
    return 4.0 * (right - left + 2.0) * (bottom - top + 2.0) * (texel + 2.0) < kProductLimit;
}

bool outside(const Frame& frame, const Box& box)
{
    return box.right < -1.0 || box.bottom < -1.0 || box.left > frame.width + 1.0 || box.top > frame.height + 1.0;
}

bool fitsAsItIs(const Frame& frame, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    return fits(frame, boxOf(a, b, c), std::max({texelOf(frame, a), texelOf(frame, b), texelOf(frame, c)}));
}

unsigned char mixedByte(double from, double to, double t)
{
    const double value = from + (to - from) * t + 0.5;
    return value >= 255.0 ? 255 : (value > 0.0 ? static_cast<unsigned char>(value) : 0);
}

SDL_Vertex midpoint(const SDL_Vertex& p, const SDL_Vertex& q)
{
    SDL_Vertex m;
    m.position.x = 0.5f * (p.position.x + q.position.x);
    m.position.y = 0.5f * (p.position.y + q.position.y);
    m.tex_coord.x = 0.5f * (p.tex_coord.x + q.tex_coord.x);
    m.tex_coord.y = 0.5f * (p.tex_coord.y + q.tex_coord.y);
    m.color = {mixedByte(p.color.r, q.color.r, 0.5), mixedByte(p.color.g, q.color.g, 0.5),
               mixedByte(p.color.b, q.color.b, 0.5), mixedByte(p.color.a, q.color.a, 0.5)};
    return m;
}

bool roomForPieces()
{
    if (g_pieces.size() + 3 <= kMaxPieceVertices)
        return true;
    if (!g_loggedTooManyPieces) {
        KEngine::logMessage("A triangle too large for the software renderer needs too many pieces; part left undrawn");
        g_loggedTooManyPieces = true;
    }
    return false;
}

void addPiece(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    g_pieces.push_back(a);
    g_pieces.push_back(b);
    g_pieces.push_back(c);
}

double outputLength(const Frame& frame, const SDL_Vertex& p, const SDL_Vertex& q)
{
    return std::fabs(p.position.x - q.position.x) * frame.scaleX +
           std::fabs(p.position.y - q.position.y) * frame.scaleY;
}

// Any triangle: halved across its longest side until each half fits. A new corner's texel is
// rounded by SDL, so the halves of a much enlarged picture can sample a texel apart.
void halve(const Frame& frame, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth)
{
    const Box box = boxOf(a, b, c);
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
        !std::isfinite(box.bottom) || outside(frame, box))
        return;
    if (fits(frame, box, std::max({texelOf(frame, a), texelOf(frame, b), texelOf(frame, c)}))) {
        if (roomForPieces())
            addPiece(a, b, c);
        return;
    }
    if (depth >= kMaxDepth || !roomForPieces())
        return;
    const double ab = outputLength(frame, a, b);
    const double bc = outputLength(frame, b, c);
    const double ca = outputLength(frame, c, a);
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = midpoint(a, b);
        halve(frame, a, m, c, depth + 1);
        halve(frame, m, b, c, depth + 1);
    } else if (bc >= ca) {
        const SDL_Vertex m = midpoint(b, c);
        halve(frame, a, b, m, depth + 1);
        halve(frame, a, m, c, depth + 1);
    } else {
        const SDL_Vertex m = midpoint(c, a);
        halve(frame, a, b, m, depth + 1);
        halve(frame, m, b, c, depth + 1);
    }
}

// A quad whose texture rectangle is drawn as a parallelogram: vertices top-left, top-right,
// bottom-left, bottom-right in the order of kQuadOrder.
bool isParallelogram(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount != 4 || indexCount != 6 || !indices || !std::equal(indices, indices + 6, kQuadOrder))
        return false;
    if (v[0].tex_coord.x != v[2].tex_coord.x || v[1].tex_coord.x != v[3].tex_coord.x ||
        v[0].tex_coord.y != v[1].tex_coord.y || v[2].tex_coord.y != v[3].tex_coord.y)
        return false;
    const double fourthX = static_cast<double>(v[1].position.x) + v[2].position.x - v[0].position.x;
    const double fourthY = static_cast<double>(v[1].position.y) + v[2].position.y - v[0].position.y;
    return std::fabs(fourthX - v[3].position.x) <= 0.01 + 1e-6 * std::fabs(fourthX) &&
           std::fabs(fourthY - v[3].position.y) <= 0.01 + 1e-6 * std::fabs(fourthY);
}

// One texture axis of a quad, from its first side to its second, in texels, and the whole texels
// strictly between them, where it is cut.
struct Axis {
    double from;
    double to;
    int first;
    int inside;

    Axis(double fromTexel, double toTexel) : from(fromTexel), to(toTexel)
    {
        const double low = std::min(from, to);
        const double high = std::max(from, to);
        first = static_cast<int>(std::floor(low)) + 1;
        inside = std::max(0, static_cast<int>(std::ceil(high)) - first);
    }
    int mostCuts() const { return inside + 1; }
    // The texel of cut i of n, 0 < i < n, spread over the whole texels inside.
    int cut(int i, int n) const
    {
        const int index = static_cast<int>(std::lround(static_cast<double>(i) * (inside + 1) / n)) - 1;
        return from <= to ? first + index : first + inside - 1 - index;
    }
};

// A texel index as a texture coordinate SDL takes back to that index.
float texelCoordinate(int texel, double texels)
{
    return texel >= texels ? 1.0f : static_cast<float>((texel + 0.5) / texels);
}

// Cuts of one axis: each cut's place along the quad's side (0 to 1) and, for each piece, the
// texture coordinates of its side nearer the quad's first side and of its farther side.
struct Cuts {
    std::vector<double> at;
    std::vector<float> nearSide;
    std::vector<float> farSide;

    void make(const Axis& axis, int count, float fromCoordinate, float toCoordinate, double texels)
    {
        at.assign(static_cast<size_t>(count) + 1, 0.0);
        std::vector<int> texel(static_cast<size_t>(count) + 1, 0);
        at[static_cast<size_t>(count)] = 1.0;
        for (int i = 1; i < count; ++i) {
            texel[static_cast<size_t>(i)] = axis.cut(i, count);
            at[static_cast<size_t>(i)] = (texel[static_cast<size_t>(i)] - axis.from) / (axis.to - axis.from);
        }
        nearSide.assign(static_cast<size_t>(count), 0.0f);
        farSide.assign(static_cast<size_t>(count), 0.0f);
        const bool rising = axis.from <= axis.to;
        for (int i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            // The side a piece reaches its larger texels on is mapped one short: a cut inside the
            // quad is handed one texel on, so the piece reaches it.
            nearSide[k] = i == 0 ? fromCoordinate : texelCoordinate(texel[k] + (rising ? 0 : 1), texels);
            farSide[k] = i + 1 == count ? toCoordinate : texelCoordinate(texel[k + 1] + (rising ? 1 : 0), texels);
        }
    }
};

Cuts g_cutsU;
Cuts g_cutsV;

unsigned char roundedByte(double value) { return mixedByte(0.0, value, 1.0); }

// The colour at (t, s) of the quad's two triangles, each shaded between its own corners.
SDL_Color quadColour(const SDL_Vertex* v, double t, double s)
{
    const bool upper = t + s <= 1.0;
    auto at = [&](Uint8 SDL_Color::*channel) {
        if (upper)
            return roundedByte(v[0].color.*channel + t * (v[1].color.*channel - v[0].color.*channel) +
                               s * (v[2].color.*channel - v[0].color.*channel));
        return roundedByte(v[3].color.*channel + (1.0 - t) * (v[2].color.*channel - v[3].color.*channel) +
                           (1.0 - s) * (v[1].color.*channel - v[3].color.*channel));
    };
    return {at(&SDL_Color::r), at(&SDL_Color::g), at(&SDL_Color::b), at(&SDL_Color::a)};
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The first piece index whose far side lies past the place, and the last whose near side lies
// before it: the pieces of the axis that can meet [from, to].
void piecesMeeting(const std::vector<double>& at, double from, double to, int& first, int& last)
{
    const int count = static_cast<int>(at.size()) - 1;
    first = 0;
    while (first < count && at[static_cast<size_t>(first) + 1] < from)
        ++first;
    last = count - 1;
    while (last >= first && at[static_cast<size_t>(last)] > to)
        --last;
}

void cutQuad(const Frame& frame, const SDL_Vertex* v)
{
    const double ux = v[1].position.x - v[0].position.x;
    const double uy = v[1].position.y - v[0].position.y;
    const double vx = v[2].position.x - v[0].position.x;
    const double vy = v[2].position.y - v[0].position.y;
    const double determinant = ux * vy - uy * vx;
    if (!std::isfinite(determinant) || determinant == 0.0)
        return;
    const Axis axisU(v[0].tex_coord.x * frame.texelsU, v[1].tex_coord.x * frame.texelsU);
    const Axis axisV(v[0].tex_coord.y * frame.texelsV, v[2].tex_coord.y * frame.texelsV);
    const double texel =
        std::max({texelOf(frame, v[0]), texelOf(frame, v[1]), texelOf(frame, v[2]), texelOf(frame, v[3])}) + 1.0;

    // As few pieces as fit, cut across the quad's longer way on the screen first.
    const double alongU = std::fabs(ux) * frame.scaleX + std::fabs(uy) * frame.scaleY;
    const double alongV = std::fabs(vx) * frame.scaleX + std::fabs(vy) * frame.scaleY;
    int columns = 1;
    int rows = 1;
    for (;;) {
        const double width = (std::fabs(ux) / columns + std::fabs(vx) / rows) * frame.scaleX;
        const double height = (std::fabs(uy) / columns + std::fabs(vy) / rows) * frame.scaleY;
        if (width <= kPieceExtent && height <= kPieceExtent &&
            4.0 * (width + 2.0) * (height + 2.0) * (texel + 2.0) < kProductLimit)
            break;
        const bool moreColumns = columns < axisU.mostCuts();
        const bool moreRows = rows < axisV.mostCuts();
        if (moreColumns && (alongU / columns >= alongV / rows || !moreRows))
            columns = std::min(axisU.mostCuts(), columns * 2);
        else if (moreRows)
            rows = std::min(axisV.mostCuts(), rows * 2);
        else
            break;
    }
    g_cutsU.make(axisU, columns, v[0].tex_coord.x, v[1].tex_coord.x, frame.texelsU);
    g_cutsV.make(axisV, rows, v[0].tex_coord.y, v[2].tex_coord.y, frame.texelsV);

    // Only the pieces whose places on the quad's sides can meet the drawing.
    double lowT = 1e300, highT = -1e300, lowS = 1e300, highS = -1e300;
    const double corners[4][2] = {
        {-1.0, -1.0}, {frame.width + 1.0, -1.0}, {-1.0, frame.height + 1.0}, {frame.width + 1.0, frame.height + 1.0}};
    for (const auto& corner : corners) {
        const double dx = corner[0] - v[0].position.x;
        const double dy = corner[1] - v[0].position.y;
        const double t = (dx * vy - dy * vx) / determinant;
        const double s = (ux * dy - uy * dx) / determinant;
        lowT = std::min(lowT, t);
        highT = std::max(highT, t);
        lowS = std::min(lowS, s);
        highS = std::max(highS, s);
    }
    int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    piecesMeeting(g_cutsU.at, lowT, highT, firstColumn, lastColumn);
    piecesMeeting(g_cutsV.at, lowS, highS, firstRow, lastRow);

    const bool oneColour =
        sameColour(v[0].color, v[1].color) && sameColour(v[0].color, v[2].color) && sameColour(v[0].color, v[3].color);
    auto corner = [&](double t, double s, float u, float w) {
        SDL_Vertex out;
        out.position.x = static_cast<float>(v[0].position.x + t * ux + s * vx);
        out.position.y = static_cast<float>(v[0].position.y + t * uy + s * vy);
        out.color = oneColour ? v[0].color : quadColour(v, t, s);
        out.tex_coord.x = u;
        out.tex_coord.y = w;
        return out;
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const size_t j = static_cast<size_t>(row);
        const double s0 = g_cutsV.at[j];
        const double s1 = g_cutsV.at[j + 1];
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const size_t i = static_cast<size_t>(column);
            const double t0 = g_cutsU.at[i];
            const double t1 = g_cutsU.at[i + 1];
            const SDL_Vertex topLeft = corner(t0, s0, g_cutsU.nearSide[i], g_cutsV.nearSide[j]);
            const SDL_Vertex topRight = corner(t1, s0, g_cutsU.farSide[i], g_cutsV.nearSide[j]);
            const SDL_Vertex bottomLeft = corner(t0, s1, g_cutsU.nearSide[i], g_cutsV.farSide[j]);
            const SDL_Vertex bottomRight = corner(t1, s1, g_cutsU.farSide[i], g_cutsV.farSide[j]);
            Box box = boxOf(topLeft, topRight, bottomLeft);
            box.left = std::min<double>(box.left, bottomRight.position.x);
            box.right = std::max<double>(box.right, bottomRight.position.x);
            box.top = std::min<double>(box.top, bottomRight.position.y);
            box.bottom = std::max<double>(box.bottom, bottomRight.position.y);
            if (outside(frame, box))
                continue;
            if (fits(frame, box, texel)) {
                if (!roomForPieces())
                    return;
                addPiece(topLeft, topRight, bottomLeft);
                if (!roomForPieces())
                    return;
                addPiece(topRight, bottomRight, bottomLeft);
            } else {
                // Too few whole texels to cut on.
                halve(frame, topLeft, topRight, bottomLeft, 0);
                halve(frame, topRight, bottomRight, bottomLeft, 0);
            }
        }
    }
}

} // namespace

int KGeometrySDL::render(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount)
{
    if (!renderer || !vertices || !KWindowSDL::isCurrentRendererSoftware())
        return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
    const int cornerCount = indices ? indexCount : vertexCount;
    auto cornerAt = [&](int k) -> const SDL_Vertex* {
        const int index = indices ? indices[k] : k;
        return index >= 0 && index < vertexCount ? &vertices[index] : nullptr;
    };
    const Frame frame = frameOf(renderer, texture);
    bool allFit = true;
    for (int k = 0; k + 2 < cornerCount && allFit; k += 3) {
        const SDL_Vertex* a = cornerAt(k);
        const SDL_Vertex* b = cornerAt(k + 1);
        const SDL_Vertex* c = cornerAt(k + 2);
        allFit = !a || !b || !c || fitsAsItIs(frame, *a, *b, *c);
    }
    if (allFit)
        return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);

    g_pieces.clear();
    if (texture && isParallelogram(vertices, vertexCount, indices, indexCount)) {
        cutQuad(frame, vertices);
    } else {
        for (int k = 0; k + 2 < cornerCount; k += 3) {
            const SDL_Vertex* a = cornerAt(k);
            const SDL_Vertex* b = cornerAt(k + 1);
            const SDL_Vertex* c = cornerAt(k + 2);
            if (a && b && c)
                halve(frame, *a, *b, *c, 0);
        }
    }
    if (g_pieces.empty())
        return 0;
    return SDL_RenderGeometry(renderer, texture, g_pieces.data(), static_cast<int>(g_pieces.size()), nullptr, 0);
}
