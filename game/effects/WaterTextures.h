#pragma once

// The pictures the water surfaces tile, one per climate, and the plain "white" picture of coloured
// strips. Created on first use; the GUI manager's destructor deletes it before the engine window
// goes. Main thread only.
class WaterTextures {
public:
    static WaterTextures* getInstance();
    // Frees the textures; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    WaterTextures(const WaterTextures&) = delete;
    WaterTextures& operator=(const WaterTextures&) = delete;

private:
    WaterTextures() = default;
    ~WaterTextures() = default;

    static WaterTextures* s_instance;
};
