#pragma once

// The water areas of one level. Each area borrows four particle engines from the shared pools
// while its sub-level is current and gives them back when the game moves on. So far the level
// world creates no water areas, so both passes have nothing to hand over.
class WaterAreas {
public:
    WaterAreas() = default;
    virtual ~WaterAreas() = default;

    // Every area takes its pooled engines; the game window calls it for the current sub-level.
    virtual void acquireEngines();
    // Every area gives its pooled engines back.
    virtual void releaseEngines();

    WaterAreas(const WaterAreas&) = delete;
    WaterAreas& operator=(const WaterAreas&) = delete;
};
