#include "game/world/Level.h"

#include "game/effects/WaterAreas.h"
#include "game/world/ElementEngine.h"

Level::Level() : m_waterAreas(std::make_unique<WaterAreas>())
{
}

Level::~Level()
{
    m_waterAreas.reset();
    m_engine.reset();
}

void Level::load(const std::string& name, bool editing)
{
    // The level files' layers and elements are read by the level world's loader; what the
    // multi-level reader relies on is the name the level was loaded under.
    (void)editing;
    setName(name);
}

void Level::setElementEngine(ElementEngine* engine)
{
    m_engine.reset(engine);
}

void Level::setScale(double scale)
{
    if (scale > 1e-19)
        m_scale = scale;
}
