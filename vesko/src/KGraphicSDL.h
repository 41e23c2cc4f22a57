#pragma once

#include <cstdint>

#include "KGraphic.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

// The SDL renderer's picture. Every textured draw is indexed triangles through SDL_RenderGeometry,
// by way of KGeometrySDL (SDL's software renderer gets a quad that is a rectangle on the screen as a
// rectangle copy, and triangles too large for its arithmetic in pieces).
// A wrap-mode picture whose texture coordinates leave 0..1 is drawn in pieces split on the texture's
// grid lines, each re-based into 0..1, since the stock renderer has no repeat mode.
class KGraphicSDL : public KGraphic {
public:
    static constexpr int kRenderTargetStackSize = 4;

    KGraphicSDL();
    ~KGraphicSDL() override;
    KGraphicSDL(const KGraphicSDL&) = delete;
    KGraphicSDL& operator=(const KGraphicSDL&) = delete;

    // Empties the render-target stack; the game window calls it when it is created.
    static void resetRenderTargetStack();
    // Top of the render-target stack (the picture being drawn into), null when drawing to the window.
    static KGraphicSDL* getCurrentRenderTarget();

    void setColorKey(bool on, unsigned char r, unsigned char g, unsigned char b) override;
    void setReservedFlag(bool flag) override;
    void setMipmapping(bool flag) override;
    void setHalfScale(bool flag) override;

    bool loadPicture(const char* path, bool ignoredA, bool ignoredB, bool ignoredC, bool ignoredD,
                     bool ignoredE) override;
    bool loadPictureFromPtr(const char* name, const unsigned char* data, long size, bool ignoredA,
                            bool ignoredB, bool ignoredC, bool ignoredD, bool ignoredE) override;
    bool loadPictureWithMask(const char* picturePath, const char* maskPath, bool ignoredA,
                             bool ignoredB, bool ignoredC, bool ignoredD) override;
    bool loadPictureWithMaskFromPtr(const char* name, const unsigned char* data, long size,
                                    const char* maskName, const unsigned char* maskData, long maskSize,
                                    bool ignoredA, bool ignoredB, bool ignoredC, bool ignoredD) override;
    bool makePictureFromArray(uint32_t* pixels, int width, int height, bool flagA, bool flagB,
                              bool ignoredA, bool ignoredB) override;
    void pollArray() override;
    void freePicture() override;

    bool makeRenderTarget(int width, int height, bool ignoredA, bool ignoredB, bool ignoredC) override;
    void setReservedMark() override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override;
    bool grabBackBuffer(int ignoredA, int ignoredB, int ignoredC) override;

    float getWidth() override;
    float getHeight() override;
    float getSurfaceWidth() override;
    float getSurfaceHeight() override;

    void setTextureQuality(bool linear) override;
    void setAlphaMode(int mode) override;
    void setAlphaOp(int ignoredA, int ignoredB) override;
    void setTextureWrap(int mode) override;
    void setBlitColor(float r, float g, float b, float a) override;
    void resetBlitColor() override;

    void plotPixel(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuadColors(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                        float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2,
                        float r3, float g3, float b3, float a3, float r4, float g4, float b4,
                        float a4) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  float r, float g, float b, float a) override;

    void blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy, bool flipX,
                  bool flipY) override;
    void blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy, float angle,
                    float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitRectAt(float sx1, float sy1, float sx2, float sy2, short dx, short dy, bool flipX,
                    bool flipY) override;
    void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy, float angle,
                         float zoom, float alpha, bool flipX, bool flipY, float centreX,
                         float centreY) override;
    void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                           float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                           float dx4, float dy4) override;
    void blitStretchRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                         float dy2, float alpha, float ignoredA, bool flipX, bool flipY,
                         bool ignoredB, bool ignoredC) override;
    void blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                   bool flipY) override;
    void blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                     float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                        bool flipY) override;
    void blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                          float zoom, float alpha, bool flipX, bool flipY, float centreX,
                          float centreY) override;
    void blitAlphaRectFxZoomXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                               float angle, float zoomX, float zoomY, float alpha, bool flipX,
                               bool flipY, float centreX, float centreY) override;
    void blitMatrixColors(float sx1, float sy1, float sx2, float sy2, float b0, float b1, float b2,
                          float b3, float b4, float b5, float alpha, float r1, float g1, float b1c,
                          float a1, float r2, float g2, float b2c, float a2, float r3, float g3,
                          float b3c, float a3, float r4, float g4, float b4c, float a4) override;
    void blitMatrix(float sx1, float sy1, float sx2, float sy2, float b0, float b1, float b2, float b3,
                    float b4, float b5, float alpha) override;
    void blitMatrixQuad(float sx1, float sy1, float sx2, float sy2, float b0, float b1, float b2,
                        float b3, float b4, float b5, float dx1, float dy1, float dx2, float dy2,
                        float dx3, float dy3, float dx4, float dy4, float ignoredA, float ignoredB,
                        float ignoredC, float alpha) override;
    void drawVertexList(KVertexList* list, float b0, float b1, float b2, float b3, float b4,
                        float b5) override;
    void blitAlphaRectMaskedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              float maskX, float maskY, float angle, float zoom, float alpha,
                              bool flipX, bool flipY, float centreX, float centreY) override;

    bool savePicture(const char* path, int kind) override;
    void copyPixels(uint32_t** outPixels) override;
    float get3dUDivider() override;
    float get3dVDivider() override;
    bool getReservedFalse() override;

    void blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy, float angle,
                           float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                float angle, float zoom, float alpha, bool flipX, bool flipY,
                                float centreX, float centreY) override;
    void blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                            float zoom, bool flipX, bool flipY, float centreX, float centreY) override;
    void blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                 float centreX, float centreY) override;

    void readPixels(uint32_t** outPixels) override;
    void reservedNoOp(int value) override;
    void clearRenderTarget(float r, float g, float b, float a) override;
    void drawWorldLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;

    // For the engine's own drawing code and tests.
    SDL_Texture* getTexture() const { return m_texture; }
    float getPixelWidth() const { return m_pixelWidth; }
    float getPixelHeight() const { return m_pixelHeight; }
    float getPictureScale() const { return m_pictureScale; }
    bool isRenderTarget() const { return m_renderTarget; }
    int getTextureWrap() const { return m_wrapMode; }
    bool getMipmapping() const { return m_mipmap; }
    int getAlphaMode() const { return m_alphaMode; }
    // The blit colour's bytes r, g, b, a; the alpha byte is the last blit's effective alpha.
    const unsigned char* getBlitColorBytes() const { return m_blitColor; }

    // Draws triangles of this picture, splitting them on the grid lines when the picture wraps and
    // the texture coordinates leave 0..1. Returns SDL's answer (0 on success).
    int renderTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);

    // True when every (u, v) pair of the array lies within 0..1.
    static bool texCoordsInUnitRange(const float* texCoords, int count);

private:
    // SDL's software renderer only. A quad (vertices top-left, top-right, bottom-left,
    // bottom-right) that is a rectangle on the screen, in one colour, drawn as one rectangle copy;
    // false when it is no such rectangle and the caller draws its triangles.
    bool copyAsRectangle(SDL_Renderer* renderer, const SDL_Vertex* vertices);
    // The same for an untextured quad in one colour or a top-to-bottom gradient, drawn as fills.
    static bool fillAsRectangles(SDL_Renderer* renderer, const SDL_Vertex* vertices);
    // The texture mirrored left to right, made on first use; null when it cannot be made.
    SDL_Texture* mirroredTexture();
    void dropMirroredTexture();
    void texturedQuad(float sx1, float sy1, float sx2, float sy2, float offsetX, float offsetY,
                      bool flipX, bool flipY, const unsigned char* cornerColors);
    void setAlphaByte(float alpha);
    // Logs its failure; path null gives the message of a picture made from an array.
    static SDL_Texture* textureFromPixels(void* pixels, int width, int height, int channels,
                                         const char* path);
    void adoptTexture(SDL_Texture* texture, int pixelWidth, int pixelHeight, float scale);

    enum class ReadResult { Ok, Failed, ReadBackFailed };
    bool queryTextureSize(int& width, int& height);
    // Copies the texture through a temporary target and reads it back as 4-byte pixels.
    ReadResult readThroughTarget(uint32_t format, unsigned char* out, int width, int height);

    SDL_Texture* m_texture = nullptr;
    float m_pixelWidth = 0;
    float m_pixelHeight = 0;
    float m_logicalWidth = 0;
    float m_logicalHeight = 0;
    bool m_renderTarget = false;
    unsigned char m_blitColor[4] = {255, 255, 255, 255};
    float m_pictureAlpha = 1.0f;
    int m_alphaMode = 1;
    int m_sdlBlendMode = 1;
    bool m_mipmap = false;
    bool m_linearFiltering = true;
    int m_wrapMode = 0;
    bool m_colorKeyOn = false;
    uint32_t m_colorKey = 0;
    bool m_reservedFlag = false;
    bool m_halfScale = false;
    float m_pictureScale = 1.0f;
    uint32_t* m_arrayPixels = nullptr;
    bool m_arrayFlagA = false;
    bool m_arrayFlagB = false;
    bool m_reservedMark = false;
    SDL_Texture* m_mirrored = nullptr;
    bool m_mirrorFailed = false;
};
