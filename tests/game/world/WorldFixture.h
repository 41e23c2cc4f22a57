#pragma once

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/play/ScriptableEntities.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/DebugLog.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace worldtest {

using LogCapture = testsupport::LogCapture;

// A square of side 1 centred on the owner, in its shape units.
inline std::shared_ptr<ShapeDefConPoly> unitSquare()
{
    auto square = std::make_shared<ShapeDefConPoly>();
    square->addPoint(Vector2(-0.5, -0.5), true);
    square->addPoint(Vector2(0.5, -0.5), true);
    square->addPoint(Vector2(0.5, 0.5), true);
    square->addPoint(Vector2(-0.5, 0.5), true);
    return square;
}

inline std::shared_ptr<ShapeDefs> setOf(const std::shared_ptr<ShapeDef>& shape)
{
    auto shapes = std::make_shared<ShapeDefs>();
    shapes->addShape(shape);
    return shapes;
}

// A rectangular wall blocking everything, centred on the point.
inline std::shared_ptr<ElementWall> wallBox(const Vector2& centre, double width, double height)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(centre);
    wall->setWidth(width);
    wall->setHeight(height);
    auto slab = std::make_shared<ShapeDefConPoly>();
    const double half = 0.5 * height / width;
    for (const Vector2& corner : {Vector2(-0.5, -half), Vector2(0.5, -half), Vector2(0.5, half), Vector2(-0.5, half)})
        slab->addPoint(corner, true);
    wall->getShapes()->addShape(slab);
    return wall;
}

// A level of one layer with its element world, stepped through one camera at the origin.
class TestLevel {
public:
    TestLevel()
        : m_level(std::make_unique<Level>())
    {
        auto* engine = new ElementEngine(nullptr);
        engine->setLevel(m_level.get());
        m_level->setElementEngine(engine);
        m_layer = engine->addLayer();
    }

    Level& level() { return *m_level; }
    ElementEngine& engine() { return *m_level->getElementEngine(); }
    Layer& layer() { return *m_layer; }

    // Files the element in the layer, which gives it its body; an entity also gets the level.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& element)
    {
        if (auto* entity = dynamic_cast<ElementEntity*>(element.get()))
            entity->setLevel(m_level.get());
        m_layer->addElement(element);
        return element;
    }

    // Water 4000 deep from the surface at y, across the level; the level side-scrolls. A drawn
    // surface is drawn as it is seen from above and below.
    void addWater(double surface, bool drawnSurface = false)
    {
        auto water = std::make_shared<ElementWater>();
        water->setShowSurface(drawnSurface);
        water->setSurfaceTracking(drawnSurface);
        water->setCentre(Vector2(0, surface));
        water->setCorner2(Vector2(3000, 4000));
        water->setCorner1(Vector2(-3000, 0));
        m_level->getWaterAreas()->addWaterArea(water);
        m_level->setSideScroll(true);
    }

    void step(int updates = 1)
    {
        const Camera* cameras[] = {&m_camera};
        for (int i = 0; i < updates; ++i)
            engine().update(cameras, 1);
    }

    Camera& camera() { return m_camera; }

private:
    std::unique_ptr<Level> m_level;
    Layer* m_layer = nullptr;
    Camera m_camera;
};

// A per-user folder of its own (the options live there), a graphics folder without pictures, the
// normal frame step and a fixed random sequence; every singleton the level world touches is
// deleted afterwards.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture()
    {
        ImageMaps::setFolder(m_graphics.path());
        Options::getInstance();
        Timer::setFrameStep(0.016);
        seedRandomDraw(12345);
    }

    ~WorldFixture() override
    {
        ScriptableEntities::deleteInstance();
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        CombineEffects::deleteInstance();
        Cheats::deleteInstance();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        Options::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
        InteractionRule::setPlayerTypeId(-1);
        ElementEngine::clearViews();
    }

    // A creature prototype whose body is one circle across its whole width: natural size 100 x 100,
    // coverage 0.6, an area that gives it the width asked.
    static std::shared_ptr<ElementEntity> makeCreature(const std::string& name, double width)
    {
        auto creature = std::make_shared<ElementEntity>();
        creature->setName(name, true);
        creature->setNaturalWidth(100);
        creature->setNaturalHeight(100);
        creature->computeBounds();
        creature->setCollisionShapes(setOf(std::make_shared<ShapeDefCircle>(Vector2(), 0.5)));
        const double area = creature->areaFromWidth(width);
        creature->setArea(area);
        creature->setDisplayedArea(area);
        creature->onSizeChanged();
        creature->resetGrowth();
        return creature;
    }

    testsupport::UserFolder m_user;
    testsupport::TempDir m_graphics;
};

} // namespace worldtest
