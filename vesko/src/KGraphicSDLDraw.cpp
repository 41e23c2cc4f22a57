/*
 * Turns the picture's blits, fills and lines into vertices, rectangles and lines for SDL. A
 * rotated or zoomed blit loads g_blit, sets the alpha byte and calls texturedQuad, which puts the
 * world transform in front, builds four vertices and passes them to renderTriangles.
 * blitStretchRect and blitArbitraryQuad take target coordinates and bypass both matrices, while
 * the untextured shapes need only the current window's renderer. g_blit and g_listVertices are
 * shared by every picture, so two draws must not run at once, and setBlit has to come before each
 * composeWithWorld.
 */
#include "KGraphicSDL.h"

#include <cmath>
#include <utility>
#include <vector>

#include <SDL.h>

#include "KEngine.h"
#include "KGeometrySDL.h"
#include "KVertexListSDL.h"
#include "KWindowSDL.h"

namespace {

// Scratch of the drawing code: each blit sets it, then replaces it with world x blit.
float g_blit[6] = {1, 0, 0, 0, 1, 0};

// Corners are stored row by row: top-left, top-right, bottom-left, bottom-right. The two triangles
// share the diagonal from corner 1 to corner 2, so every four-vertex array here must keep that
// order or the quad folds over itself.
const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

// Vertex lists whose texture coordinates leave 0..1 are gathered here before being split.
std::vector<SDL_Vertex> g_listVertices;
// Two rows of three, as in g_blit: x' = m0*x + m1*y + m2 and y' = m3*x + m4*y + m5.
const float kIdentity[6] = {1, 0, 0, 0, 1, 0};

// Maps 0..1 to a byte and clamps what lies outside.
unsigned char colorByte(float v)
{
    if (v >= 1.0f)
        return 255;
    // Also catches NaN.
    if (!(v > 0.0f))
        return 0;
    // Scaling by just under 256 and truncating gives the 256 byte values nearly equal shares of
    // the range: 0.5 becomes 127.9995 and so 127. The checks above keep the product below 256, so
    // the cast cannot overflow.
    return static_cast<unsigned char>(v * 255.999f);
}

// Both u edges come before both v edges, unlike the x1, y1, x2, y2 order of the arguments. Callers
// unpack the fields by position, so reordering them would silently swap the axes.
struct TextureSpan {
    float uLeft, uRight, vTop, vBottom;
};

// Texture coordinates of a source rectangle in a picture of the given logical size.
TextureSpan textureSpan(float sx1, float sy1, float sx2, float sy2, float width, float height)
{
    // A source from 64 to 128 in a picture 256 wide gives u from 0.25 to 0.5. Nothing is clamped,
    // so a source beyond the picture gives coordinates outside 0..1. Callers check that width and
    // height are positive before the division.
    return {sx1 / width, sx2 / width, sy1 / height, sy2 / height};
}

// The matrix belongs to the window and is only borrowed here; callers read it at once and do not
// keep it.
const float* worldTransform()
{
    // Without a window the identity stands in, so composing with it leaves the blit unchanged.
    KWindowSDL* window = KWindowSDL::getCurrent();
    return window ? window->getWorldTransform() : kIdentity;
}

// Replaces the whole matrix, so nothing is left from the previous blit. b2 and b5 are the
// translation.
void setBlit(float b0, float b1, float b2, float b3, float b4, float b5)
{
    g_blit[0] = b0;
    g_blit[1] = b1;
    g_blit[2] = b2;
    g_blit[3] = b3;
    g_blit[4] = b4;
    g_blit[5] = b5;
}

// blit = world x blit.
void composeWithWorld()
{
    // The blit acts on a point first and the world second. With a world that doubles and then
    // moves x by 10, a blit translation of 5 ends up as 2*5 + 10 = 20. A second call without a new
    // setBlit would apply the world twice.
    const float* w = worldTransform();
    // The old values are copied out first because the product is written over them; the second row
    // still needs b0, b1 and b2 after the first row has been replaced.
    const float b0 = g_blit[0], b1 = g_blit[1], b2 = g_blit[2];
    const float b3 = g_blit[3], b4 = g_blit[4], b5 = g_blit[5];
    g_blit[0] = w[0] * b0 + w[1] * b3;
    g_blit[1] = w[0] * b1 + w[1] * b4;
    g_blit[2] = w[0] * b2 + w[1] * b5 + w[2];
    g_blit[3] = w[3] * b0 + w[4] * b3;
    g_blit[4] = w[3] * b1 + w[4] * b4;
    g_blit[5] = w[3] * b2 + w[4] * b5 + w[5];
}

// Sends the point through g_blit as it stands now, so the matrix must be final before the first
// vertex is set. Texture coordinates and colour are stored unchanged.
void setVertex(SDL_Vertex& vertex, float x, float y, float u, float v, const unsigned char* color)
{
    vertex.position.x = g_blit[0] * x + g_blit[1] * y + g_blit[2];
    vertex.position.y = g_blit[3] * x + g_blit[4] * y + g_blit[5];
    vertex.color.r = color[0];
    vertex.color.g = color[1];
    vertex.color.b = color[2];
    vertex.color.a = color[3];
    vertex.tex_coord.x = u;
    vertex.tex_coord.y = v;
}

// For positions that are already in target coordinates; g_blit is neither read nor changed.
void setRawVertex(SDL_Vertex& vertex, float x, float y, float u, float v, const unsigned char* color)
{
    vertex.position.x = x;
    vertex.position.y = y;
    vertex.color.r = color[0];
    vertex.color.g = color[1];
    vertex.color.b = color[2];
    vertex.color.a = color[3];
    vertex.tex_coord.x = u;
    vertex.tex_coord.y = v;
}

// Writes four bytes in the order r, g, b, a, which is the order in which setVertex and
// setRawVertex read them.
void colorBytes(unsigned char* out, float r, float g, float b, float a)
{
    out[0] = colorByte(r);
    out[1] = colorByte(g);
    out[2] = colorByte(b);
    out[3] = colorByte(a);
}

} // namespace

void KGraphicSDL::setAlphaByte(float alpha)
{
    // The picture's own alpha stays in a separate float, so a blit's alpha multiplies it afresh
    // and repeated blits do not fade further. With both at 0.5 the product is 0.25 and the byte
    // 63.
    const float effective = alpha * m_pictureAlpha;
    // The byte keeps this value after the blit. blitRectAt and blitArbitraryQuad take no alpha and
    // use whatever it holds.
    m_blitColor[3] = effective >= 1.0f ? 255 : colorByte(effective);
}

void KGraphicSDL::setBlitColor(float r, float g, float b, float a)
{
    // Clamped to 0..1, with NaN becoming 0, so that the cast to a byte below stays in range and
    // later products in setAlphaByte start from a valid factor.
    m_pictureAlpha = a >= 1.0f ? 1.0f : (a > 0.0f ? a : 0.0f);
    m_blitColor[0] = colorByte(r);
    m_blitColor[1] = colorByte(g);
    m_blitColor[2] = colorByte(b);
    m_blitColor[3] = static_cast<unsigned char>(m_pictureAlpha * 255.999f);
}

void KGraphicSDL::resetBlitColor()
{
    m_pictureAlpha = 1.0f;
    m_blitColor[0] = m_blitColor[1] = m_blitColor[2] = m_blitColor[3] = 255;
}

// Draws the source rectangle at its own size with its top-left corner at the offset, seen through
// g_blit and then the world. The caller must have called setBlit. cornerColors holds 16 bytes,
// four for each corner in the order of kQuadIndices, or is null to use the blit colour throughout.
void KGraphicSDL::texturedQuad(float sx1, float sy1, float sx2, float sy2, float offsetX,
                               float offsetY, bool flipX, bool flipY,
                               const unsigned char* cornerColors)
{
    // Checked before the matrix is composed and before the size is used as a divisor.
    if (!m_texture || m_logicalWidth <= 0.0f || m_logicalHeight <= 0.0f)
        return;
    float left = offsetX;
    float right = (sx2 - sx1) + offsetX;
    float top = offsetY;
    float bottom = (sy2 - sy1) + offsetY;
    // A flip swaps the destination edges and leaves the texture coordinates alone, so the picture
    // mirrors inside the same rectangle. Corner colours stay with their texture corner and move
    // along with it.
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const auto [uL, uR, vT, vB] = textureSpan(sx1, sy1, sx2, sy2, m_logicalWidth, m_logicalHeight);
    composeWithWorld();

    const unsigned char* c0 = cornerColors ? cornerColors : m_blitColor;
    const unsigned char* c1 = cornerColors ? cornerColors + 4 : m_blitColor;
    const unsigned char* c2 = cornerColors ? cornerColors + 8 : m_blitColor;
    const unsigned char* c3 = cornerColors ? cornerColors + 12 : m_blitColor;
    SDL_Vertex vertices[4];
    setVertex(vertices[0], left, top, uL, vT, c0);
    setVertex(vertices[1], right, top, uR, vT, c1);
    setVertex(vertices[2], left, bottom, uL, vB, c2);
    setVertex(vertices[3], right, bottom, uR, vB, c3);
    renderTriangles(vertices, 4, kQuadIndices, 6);
}

void KGraphicSDL::blitRect(float, float, float, float, short, short, bool, bool)
{
    KEngine::logMessage("!!!KGraphicSDL::blitRect stub.");
}

void KGraphicSDL::blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                             float angle, float zoom, bool flipX, bool flipY, float centreX,
                             float centreY)
{
    if (!(zoom > 0.0f))
        return;
    KEngine::logMessage("!!!KGraphicSDL::blitRectFx stub.");
    blitAlphaRectFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, centreX, centreY);
}

void KGraphicSDL::blitRectAt(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                             bool flipX, bool flipY)
{
    // With no rotation or zoom, the destination goes in as the quad's offset and the blit matrix
    // stays the identity; the world transform still applies.
    setBlit(1, 0, 0, 0, 1, 0);
    texturedQuad(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, nullptr);
}

void KGraphicSDL::blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                  float angle, float zoom, float alpha, bool flipX, bool flipY,
                                  float centreX, float centreY)
{
    blitAlphaRectFxF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom,
                     alpha, flipX, flipY, centreX, centreY);
}

// Maps four free source points to four free target points. The destination skips the world
// transform, and the colour is the current blit colour with its alpha byte as it stands.
void KGraphicSDL::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                    float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                    float dx3, float dy3, float dx4, float dy4)
{
    if (!m_texture || m_logicalWidth <= 0.0f || m_logicalHeight <= 0.0f)
        return;
    const float invW = 1.0f / m_logicalWidth;
    const float invH = 1.0f / m_logicalHeight;
    SDL_Vertex vertices[4];
    setRawVertex(vertices[0], dx1, dy1, sx1 * invW, sy1 * invH, m_blitColor);
    setRawVertex(vertices[1], dx2, dy2, sx2 * invW, sy2 * invH, m_blitColor);
    // The caller's points run round the outline while the vertices go row by row, so point 4 takes
    // slot 2 and point 3 takes slot 3.
    setRawVertex(vertices[2], dx4, dy4, sx4 * invW, sy4 * invH, m_blitColor);
    setRawVertex(vertices[3], dx3, dy3, sx3 * invW, sy3 * invH, m_blitColor);
    renderTriangles(vertices, 4, kQuadIndices, 6);
}

void KGraphicSDL::blitStretchRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                  float dx2, float dy2, float alpha, float, bool flipX, bool flipY,
                                  bool, bool)
{
    // Written as a negated comparison so that a NaN alpha is turned away together with zero and
    // negative ones.
    if (!(alpha > 0.0f) || !m_texture || m_logicalWidth <= 0.0f || m_logicalHeight <= 0.0f)
        return;
    setAlphaByte(alpha);
    // Swapping the target edges mirrors the picture in place. A caller that already passes dx1
    // greater than dx2 gets a mirrored picture without the flag, and with the flag the two cancel
    // out.
    if (flipX)
        std::swap(dx1, dx2);
    if (flipY)
        std::swap(dy1, dy2);
    const auto [uL, uR, vT, vB] = textureSpan(sx1, sy1, sx2, sy2, m_logicalWidth, m_logicalHeight);
    SDL_Vertex vertices[4];
    setRawVertex(vertices[0], dx1, dy1, uL, vT, m_blitColor);
    setRawVertex(vertices[1], dx2, dy1, uR, vT, m_blitColor);
    setRawVertex(vertices[2], dx1, dy2, uL, vB, m_blitColor);
    setRawVertex(vertices[3], dx2, dy2, uR, vB, m_blitColor);
    renderTriangles(vertices, 4, kQuadIndices, 6);
}

void KGraphicSDL::blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            bool flipX, bool flipY)
{
    KEngine::logMessage("!!!KGraphicSDL::blitRectF stub.");
    blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, 0.0f, 1.0f, 1.0f, flipX, flipY, 0.0f, 0.0f);
}

void KGraphicSDL::blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              float angle, float zoom, bool flipX, bool flipY, float centreX,
                              float centreY)
{
    if (!(zoom > 0.0f))
        return;
    KEngine::logMessage("!!!KGraphicSDL::blitRectFxF stub.");
    blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1.0f, flipX, flipY, centreX, centreY);
}

void KGraphicSDL::blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 bool flipX, bool flipY)
{
    KEngine::logMessage("!!!KGraphicSDL::blitAlphaRectF stub.");
    blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, 0.0f, 1.0f, 1.0f, flipX, flipY, 0.0f, 0.0f);
}

void KGraphicSDL::blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                   float angle, float zoom, float alpha, bool flipX, bool flipY,
                                   float centreX, float centreY)
{
    blitAlphaRectFxZoomXY(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, zoom, alpha, flipX, flipY, centreX,
                          centreY);
}

// Zooms and rotates about a pivot, which is the middle of the source rectangle moved by centreX
// and centreY. The other rotated and zoomed blits that draw end up here.
void KGraphicSDL::blitAlphaRectFxZoomXY(float sx1, float sy1, float sx2, float sy2, float dx,
                                        float dy, float angle, float zoomX, float zoomY, float alpha,
                                        bool flipX, bool flipY, float centreX, float centreY)
{
    if (!(zoomX > 0.0f) || !(alpha > 0.0f))
        return;
    // The pivot is an offset from the rectangle's top-left corner, in unzoomed units. For a source
    // 100 wide at dx 10 with centreX 0 it is 50, so it lands at x 60.
    const float pivotX = (sx2 - sx1) / 2 + centreX;
    const float pivotY = (sy2 - sy1) / 2 + centreY;
    // The angle is in degrees. The minus sign makes a positive angle turn counter-clockwise on a
    // screen whose y axis points down.
    const float radians = -angle * 0.0174533f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The matrix zooms along the picture's own axes, then rotates, then moves the pivot to its
    // place. In the example above, zoom 2 without rotation puts the left edge at 2*-50 + 60 = -40
    // and the right edge at 160, while zoom 1 gives back 10 and 110.
    setBlit(c * zoomX, -s * zoomY, dx + pivotX, s * zoomX, c * zoomY, dy + pivotY);
    setAlphaByte(alpha);
    // The negative offset puts the pivot at the origin, the one point that zoom and rotation leave
    // where it is.
    texturedQuad(sx1, sy1, sx2, sy2, -pivotX, -pivotY, flipX, flipY, nullptr);
}

void KGraphicSDL::blitMatrixColors(float sx1, float sy1, float sx2, float sy2, float b0, float b1,
                                   float b2, float b3, float b4, float b5, float alpha, float r1,
                                   float g1, float b1c, float a1, float r2, float g2, float b2c,
                                   float a2, float r3, float g3, float b3c, float a3, float r4,
                                   float g4, float b4c, float a4)
{
    // Here alpha only decides whether anything is drawn. The corner colours are used as given,
    // without the blit colour or the picture's alpha.
    if (!(alpha > 0.0f))
        return;
    // Filled in the order texturedQuad expects: top-left, top-right, bottom-left, bottom-right.
    unsigned char corners[16];
    colorBytes(corners, r1, g1, b1c, a1);
    colorBytes(corners + 4, r2, g2, b2c, a2);
    colorBytes(corners + 8, r3, g3, b3c, a3);
    colorBytes(corners + 12, r4, g4, b4c, a4);
    setBlit(b0, b1, b2, b3, b4, b5);
    texturedQuad(sx1, sy1, sx2, sy2, 0.0f, 0.0f, false, false, corners);
}

void KGraphicSDL::blitMatrix(float sx1, float sy1, float sx2, float sy2, float b0, float b1, float b2,
                             float b3, float b4, float b5, float alpha)
{
    if (!(alpha > 0.0f))
        return;
    // The caller's matrix takes the place of position, zoom and angle. It acts on a rectangle that
    // starts at the origin and has the size of the source.
    setBlit(b0, b1, b2, b3, b4, b5);
    setAlphaByte(alpha);
    texturedQuad(sx1, sy1, sx2, sy2, 0.0f, 0.0f, false, false, nullptr);
}

void KGraphicSDL::blitMatrixQuad(float sx1, float sy1, float sx2, float sy2, float b0, float b1,
                                 float b2, float b3, float b4, float b5, float dx1, float dy1,
                                 float dx2, float dy2, float dx3, float dy3, float dx4, float dy4,
                                 float, float, float, float alpha)
{
    if (!(alpha > 0.0f) || !m_texture || m_logicalWidth <= 0.0f || m_logicalHeight <= 0.0f)
        return;
    setAlphaByte(alpha);
    setBlit(b0, b1, b2, b3, b4, b5);
    // Done here because this path builds its own vertices and does not go through texturedQuad,
    // which would otherwise compose.
    composeWithWorld();
    const auto [uL, uR, vT, vB] = textureSpan(sx1, sy1, sx2, sy2, m_logicalWidth, m_logicalHeight);
    SDL_Vertex vertices[4];
    setVertex(vertices[0], dx1, dy1, uL, vT, m_blitColor);
    setVertex(vertices[1], dx2, dy2, uR, vT, m_blitColor);
    // The destination points go round the outline, so points 4 and 3 fill the bottom row from left
    // to right. Unlike in blitArbitraryQuad, they pass through the blit and world matrices.
    setVertex(vertices[2], dx4, dy4, uL, vB, m_blitColor);
    setVertex(vertices[3], dx3, dy3, uR, vB, m_blitColor);
    renderTriangles(vertices, 4, kQuadIndices, 6);
}

// Draws a list with its own colours and texture coordinates; the blit colour and the picture's
// alpha play no part. A picture without a texture still draws, using the colours alone.
void KGraphicSDL::drawVertexList(KVertexList* list, float b0, float b1, float b2, float b3, float b4,
                                 float b5)
{
    // The cast gives null both for a null list and for a list of another kind, and either one
    // draws nothing.
    KVertexListSDL* strip = dynamic_cast<KVertexListSDL*>(list);
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!strip || !renderer)
        return;
    setBlit(b0, b1, b2, b3, b4, b5);
    composeWithWorld();
    const int count = strip->getVertexCount();
    const int indexCount = strip->getIndexCount();
    if (count < 3 || indexCount <= 0)
        return;

    const float* positions = strip->getPositions();
    // Results go to a second buffer in the list, so the original positions survive and the same
    // list can be drawn again with another matrix.
    float* transformed = strip->getTransformedPositions();
    for (int i = 0; i < count; ++i) {
        const float x = positions[2 * i];
        const float y = positions[2 * i + 1];
        transformed[2 * i] = g_blit[0] * x + g_blit[1] * y + g_blit[2];
        transformed[2 * i + 1] = g_blit[3] * x + g_blit[4] * y + g_blit[5];
    }
    const float* texCoords = strip->getTexCoords();
    const unsigned char* colors = strip->getColors();
    // Without a texture the coordinates do not matter, so the scan over them is skipped.
    const bool outsideUnitRange = m_texture && !texCoordsInUnitRange(texCoords, count);
    // The software renderer's triangles are checked for their size on the way, as every draw's are.
    if (outsideUnitRange || KWindowSDL::isCurrentRendererSoftware()) {
        // The vector is reused between draws and keeps its capacity, so lists of similar size do
        // not allocate each time. Its contents are valid only for this draw.
        g_listVertices.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            setRawVertex(g_listVertices[static_cast<size_t>(i)], transformed[2 * i],
                         transformed[2 * i + 1], texCoords[2 * i], texCoords[2 * i + 1],
                         colors + 4 * i);
        }
        // Only coordinates outside 0..1 need renderTriangles and its splitting; the rest goes
        // straight to the geometry code.
        if (outsideUnitRange)
            renderTriangles(g_listVertices.data(), count, strip->getIndices(), indexCount);
        else
            KGeometrySDL::render(renderer, m_texture, g_listVertices.data(), count, strip->getIndices(), indexCount);
        return;
    }
    // The separate arrays are passed without being gathered into vertices. The strides are in
    // bytes: 8 for two floats and 4 for one colour. The last 4 is the size of an index, so the
    // list's indices must stay 32 bits wide.
    SDL_RenderGeometryRaw(renderer, m_texture, transformed, 8,
                          reinterpret_cast<const SDL_Color*>(colors), 4, texCoords, 8, count,
                          strip->getIndices(), indexCount, 4);
}

void KGraphicSDL::blitAlphaRectMaskedF(float, float, float, float, float, float, float, float, float,
                                       float, float, bool, bool, float, float)
{
    KEngine::logMessage("!!!KGraphicSDL::blitAlphaRectMaskedF stub.");
}

void KGraphicSDL::blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                    float angle, float zoom, bool flipX, bool flipY, float centreX,
                                    float centreY)
{
    blitSplicedRectFxF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom,
                       flipX, flipY, centreX, centreY);
}

void KGraphicSDL::blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                         short dy, float angle, float zoom, float alpha, bool flipX,
                                         bool flipY, float centreX, float centreY)
{
    blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle,
                            zoom, alpha, flipX, flipY, centreX, centreY);
}

void KGraphicSDL::blitSplicedRectFxF(float, float, float, float, float, float, float, float, bool,
                                     bool, float, float)
{
    KEngine::logMessage("!!!KGraphicSDL::blitSplicedRectFxF stub.");
}

void KGraphicSDL::blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                          float dy, float angle, float zoom, float alpha, bool flipX,
                                          bool flipY, float centreX, float centreY)
{
    KEngine::logMessage("!!!KGraphicSDL::blitSplicedAlphaRectFxF stub.");
    blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreX, centreY);
}

void KGraphicSDL::plotPixel(float, float, float, float, float, float a)
{
    if (a > 0.0f)
        KEngine::logMessage("!!!KGraphicSDL::plotPixel stub.");
}

// The end points are in target coordinates; drawWorldLine is the variant that applies the world.
// The renderer's draw colour and blend mode are left changed, so other drawing code must set its
// own.
void KGraphicSDL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!(a > 0.0f) || !renderer)
        return;
    SDL_SetRenderDrawColor(renderer, colorByte(r), colorByte(g), colorByte(b), colorByte(a));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
}

void KGraphicSDL::drawWorldLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    const float* w = worldTransform();
    // Only the end points are transformed, so a zoomed world makes the line longer but not
    // thicker.
    drawLine(w[0] * x1 + w[1] * y1 + w[2], w[3] * x1 + w[4] * y1 + w[5], w[0] * x2 + w[1] * y2 + w[2],
             w[3] * x2 + w[4] * y2 + w[5], r, g, b, a);
}

void KGraphicSDL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!(a > 0.0f) || !renderer)
        return;
    // Two opposite corners are transformed and the fill spans the upright box between them, which
    // matches a world that only scales and moves.
    const float* w = worldTransform();
    const float tx1 = w[0] * x1 + w[1] * y1 + w[2];
    const float ty1 = w[3] * x1 + w[4] * y1 + w[5];
    const float tx2 = w[0] * x2 + w[1] * y2 + w[2];
    const float ty2 = w[3] * x2 + w[4] * y2 + w[5];
    SDL_Rect rect;
    // The casts drop the fraction, and the size comes from the difference of the unrounded edges.
    // Edges at 10.7 and 20.2 give x 10 and width 9.
    rect.x = static_cast<int>(tx1);
    rect.y = static_cast<int>(ty1);
    rect.w = static_cast<int>(tx2 - tx1);
    rect.h = static_cast<int>(ty2 - ty1);
    // Opacity is judged on the byte and not on the float: 0.999 becomes 255 and counts as opaque.
    const unsigned char alpha = colorByte(a);
    SDL_SetRenderDrawColor(renderer, colorByte(r), colorByte(g), colorByte(b), alpha);
    // An opaque fill replaces what is under it whether it blends or not; not blending is cheaper.
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(renderer, &rect);
}

void KGraphicSDL::drawQuadColors(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                 float y4, float r1, float g1, float b1, float a1, float r2, float g2,
                                 float b2, float a2, float r3, float g3, float b3, float a3, float r4,
                                 float g4, float b4, float a4)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    SDL_Texture* white = KWindowSDL::getWhiteTexture();
    // One corner with some alpha is enough to draw, since the colours blend across the quad.
    if (!renderer || !white || !(a1 > 0.0f || a2 > 0.0f || a3 > 0.0f || a4 > 0.0f))
        return;
    unsigned char colors[16];
    colorBytes(colors, r1, g1, b1, a1);
    colorBytes(colors + 4, r2, g2, b2, a2);
    colorBytes(colors + 8, r3, g3, b3, a3);
    colorBytes(colors + 12, r4, g4, b4, a4);
    const float* w = worldTransform();
    // The world alone is the matrix here, so it is loaded directly and composeWithWorld must not
    // follow.
    setBlit(w[0], w[1], w[2], w[3], w[4], w[5]);
    SDL_Vertex vertices[4];
    setVertex(vertices[0], x1, y1, 0.0f, 0.0f, colors);
    setVertex(vertices[1], x2, y2, 1.0f, 0.0f, colors + 4);
    // The points go round the outline but the colours go row by row, so the third colour belongs
    // to point 4 and the fourth to point 3.
    setVertex(vertices[2], x4, y4, 0.0f, 1.0f, colors + 8);
    setVertex(vertices[3], x3, y3, 1.0f, 1.0f, colors + 12);
    // The shortcut is tried only when the software renderer draws to the window. If the quad does
    // not qualify, the call returns false and the triangles below draw it.
    if (KWindowSDL::isCurrentRendererSoftware() && !SDL_GetRenderTarget(renderer) &&
        fillAsRectangles(renderer, vertices))
        return;
    // The white texture multiplies the colours by one: drawn without it, the renderer skips the
    // texture lookups; opaque colours need no blending either.
    const bool opaque = colors[3] == 255 && colors[7] == 255 && colors[11] == 255 && colors[15] == 255;
    // Geometry without a texture takes the renderer's draw blend mode, so it has to be set before
    // the call.
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    KGeometrySDL::render(renderer, nullptr, vertices, 4, kQuadIndices, 6);
}

void KGraphicSDL::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, float r, float g, float b, float a)
{
    // With one colour at all four corners, the pairing of colours and points makes no difference.
    drawQuadColors(x1, y1, x2, y2, x3, y3, x4, y4, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a);
}

void KGraphicSDL::clearRenderTarget(float r, float g, float b, float a)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    // Only a picture made as a render target can be cleared; for others the call does nothing.
    if (!m_renderTarget || !m_texture || !renderer)
        return;
    // The target and draw colour are saved so that a clear in the middle of other drawing leaves
    // both as they were.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    Uint8 oldR, oldG, oldB, oldA;
    SDL_GetRenderDrawColor(renderer, &oldR, &oldG, &oldB, &oldA);
    // The clear runs only if the switch succeeded; otherwise it would wipe whatever is being drawn
    // into at the moment.
    if (SDL_SetRenderTarget(renderer, m_texture) == 0) {
        SDL_SetRenderDrawColor(renderer, colorByte(r), colorByte(g), colorByte(b), colorByte(a));
        // SDL's clear writes the draw colour without blending, so an alpha of 0 leaves the picture
        // transparent instead of unchanged.
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawColor(renderer, oldR, oldG, oldB, oldA);
    SDL_SetRenderTarget(renderer, previous);
}
