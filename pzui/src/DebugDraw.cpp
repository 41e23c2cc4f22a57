/*
 * Passes Box2D debug shapes on to Shapes, turning physics units into world units by multiplying
 * with m_physicsToWorldScale. Outlines are drawn with alpha 1.0, whatever alpha the Box2D colour
 * carries, and solid shapes get a translucent filling as well. Segments, transforms and points
 * draw nothing.
 */
#include "pzui/DebugDraw.h"

#include "pzui/Shapes.h"
#include "pzui/Vector2.h"

#include <vector>

namespace PZUI {

namespace {

// Gives an empty list for a null pointer or a count of zero or less, which also keeps a negative
// count from becoming a huge size in reserve().
std::vector<Vector2> toWorld(const b2Vec2* vertices, int32 vertexCount, double physicsToWorldScale)
{
    std::vector<Vector2> points;
    if (!vertices || vertexCount <= 0)
        return points;
    points.reserve(static_cast<std::size_t>(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i)
        points.emplace_back(vertices[i].x * physicsToWorldScale, vertices[i].y * physicsToWorldScale);
    return points;
}

} // namespace

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    Shapes::getInstance()->drawPolygon(m_view, toWorld(vertices, vertexCount, m_physicsToWorldScale), color.r,
                                       color.g, color.b, 1.0);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    const std::vector<Vector2> points = toWorld(vertices, vertexCount, m_physicsToWorldScale);
    Shapes* shapes = Shapes::getInstance();
    // The fill goes first so that the outline lies on top of it and is not tinted.
    shapes->fillPolygon(m_view, points, color.r, color.g, color.b, 0.4);
    shapes->drawPolygon(m_view, points, color.r, color.g, color.b, 1.0);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    Shapes::getInstance()->drawCircle(m_view, center.x * m_physicsToWorldScale, center.y * m_physicsToWorldScale,
                                      radius * m_physicsToWorldScale, color.r, color.g, color.b, 1.0);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                const b2Color& color)
{
    (void)axis;
    const double x = center.x * m_physicsToWorldScale;
    const double y = center.y * m_physicsToWorldScale;
    // The radius is a length and is scaled like the coordinates: at a scale of 32, a radius of 0.5
    // becomes 16.
    const double worldRadius = radius * m_physicsToWorldScale;
    Shapes* shapes = Shapes::getInstance();
    shapes->fillCircle(m_view, x, y, worldRadius, color.r, color.g, color.b, 0.5);
    shapes->drawCircle(m_view, x, y, worldRadius, color.r, color.g, color.b, 1.0);
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    (void)p1;
    (void)p2;
    (void)color;
}

void DebugDraw::DrawTransform(const b2Transform& xf) { (void)xf; }

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    (void)p;
    (void)size;
    (void)color;
}

} // namespace PZUI
