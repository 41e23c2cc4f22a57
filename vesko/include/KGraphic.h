#pragma once

#include <cstdint>

#include "KObjectListable.h"

class KVertexList;

// A picture: one texture of the current game window's renderer. Made by KEngine::createKGraphic
// once the game window object exists; the caller owns it and deletes it before the window.
//
// Sizes and source rectangles are in logical units (pixels divided by the picture scale: 2 for a
// high-resolution file, 0.5 with the half-scale flag). Colours are floats 0..1; a channel becomes
// a byte as 255 when >= 1, 0 when <= 0, else trunc(v * 255.999).
//
// Most blits pass through the current window's world transform; the ones that say "render-target
// pixels" do not. The alpha byte of the blit colour carries over from one blit to the next.
class KGraphic : public KObjectListable {
public:
    ~KGraphic() override;

    // Stored only; no draw uses the colour key.
    virtual void setColorKey(bool on, unsigned char r, unsigned char g, unsigned char b) = 0;
    virtual void setReservedFlag(bool flag) = 0;
    // Both take effect at the next load.
    virtual void setMipmapping(bool flag) = 0;
    virtual void setHalfScale(bool flag) = 0;

    // Decodes a picture file (RGB or RGBA). False, with one log line, on any failure.
    virtual bool loadPicture(const char* path, bool ignoredA = true, bool ignoredB = true,
                             bool ignoredC = false, bool ignoredD = false, bool ignoredE = false) = 0;
    virtual bool loadPictureFromPtr(const char* name, const unsigned char* data, long size,
                                    bool ignoredA = true, bool ignoredB = true, bool ignoredC = false,
                                    bool ignoredD = false, bool ignoredE = false) = 0;
    // The picture takes its alpha from the mask's first channel; both files must be the same size.
    virtual bool loadPictureWithMask(const char* picturePath, const char* maskPath,
                                     bool ignoredA = true, bool ignoredB = true,
                                     bool ignoredC = false, bool ignoredD = false) = 0;
    virtual bool loadPictureWithMaskFromPtr(const char* name, const unsigned char* data, long size,
                                            const char* maskName, const unsigned char* maskData,
                                            long maskSize, bool ignoredA = true, bool ignoredB = true,
                                            bool ignoredC = false, bool ignoredD = false) = 0;
    // pixels: width x height values whose bytes in memory are R, G, B, A. The caller keeps the array.
    virtual bool makePictureFromArray(uint32_t* pixels, int width, int height, bool flagA, bool flagB,
                                      bool ignoredA = false, bool ignoredB = false) = 0;
    virtual void pollArray() = 0;
    virtual void freePicture() = 0;

    // An off-screen picture that starts cleared to transparent. False when the renderer cannot make it.
    virtual bool makeRenderTarget(int width, int height, bool ignoredA = true, bool ignoredB = true,
                                  bool ignoredC = false) = 0;
    virtual void setReservedMark() = 0;
    // Draws between begin and end go into this render target; end returns to the window (not to an
    // outer target). Pictures that are not render targets ignore both.
    virtual void beginRenderToTarget() = 0;
    virtual void endRenderToTarget() = 0;
    virtual bool isRenderTargetLost() = 0;
    virtual bool grabBackBuffer(int ignoredA = 0, int ignoredB = 0, int ignoredC = 0) = 0;

    virtual float getWidth() = 0;
    virtual float getHeight() = 0;
    virtual float getSurfaceWidth() = 0;
    virtual float getSurfaceHeight() = 0;

    virtual void setTextureQuality(bool linear) = 0;
    // 0 additive, 1 alpha blending; other modes keep the current blending.
    virtual void setAlphaMode(int mode) = 0;
    virtual void setAlphaOp(int ignoredA, int ignoredB) = 0;
    // 1 repeats texture coordinates outside 0..1, anything else clamps them.
    virtual void setTextureWrap(int mode) = 0;
    virtual void setBlitColor(float r, float g, float b, float a) = 0;
    virtual void resetBlitColor() = 0;

    virtual void plotPixel(float x, float y, float r, float g, float b, float a) = 0;
    // The line ignores the world transform; the others pass their corners through it.
    virtual void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    // Corners in order around the quad. The colours follow the drawing order corners 1, 2, 4, 3: for
    // corners top-left, top-right, bottom-right, bottom-left they are top-left, top-right,
    // bottom-left, bottom-right.
    virtual void drawQuadColors(float x1, float y1, float x2, float y2, float x3, float y3,
                                float x4, float y4,
                                float r1, float g1, float b1, float a1,
                                float r2, float g2, float b2, float a2,
                                float r3, float g3, float b3, float a3,
                                float r4, float g4, float b4, float a4) = 0;
    virtual void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                          float r, float g, float b, float a) = 0;

    virtual void blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                          bool flipX = false, bool flipY = false) = 0;
    virtual void blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                            float angle, float zoom, bool flipX = false, bool flipY = false,
                            float centreX = 0, float centreY = 0) = 0;
    // Draws the source rectangle with its top-left at (dx, dy), at the alpha of the last blit.
    virtual void blitRectAt(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                            bool flipX = false, bool flipY = false) = 0;
    virtual void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                 float angle, float zoom, float alpha, bool flipX = false,
                                 bool flipY = false, float centreX = 0, float centreY = 0) = 0;
    // Source corners and destination corners in order around their quads; the destination is in
    // render-target pixels. Draws with the current blit colour, alpha byte included.
    virtual void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                   float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                   float dx3, float dy3, float dx4, float dy4) = 0;
    // Destination rectangle in render-target pixels.
    virtual void blitStretchRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                 float dx2, float dy2, float alpha, float ignoredA = 0,
                                 bool flipX = false, bool flipY = false, bool ignoredB = false,
                                 bool ignoredC = false) = 0;
    virtual void blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           bool flipX = false, bool flipY = false) = 0;
    virtual void blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX = false, bool flipY = false,
                             float centreX = 0, float centreY = 0) = 0;
    virtual void blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                bool flipX = false, bool flipY = false) = 0;
    // The main blit. The source rectangle's top-left lands on (dx, dy) at angle 0 and zoom 1; the
    // picture turns (anticlockwise on screen for positive degrees) and zooms about its centre moved
    // by (centreX, centreY). Draws nothing unless zoom > 0 and alpha > 0.
    virtual void blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                  float angle, float zoom, float alpha, bool flipX = false,
                                  bool flipY = false, float centreX = 0, float centreY = 0) = 0;
    // Scaled by zoomX, zoomY first, then turned. Draws nothing unless zoomX > 0 and alpha > 0.
    virtual void blitAlphaRectFxZoomXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                       float angle, float zoomX, float zoomY, float alpha,
                                       bool flipX = false, bool flipY = false, float centreX = 0,
                                       float centreY = 0) = 0;
    // The matrix b0..b5 maps a local point (x, y) of the rectangle (0, 0)-(w, h) to
    // (b0 x + b1 y + b2, b3 x + b4 y + b5), then the world transform applies. Corner colours are
    // top-left, top-right, bottom-left, bottom-right; alpha only gates the draw.
    virtual void blitMatrixColors(float sx1, float sy1, float sx2, float sy2,
                                  float b0, float b1, float b2, float b3, float b4, float b5,
                                  float alpha,
                                  float r1, float g1, float b1c, float a1,
                                  float r2, float g2, float b2c, float a2,
                                  float r3, float g3, float b3c, float a3,
                                  float r4, float g4, float b4c, float a4) = 0;
    virtual void blitMatrix(float sx1, float sy1, float sx2, float sy2,
                            float b0, float b1, float b2, float b3, float b4, float b5, float alpha) = 0;
    // The source rectangle's corners (clockwise from top-left) map onto the four destination
    // corners, which pass through the matrix and the world transform.
    virtual void blitMatrixQuad(float sx1, float sy1, float sx2, float sy2,
                                float b0, float b1, float b2, float b3, float b4, float b5,
                                float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                float dx4, float dy4, float ignoredA, float ignoredB, float ignoredC,
                                float alpha) = 0;
    // Draws the list's triangles textured with this picture through world x matrix. The blit colour
    // does not apply: the vertex colours do.
    virtual void drawVertexList(KVertexList* list, float b0, float b1, float b2, float b3, float b4,
                                float b5) = 0;
    virtual void blitAlphaRectMaskedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                      float maskX, float maskY, float angle, float zoom, float alpha,
                                      bool flipX, bool flipY, float centreX, float centreY) = 0;

    // kind 3 PNG, 1 JPEG (quality 85), 0 BMP. True only when the file was written.
    virtual bool savePicture(const char* path, int kind) = 0;
    // As readPixels.
    virtual void copyPixels(uint32_t** outPixels) = 0;
    virtual float get3dUDivider() = 0;
    virtual float get3dVDivider() = 0;
    virtual bool getReservedFalse() = 0;

    virtual void blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                   float angle, float zoom, bool flipX = false, bool flipY = false,
                                   float centreX = 0, float centreY = 0) = 0;
    virtual void blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                        float angle, float zoom, float alpha, bool flipX = false,
                                        bool flipY = false, float centreX = 0, float centreY = 0) = 0;
    virtual void blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float zoom, bool flipX = false, bool flipY = false,
                                    float centreX = 0, float centreY = 0) = 0;
    virtual void blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                         float angle, float zoom, float alpha, bool flipX = false,
                                         bool flipY = false, float centreX = 0, float centreY = 0) = 0;

    // *outPixels receives a new array of the texture's pixel width x height, row by row, A R G B
    // from the high byte down, that the caller frees with delete[]; null when the picture cannot be
    // read.
    virtual void readPixels(uint32_t** outPixels) = 0;
    virtual void reservedNoOp(int value) = 0;

    // Render targets only (others: nothing): every pixel becomes this colour, its alpha included
    // (each channel by the colour rule). What the renderer draws into is left as it was.
    virtual void clearRenderTarget(float r, float g, float b, float a) = 0;
    // As drawLine, with both ends passed through the world transform as the fills' corners are.
    virtual void drawWorldLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
};
