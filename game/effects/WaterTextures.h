#pragma once

class ImageMap;

// The pictures the water surfaces tile, one per climate, and the plain "white" picture of coloured
// strips. Created on first use; the GUI manager's destructor deletes it before the engine window
// goes. Main thread only.
class WaterTextures {
public:
    static WaterTextures* getInstance();
    // Frees the textures; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The maps by index: the tile pictures of climates 0 to 2, then "white".
    static constexpr int kTropical = 0;
    static constexpr int kTemperate = 1;
    static constexpr int kArctic = 2;
    static constexpr int kWhite = 3;
    static constexpr int kMapCount = 4;
    // Null outside 0..3 and while the map is not loaded.
    ImageMap* getMap(int index) const { return index >= 0 && index < kMapCount ? m_maps[index] : nullptr; }

    WaterTextures(const WaterTextures&) = delete;
    WaterTextures& operator=(const WaterTextures&) = delete;

private:
    WaterTextures() = default;
    ~WaterTextures() = default;

    static WaterTextures* s_instance;

    ImageMap* m_maps[kMapCount] = {};
};
