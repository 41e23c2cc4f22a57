/*
 * Draws lines, rectangles, circles and polygons through one shared KGraphic. Each immediate call
 * may take a view that maps its coordinates to the screen; with a null view they are taken as
 * screen pixels. Larger shapes are built from the line, rectangle and quad calls, which drop the
 * drawing when no picture can be had. Delayed shapes are instead stored in a list, drawn when
 * drawDelayedShapes is called, and kept until clearDelayedShapes frees them.
 */
#include "pzui/Shapes.h"

#include "KEngine.h"
#include "KGraphic.h"

#include "pzui/Colour.h"
#include "pzui/DebugLog.h"
#include "pzui/DelayShapeCircle.h"
#include "pzui/DelayShapeLine.h"
#include "pzui/Utilities.h"
#include "pzui/Vector2.h"
#include "pzui/ViewMapping.h"

#include <algorithm>
#include <cmath>

Shapes* Shapes::s_instance = nullptr;

namespace {

const double kPi = 3.14159265359;
const int kFewestCircleSegments = 10;
const int kMostCircleSegments = 100;

// Without a view the values are screen pixels already.
double screenX(const PZUI::ViewMapping* view, double x) { return view ? view->toScreenX(x) : x; }
double screenY(const PZUI::ViewMapping* view, double y) { return view ? view->toScreenY(y) : y; }
// Distances use the horizontal scale alone, so a circle stays round under any view.
double screenDistance(const PZUI::ViewMapping* view, double d) { return view ? view->scaleX(d) : d; }

float f(double value) { return static_cast<float>(value); }

} // namespace

Shapes* Shapes::getInstance()
{
    if (!s_instance) {
        DebugLog::getInstance()->write("CreateKGraphic in Shapes");
        s_instance = new Shapes();
    }
    return s_instance;
}

// Clearing the pointer lets a later getInstance build a fresh object. Pointers that callers kept
// from before are no longer valid.
void Shapes::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Shapes::Shapes() { m_picture = KEngine::createKGraphic(); }

Shapes::~Shapes()
{
    // The list holds plain pointers that this object owns, so shapes still waiting must be freed
    // here.
    clearDelayedShapes();
    delete m_picture;
    m_picture = nullptr;
}

// Tries again on each call until a picture exists, and may still return null, which is why the
// callers test the result.
KGraphic* Shapes::picture()
{
    // Shapes may be asked for before the game window exists; the picture comes with the window.
    if (!m_picture)
        m_picture = KEngine::createKGraphic();
    return m_picture;
}

void Shapes::drawLine(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;
    graphic->drawWorldLine(f(screenX(view, x1)), f(screenY(view, y1)), f(screenX(view, x2)),
                           f(screenY(view, y2)), f(r), f(g), f(b), f(a));
}

void Shapes::fillRect(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;
    // The renderer fills a rectangle of no width or height as a line of pixels.
    if (x1 == x2 || y1 == y2)
        return;
    // KGraphic's drawRect fills the area, while the drawRect of this class draws only the outline.
    graphic->drawRect(f(screenX(view, x1)), f(screenY(view, y1)), f(screenX(view, x2)),
                      f(screenY(view, y2)), f(r), f(g), f(b), f(a));
}

void Shapes::drawRect(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                      double r, double g, double b, double a)
{
    drawLine(view, x1, y1, x2, y1, r, g, b, a);
    drawLine(view, x1, y2, x2, y2, r, g, b, a);
    drawLine(view, x1, y1, x1, y2, r, g, b, a);
    drawLine(view, x2, y1, x2, y2, r, g, b, a);
}

// The side strips take the full height, and the top and bottom strips only the width between them.
// No area is painted twice, which would show with a translucent colour. The inner rectangle must
// lie within the outer one; where their edges touch, the empty strip is dropped by fillRect.
void Shapes::fillFrame(PZUI::ViewMapping* view, double outerX1, double outerY1, double outerX2,
                       double outerY2, double innerX1, double innerY1, double innerX2,
                       double innerY2, double r, double g, double b, double a)
{
    fillRect(view, outerX1, outerY1, innerX1, outerY2, r, g, b, a);
    fillRect(view, innerX2, outerY1, outerX2, outerY2, r, g, b, a);
    fillRect(view, innerX1, outerY1, innerX2, innerY1, r, g, b, a);
    fillRect(view, innerX1, innerY2, innerX2, outerY2, r, g, b, a);
}

void Shapes::drawCircle(PZUI::ViewMapping* view, double x, double y, double radius,
                        double r, double g, double b, double a)
{
    drawCircleLines(view, x, y, radius, r, g, b, a);
}

void Shapes::drawCircleLines(PZUI::ViewMapping* view, double x, double y, double radius,
                             double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;

    x = screenX(view, x);
    y = screenY(view, y);
    radius = screenDistance(view, radius);
    // Skips a circle whose bounding box lies wholly outside the view. Without a view there are no
    // bounds to test, so the circle is always drawn.
    if (view && (x + radius < view->getScreenX() || y + radius < view->getScreenY() ||
                 x - radius > view->screenRight() || y - radius > view->screenBottom()))
        return;

    // This is an eighth of the circumference, so each segment is about 8 pixels long. Radius 40
    // gives 31 segments, while radius 10 would give 7 and is raised to 10.
    const double segmentsWanted = radius * kPi * 0.25;
    // Also the count for a radius that is not a number.
    int segments = kMostCircleSegments;
    // Comparing before the cast also keeps a huge radius from overflowing the int.
    if (segmentsWanted < kMostCircleSegments)
        segments = std::max(kFewestCircleSegments, static_cast<int>(segmentsWanted));

    const Vector2 centre(x, y);
    const double step = 360.0 / segments;
    for (int i = 0; i < segments; ++i) {
        Vector2 from(radius, 0.0);
        from.rotate(i * step);
        Vector2 to(radius, 0.0);
        // The end angle is computed just as the next segment's start angle will be, so the
        // segments join without gaps.
        to.rotate((i + 1) * step);
        // The centre is added only after the turn, because rotate works about the origin.
        from += centre;
        to += centre;
        graphic->drawWorldLine(f(from.x), f(from.y), f(to.x), f(to.y), f(r), f(g), f(b), f(a));
    }
}

// Fills the circle with one horizontal line per pixel row. A radius that rounds to zero leaves no
// rows and draws nothing.
void Shapes::fillCircle(PZUI::ViewMapping* view, double x, double y, double radius,
                        double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;

    x = screenX(view, x);
    y = screenY(view, y);
    radius = screenDistance(view, radius);
    const int centreX = roundToInt(x);
    const int centreY = roundToInt(y);
    const int rounded = roundToInt(radius);
    const double radiusSquared = static_cast<double>(rounded) * rounded;
    for (int row = centreY - rounded; row < centreY + rounded; ++row) {
        const double dy = y - row;
        const double left = radiusSquared - dy * dy;
        // Off a whole-pixel centre the outermost row can lie beyond the rounded radius.
        if (left < 0.0)
            continue;
        // Adding 0.5 rounds to the nearest pixel. With centre 10, 10 and radius 5, row 7 has dy 3,
        // so the root of 16 gives a line from x 6 to 14.
        const int halfWidth = static_cast<int>(std::sqrt(left) + 0.5);
        graphic->drawWorldLine(f(centreX - halfWidth), f(row), f(centreX + halfWidth), f(row), f(r), f(g), f(b),
                               f(a));
    }
}

void Shapes::fillTriangle(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2,
                          const Vector2& p3, double r, double g, double b, double a)
{
    // Repeating the third corner folds the quad into a triangle.
    fillQuad(view, p1, p2, p3, p3, r, g, b, a);
}

void Shapes::fillQuad(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                      const Vector2& p4, double r, double g, double b, double a)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;
    graphic->drawQuad(f(screenX(view, p1.x)), f(screenY(view, p1.y)), f(screenX(view, p2.x)),
                      f(screenY(view, p2.y)), f(screenX(view, p3.x)), f(screenY(view, p3.y)),
                      f(screenX(view, p4.x)), f(screenY(view, p4.y)), f(r), f(g), f(b), f(a));
}

void Shapes::fillQuadColours(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2,
                             const Vector2& p3, const Vector2& p4, const Colour& c1,
                             const Colour& c2, const Colour& c3, const Colour& c4)
{
    KGraphic* graphic = picture();
    if (!graphic)
        return;
    // Each colour belongs to the corner with the same number, so the two lists must keep the same
    // order.
    graphic->drawQuadColors(f(screenX(view, p1.x)), f(screenY(view, p1.y)),
                            f(screenX(view, p2.x)), f(screenY(view, p2.y)),
                            f(screenX(view, p3.x)), f(screenY(view, p3.y)),
                            f(screenX(view, p4.x)), f(screenY(view, p4.y)), c1.r, c1.g, c1.b, c1.a,
                            c2.r, c2.g, c2.b, c2.a, c3.r, c3.g, c3.b, c3.a, c4.r, c4.g, c4.b,
                            c4.a);
}

void Shapes::fillPolygon(PZUI::ViewMapping* view, const std::vector<Vector2>& points,
                         double r, double g, double b, double a)
{
    if (points.size() < 3)
        return;
    // Builds a fan around the first point: five points give triangles 0-1-2, 0-2-3 and 0-3-4. The
    // outline must therefore be convex, or at least wholly visible from the first point.
    for (std::size_t i = 2; i < points.size(); ++i)
        fillTriangle(view, points[0], points[i - 1], points[i], r, g, b, a);
}

void Shapes::drawPolygon(PZUI::ViewMapping* view, const std::vector<Vector2>& points,
                         double r, double g, double b, double a)
{
    if (points.size() < 3)
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2& from = points[i];
        // The remainder wraps the last index to 0, which closes the outline.
        const Vector2& to = points[(i + 1) % points.size()];
        drawLine(view, from.x, from.y, to.x, to.y, r, g, b, a);
    }
}

void Shapes::drawCircleDelayed(bool useView, int x, int y, int radius,
                               double r, double g, double b, double a)
{
    // The last argument is false for an outline and true for a filled circle.
    m_delayed.push_back(
        new PZUI::DelayShapeCircle(useView, Vector2(x, y), radius, r, g, b, a, false));
}

void Shapes::fillCircleDelayed(bool useView, double x, double y, double radius,
                               double r, double g, double b, double a)
{
    m_delayed.push_back(
        new PZUI::DelayShapeCircle(useView, Vector2(x, y), radius, r, g, b, a, true));
}

void Shapes::drawLineDelayed(bool useView, double x1, double y1, double x2, double y2,
                             double r, double g, double b, double a)
{
    m_delayed.push_back(new PZUI::DelayShapeLine(useView, x1, y1, x2, y2, r, g, b, a));
}

// Draws in the order of adding, so later shapes cover earlier ones. The list stays as it is, and
// another call draws the same shapes again.
void Shapes::drawDelayedShapes(PZUI::ViewMapping* view)
{
    for (PZUI::DelayShape* shape : m_delayed)
        shape->draw(view);
}

void Shapes::clearDelayedShapes()
{
    for (PZUI::DelayShape* shape : m_delayed)
        delete shape;
    // Emptying the list at once matters, because the pointers in it are now dead.
    m_delayed.clear();
}
