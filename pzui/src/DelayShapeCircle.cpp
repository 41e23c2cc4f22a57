/*
 * Stores a circle's geometry, colour and fill choice until draw() hands them to Shapes.
 */
#include "pzui/DelayShapeCircle.h"

#include "pzui/Shapes.h"

namespace PZUI {

DelayShapeCircle::DelayShapeCircle(bool useView, const Vector2& centre, double radius, double r,
                                   double g, double b, double a, bool filled)
    : m_useView(useView), m_centre(centre), m_radius(radius), m_r(r), m_g(g), m_b(b), m_a(a),
      m_filled(filled)
{
}

void DelayShapeCircle::draw(ViewMapping* view)
{
    // Without m_useView a null view is passed on, even if the caller supplies one.
    ViewMapping* through = m_useView ? view : nullptr;
    Shapes* shapes = Shapes::getInstance();
    if (m_filled)
        shapes->fillCircle(through, m_centre.x, m_centre.y, m_radius, m_r, m_g, m_b, m_a);
    else
        shapes->drawCircle(through, m_centre.x, m_centre.y, m_radius, m_r, m_g, m_b, m_a);
}

} // namespace PZUI
