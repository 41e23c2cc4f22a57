#pragma once

#include "game/entities/ElementEntity.h"
#include "game/world/ElementWall.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/Vector2.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// What the world benchmarks share: a per-user folder of their own and the walls and circles their
// scenes are built from.
namespace benchworld {

// The per-user data (the options the entities read) in a folder of its own, removed afterwards; the
// 16 ms step and a fixed random sequence, so that runs compare.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        ImageMaps::setFolder(m_path);
        Timer::setFrameStep(0.016);
        seedRandomDraw(1);
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    std::string m_path;
};

inline Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

inline std::shared_ptr<ShapeDefs> circleSet(const Vector2& centre, double radius)
{
    auto shapes = std::make_shared<ShapeDefs>();
    shapes->addShape(std::make_shared<ShapeDefCircle>(centre, radius));
    return shapes;
}

// A solid box of that size centred on the point.
inline std::shared_ptr<ElementWall> wallAt(const Vector2& at, double width, double height)
{
    auto wall = std::make_shared<ElementWall>();
    wall->setPosition(at);
    wall->setWidth(width);
    wall->setHeight(height);
    auto box = std::make_shared<ShapeDefConPoly>();
    const double half = 0.5 * height / width;
    for (const Vector2& corner : {Vector2(-0.5, -half), Vector2(0.5, -half), Vector2(0.5, half), Vector2(-0.5, half)})
        box->addPoint(corner, true);
    wall->getShapes()->addShape(box);
    return wall;
}

// A round creature of its own type, 100 by 100 natural units, grown to the width.
inline std::shared_ptr<ElementEntity> creature(const std::string& name, double width)
{
    auto entity = std::make_shared<ElementEntity>();
    entity->setNameAndType(name, name);
    entity->setNaturalWidth(100);
    entity->setNaturalHeight(100);
    entity->computeBounds();
    entity->setCollisionShapes(circleSet(Vector2(), 0.5));
    const double area = entity->areaFromWidth(width);
    entity->setArea(area);
    entity->setDisplayedArea(area);
    entity->onSizeChanged();
    entity->resetGrowth();
    return entity;
}

} // namespace benchworld
