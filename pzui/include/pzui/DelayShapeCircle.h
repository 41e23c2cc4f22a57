#pragma once

#include "pzui/DelayShape.h"
#include "pzui/Vector2.h"

namespace PZUI {

// A queued circle, outlined or filled.
class DelayShapeCircle : public DelayShape {
public:
    DelayShapeCircle(bool useView, const Vector2& centre, double radius, double r, double g,
                     double b, double a, bool filled);

    // Through the view only when the shape was queued to use one, else in screen pixels.
    void draw(ViewMapping* view) override;

private:
    bool m_useView;
    Vector2 m_centre;
    double m_radius;
    double m_r;
    double m_g;
    double m_b;
    double m_a;
    bool m_filled;
};

} // namespace PZUI
