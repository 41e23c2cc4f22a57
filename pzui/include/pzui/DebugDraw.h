#pragma once

#include <box2d/b2_draw.h>

namespace PZUI {

class ViewMapping;

// Lets the physics world draw its bodies through Shapes: physics positions and lengths are scaled
// to world units by the scale its owner gives and drawn through the view, in the physics engine's
// colour. Segments, transforms and points are not drawn.
class DebugDraw : public b2Draw {
public:
    DebugDraw() = default;
    ~DebugDraw() override = default;

    // The view to draw through (not owned); null to take it away.
    void setView(ViewMapping* view) { m_view = view; }
    ViewMapping* getView() const { return m_view; }
    // World units per physics unit; 1 until the owner sets its world's scale.
    void setPhysicsToWorldScale(double scale) { m_physicsToWorldScale = scale; }
    double getPhysicsToWorldScale() const { return m_physicsToWorldScale; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    // Filled at alpha 0.4, then outlined.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    // Filled at alpha 0.5, then outlined; the axis is not drawn.
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    ViewMapping* m_view = nullptr;
    double m_physicsToWorldScale = 1.0;
};

} // namespace PZUI
