#include "KGraphicSDL.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include <SDL.h>

#include "KWindowSDL.h"

// SDL's software renderer fills a triangle pixel by pixel, interpolating colour and texture
// coordinates, five to ten times more slowly than it copies or fills a rectangle of the same size.
// A quad that is a rectangle on the screen (a picture neither turned nor sheared, a fill, a
// vertical gradient) is therefore handed to it as rectangle copies and fills, which cover the same
// pixels in the same colours, smoothed as the picture's filtering asks, as other renderers smooth
// them. Only on the window: what is drawn into a render target is measured by its pixels and keeps
// the triangles' exact edges. Other renderers draw every quad as triangles.

namespace {

// A quad of vertices top-left, top-right, bottom-left, bottom-right (the order of every quad the
// pictures draw) whose edges run along the pixel rows and columns, as whole pixels: those whose
// centres it covers.
struct PixelRectangle {
    SDL_Rect pixels;
    // The quad's own edges, which may run right to left or bottom to top.
    float left, right, top, bottom;
};

bool rectangleOf(const SDL_Vertex* v, PixelRectangle& out)
{
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[2].position.x || v[1].position.x != v[3].position.x)
        return false;
    out.left = v[0].position.x;
    out.right = v[1].position.x;
    out.top = v[0].position.y;
    out.bottom = v[2].position.y;
    if (!std::isfinite(out.left) || !std::isfinite(out.right) || !std::isfinite(out.top) || !std::isfinite(out.bottom))
        return false;
    // Far outside any screen: the triangles clip such sizes better than an int rectangle holds them.
    const float kLargest = 1.0e6f;
    if (std::fabs(out.left) > kLargest || std::fabs(out.right) > kLargest || std::fabs(out.top) > kLargest ||
        std::fabs(out.bottom) > kLargest)
        return false;
    const int x1 = static_cast<int>(std::ceil(std::min(out.left, out.right) - 0.5f));
    const int x2 = static_cast<int>(std::ceil(std::max(out.left, out.right) - 0.5f));
    const int y1 = static_cast<int>(std::ceil(std::min(out.top, out.bottom) - 0.5f));
    const int y2 = static_cast<int>(std::ceil(std::max(out.top, out.bottom) - 0.5f));
    out.pixels = {x1, y1, x2 - x1, y2 - y1};
    return true;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A texture coordinate that falls on a texel edge, as that edge's index.
bool texelEdge(float coordinate, float texels, int& edge)
{
    const float at = coordinate * texels;
    const float rounded = std::round(at);
    if (std::fabs(at - rounded) > 1.0e-3f)
        return false;
    edge = static_cast<int>(rounded);
    return true;
}

unsigned char mixedByte(unsigned char from, unsigned char to, float t)
{
    const float value = from + (to - from) * t + 0.5f;
    return value >= 255.0f ? 255 : (value > 0.0f ? static_cast<unsigned char>(value) : 0);
}

// One axis of a scaled copy cut down to the part that can show within [0, limit): the source keeps
// whole texels, and the destination the place those texels had in the whole copy, so the picture
// stays where it was and the same size. False when none of it shows.
bool clipScaledSpan(int& sourceStart, int& sourceLength, int& destStart, int& destLength, int limit)
{
    const int destEnd = destStart + destLength;
    if (destStart >= 0 && destEnd <= limit)
        return true;
    const int visibleStart = std::max(destStart, 0);
    const int visibleEnd = std::min(destEnd, limit);
    if (visibleStart >= visibleEnd)
        return false;
    const double perTexel = static_cast<double>(destLength) / sourceLength;
    const int firstTexel = std::max(0, static_cast<int>(std::floor((visibleStart - destStart) / perTexel)));
    const int endTexel = std::min(sourceLength, static_cast<int>(std::ceil((visibleEnd - destStart) / perTexel)));
    if (firstTexel >= endTexel)
        return false;
    const int newDestStart = destStart + static_cast<int>(std::lround(firstTexel * perTexel));
    const int newDestEnd = destStart + static_cast<int>(std::lround(endTexel * perTexel));
    sourceStart += firstTexel;
    sourceLength = endTexel - firstTexel;
    destStart = newDestStart;
    destLength = newDestEnd - newDestStart;
    return destLength > 0;
}

// SDL's software renderer scales a copy that crosses the edge of what it draws into as a whole, into
// a scratch picture of the copy's full size, before it cuts it: an enlarged picture that mostly
// lies off the view costs all of its pixels. Cut down beforehand to the texels that can show, the
// copy is scaled only where it is seen.
bool clipScaledCopy(SDL_Renderer* renderer, SDL_Rect& source, SDL_Rect& dest)
{
    if (source.w == dest.w && source.h == dest.h)
        return true;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    return clipScaledSpan(source.x, source.w, dest.x, dest.w, viewport.w) &&
           clipScaledSpan(source.y, source.h, dest.y, dest.h, viewport.h);
}

} // namespace

bool KGraphicSDL::copyAsRectangle(SDL_Renderer* renderer, const SDL_Vertex* v)
{
    PixelRectangle rectangle;
    if (!m_texture || !rectangleOf(v, rectangle))
        return false;
    if (!sameColour(v[0].color, v[1].color) || !sameColour(v[0].color, v[2].color) ||
        !sameColour(v[0].color, v[3].color))
        return false;
    if (v[0].tex_coord.x != v[2].tex_coord.x || v[1].tex_coord.x != v[3].tex_coord.x ||
        v[0].tex_coord.y != v[1].tex_coord.y || v[2].tex_coord.y != v[3].tex_coord.y)
        return false;
    int u1 = 0, u2 = 0, t1 = 0, t2 = 0;
    if (!texelEdge(v[0].tex_coord.x, m_pixelWidth, u1) || !texelEdge(v[1].tex_coord.x, m_pixelWidth, u2) ||
        !texelEdge(v[0].tex_coord.y, m_pixelHeight, t1) || !texelEdge(v[2].tex_coord.y, m_pixelHeight, t2))
        return false;
    // A copy can mirror left to right through the mirror image; it cannot mirror top to bottom.
    const bool mirrorX = (rectangle.right - rectangle.left) * static_cast<float>(u2 - u1) < 0.0f;
    const bool mirrorY = (rectangle.bottom - rectangle.top) * static_cast<float>(t2 - t1) < 0.0f;
    if (mirrorY)
        return false;
    if (rectangle.pixels.w <= 0 || rectangle.pixels.h <= 0 || u1 == u2 || t1 == t2)
        return true;
    SDL_Rect source = {std::min(u1, u2), std::min(t1, t2), std::abs(u2 - u1), std::abs(t2 - t1)};
    SDL_Texture* texture = m_texture;
    if (mirrorX) {
        // A render target's mirror image would keep its old picture.
        texture = m_renderTarget ? nullptr : mirroredTexture();
        if (!texture)
            return false;
        source.x = static_cast<int>(m_pixelWidth) - source.x - source.w;
    }
    SDL_Rect dest = rectangle.pixels;
    if (!clipScaledCopy(renderer, source, dest))
        return true;
    const SDL_Color& colour = v[0].color;
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    const int result = SDL_RenderCopy(renderer, texture, &source, &dest);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return result == 0;
}

SDL_Texture* KGraphicSDL::mirroredTexture()
{
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(m_texture, &blend);
    SDL_GetTextureScaleMode(m_texture, &scale);
    if (m_mirrored) {
        SDL_SetTextureBlendMode(m_mirrored, blend);
        SDL_SetTextureScaleMode(m_mirrored, scale);
        return m_mirrored;
    }
    if (m_mirrorFailed)
        return nullptr;
    m_mirrorFailed = true;
    int width = 0;
    int height = 0;
    if (!queryTextureSize(width, height))
        return nullptr;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
    if (!pixels || readThroughTarget(SDL_PIXELFORMAT_ARGB8888, reinterpret_cast<unsigned char*>(pixels.get()), width,
                                     height) != ReadResult::Ok)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(width);
        std::reverse(row, row + width);
    }
    SDL_Texture* mirrored = SDL_CreateTexture(KWindowSDL::getCurrentRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, width, height);
    if (!mirrored)
        return nullptr;
    if (SDL_UpdateTexture(mirrored, nullptr, pixels.get(), 4 * width) != 0) {
        SDL_DestroyTexture(mirrored);
        return nullptr;
    }
    SDL_SetTextureBlendMode(mirrored, blend);
    SDL_SetTextureScaleMode(mirrored, scale);
    m_mirrored = mirrored;
    m_mirrorFailed = false;
    return m_mirrored;
}

void KGraphicSDL::dropMirroredTexture()
{
    if (m_mirrored && KWindowSDL::getCurrentRenderer())
        SDL_DestroyTexture(m_mirrored);
    m_mirrored = nullptr;
    m_mirrorFailed = false;
}

bool KGraphicSDL::fillAsRectangles(SDL_Renderer* renderer, const SDL_Vertex* v)
{
    PixelRectangle rectangle;
    if (!rectangleOf(v, rectangle) || !sameColour(v[0].color, v[1].color) || !sameColour(v[2].color, v[3].color))
        return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    const int firstRow = std::max(rectangle.pixels.y, 0);
    const int endRow = std::min(rectangle.pixels.y + rectangle.pixels.h, viewport.h);
    if (rectangle.pixels.w <= 0 || firstRow >= endRow)
        return true;
    const SDL_Color& top = v[0].color;
    const SDL_Color& bottom = v[2].color;
    SDL_SetRenderDrawBlendMode(renderer, top.a == 255 && bottom.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float span = rectangle.bottom - rectangle.top;
    // Each row takes the colour at its centre; rows of one colour go as one rectangle.
    SDL_Rect band = {rectangle.pixels.x, firstRow, rectangle.pixels.w, 0};
    SDL_Color bandColour = top;
    for (int row = firstRow; row <= endRow; ++row) {
        SDL_Color colour = top;
        if (row < endRow && !sameColour(top, bottom)) {
            const float t = std::clamp((row + 0.5f - rectangle.top) / span, 0.0f, 1.0f);
            colour = {mixedByte(top.r, bottom.r, t), mixedByte(top.g, bottom.g, t), mixedByte(top.b, bottom.b, t),
                      mixedByte(top.a, bottom.a, t)};
        }
        if (row < endRow && band.h > 0 && sameColour(colour, bandColour)) {
            ++band.h;
            continue;
        }
        if (band.h > 0 && bandColour.a > 0) {
            SDL_SetRenderDrawColor(renderer, bandColour.r, bandColour.g, bandColour.b, bandColour.a);
            SDL_RenderFillRect(renderer, &band);
        }
        band.y = row;
        band.h = 1;
        bandColour = colour;
    }
    return true;
}
