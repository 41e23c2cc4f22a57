#pragma once

#include <array>

class ImageMap;
class KGraphic;

// The pictures the water surfaces tile, one per climate, and the plain "white" picture of coloured
// strips. Created on first use; the GUI manager's destructor deletes it before the engine window
// goes. The pictures stay loaded for its whole life, outside the maps that load by need. Main
// thread only.
class WaterTextures {
public:
    static constexpr int kClimateCount = 3;

    // Made and loaded on the first call; a picture that cannot be loaded leaves its map unloaded
    // (one log line) and the others usable.
    static WaterTextures* getInstance();
    // Frees the textures; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The tile of climate 0 (tropical), 1 (temperate) or 2 (arctic), set to repeat beyond its
    // edges; null for any other climate. Owned here: valid until deleteInstance.
    ImageMap* getTileImage(int climate) const;
    ImageMap* getWhiteImage() const { return m_maps[kWhiteIndex]; }

    // Light drawn small and spread over a view: the canvas is this many times smaller than the
    // view each way.
    static constexpr int kLightCanvasDivisor = 4;
    // The light canvas for a view of that size, cleared to white at zero opacity and blending as a
    // picture does; remade when the view's size changes. Owned here; null when no render target
    // can be made.
    KGraphic* getClearedLightCanvas(int viewWidth, int viewHeight);

    WaterTextures(const WaterTextures&) = delete;
    WaterTextures& operator=(const WaterTextures&) = delete;

private:
    static constexpr int kWhiteIndex = kClimateCount;

    WaterTextures();
    ~WaterTextures();

    std::array<ImageMap*, kClimateCount + 1> m_maps{};
    KGraphic* m_lightCanvas = nullptr;
    int m_lightCanvasWidth = 0;
    int m_lightCanvasHeight = 0;

    static WaterTextures* s_instance;
};
