/*
 * Turns a type name into a new default shape; callers must handle the null that an unknown name
 * gives.
 */
#include "game/world/ShapeDef.h"

#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"

ShapeDef::~ShapeDef() = default;

std::shared_ptr<ShapeDef> makeShapeDef(const std::string& typeName)
{
    if (typeName == "circle")
        return std::make_shared<ShapeDefCircle>();
    if (typeName == "poly")
        return std::make_shared<ShapeDefConPoly>();
    return nullptr;
}
