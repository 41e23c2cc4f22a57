#pragma once

#include <memory>

class ElementEntity;
class Level;

// What the level world needs around a reader for one input: the settings, a graphics folder with a
// small image map (no picture), the normal frame step, a fixed random sequence and a creature
// definition "fish" for records to name. Every singleton the world touches is deleted afterwards.
class WorldSetup {
public:
    WorldSetup();
    ~WorldSetup();
    WorldSetup(const WorldSetup&) = delete;
    WorldSetup& operator=(const WorldSetup&) = delete;

    // An empty level with its element engine, as the level tests make one.
    static std::unique_ptr<Level> newLevel();
    // The registered prototype.
    const std::shared_ptr<ElementEntity>& fish() const { return m_fish; }
    // Forgets the entities that scripts could find, before a second level is loaded.
    void forgetEntities();

private:
    std::shared_ptr<ElementEntity> m_fish;
};
