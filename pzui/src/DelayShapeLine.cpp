/*
 * Stores a line's end points and colour until draw() hands them to Shapes.
 */
#include "pzui/DelayShapeLine.h"

#include "pzui/Shapes.h"

namespace PZUI {

DelayShapeLine::DelayShapeLine(bool useView, double x1, double y1, double x2, double y2,
                               double r, double g, double b, double a)
    : m_useView(useView), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_r(r), m_g(g), m_b(b), m_a(a)
{
}

void DelayShapeLine::draw(ViewMapping* view)
{
    // The caller's view is ignored unless m_useView is set.
    ViewMapping* through = m_useView ? view : nullptr;
    Shapes::getInstance()->drawLine(through, m_x1, m_y1, m_x2, m_y2, m_r, m_g, m_b, m_a);
}

} // namespace PZUI
