#pragma once

#include <cstddef>
#include <vector>

class Colour;
class KGraphic;
class Vector2;

namespace PZUI {
class DelayShape;
class ViewMapping;
class Window;
}

// Draws untextured primitives in a colour of four doubles (0..1). Coordinates are screen pixels
// when the view is null, else world coordinates of that level layer, which the view maps to the
// screen (radii by its horizontal scale). The screens' calls that pass a window (or null) draw in
// screen pixels. Every shape, lines included, then passes through the window's world transform,
// which places a view of a split screen. Nothing is drawn before the game window exists.
class Shapes {
public:
    // Created on first use.
    static Shapes* getInstance();
    // Also deletes the shapes still queued.
    static void deleteInstance();

    void drawLine(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    // Filled, axis-aligned, between the two corners.
    void fillRect(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    // The outline as four lines: top, bottom, left, right.
    void drawRect(PZUI::ViewMapping* view, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a);
    // Fills the band between the outer and the inner rectangle with four rectangles: left,
    // right, top, bottom.
    void fillFrame(PZUI::ViewMapping* view, double outerX1, double outerY1, double outerX2, double outerY2,
                   double innerX1, double innerY1, double innerX2, double innerY2,
                   double r, double g, double b, double a);
    // An outline of 10 to 100 straight segments.
    void drawCircle(PZUI::ViewMapping* view, double x, double y, double radius,
                    double r, double g, double b, double a);
    void drawCircleLines(PZUI::ViewMapping* view, double x, double y, double radius,
                         double r, double g, double b, double a);
    // One horizontal line per pixel row.
    void fillCircle(PZUI::ViewMapping* view, double x, double y, double radius,
                    double r, double g, double b, double a);
    void fillTriangle(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                      double r, double g, double b, double a);
    // Corners in order around the quad.
    void fillQuad(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                  const Vector2& p4, double r, double g, double b, double a);
    // One colour per corner, in the corners' order.
    void fillQuadColours(PZUI::ViewMapping* view, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                         const Vector2& p4, const Colour& c1, const Colour& c2, const Colour& c3,
                         const Colour& c4);
    // A fan of triangles from the first point: right for convex polygons. Nothing for fewer than
    // three points.
    void fillPolygon(PZUI::ViewMapping* view, const std::vector<Vector2>& points,
                     double r, double g, double b, double a);
    // The closed outline. Nothing for fewer than three points.
    void drawPolygon(PZUI::ViewMapping* view, const std::vector<Vector2>& points,
                     double r, double g, double b, double a);

    // Screen-pixel forms for the screens, which pass their window or null.
    void drawLine(const PZUI::Window*, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { drawLine(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void drawLine(std::nullptr_t, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { drawLine(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void fillRect(const PZUI::Window*, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { fillRect(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void fillRect(std::nullptr_t, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { fillRect(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void drawRect(const PZUI::Window*, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { drawRect(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void drawRect(std::nullptr_t, double x1, double y1, double x2, double y2,
                  double r, double g, double b, double a)
    { drawRect(static_cast<PZUI::ViewMapping*>(nullptr), x1, y1, x2, y2, r, g, b, a); }
    void fillFrame(const PZUI::Window*, double outerX1, double outerY1, double outerX2,
                   double outerY2, double innerX1, double innerY1, double innerX2, double innerY2,
                   double r, double g, double b, double a)
    {
        fillFrame(static_cast<PZUI::ViewMapping*>(nullptr), outerX1, outerY1, outerX2, outerY2, innerX1,
                  innerY1, innerX2, innerY2, r, g, b, a);
    }
    void fillFrame(std::nullptr_t, double outerX1, double outerY1, double outerX2, double outerY2,
                   double innerX1, double innerY1, double innerX2, double innerY2,
                   double r, double g, double b, double a)
    {
        fillFrame(static_cast<PZUI::ViewMapping*>(nullptr), outerX1, outerY1, outerX2, outerY2, innerX1,
                  innerY1, innerX2, innerY2, r, g, b, a);
    }
    void fillQuad(const PZUI::Window*, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                  const Vector2& p4, double r, double g, double b, double a)
    { fillQuad(static_cast<PZUI::ViewMapping*>(nullptr), p1, p2, p3, p4, r, g, b, a); }
    void fillQuad(std::nullptr_t, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                  const Vector2& p4, double r, double g, double b, double a)
    { fillQuad(static_cast<PZUI::ViewMapping*>(nullptr), p1, p2, p3, p4, r, g, b, a); }
    void fillQuadColours(const PZUI::Window*, const Vector2& p1, const Vector2& p2,
                         const Vector2& p3, const Vector2& p4, const Colour& c1, const Colour& c2,
                         const Colour& c3, const Colour& c4)
    { fillQuadColours(static_cast<PZUI::ViewMapping*>(nullptr), p1, p2, p3, p4, c1, c2, c3, c4); }
    void fillQuadColours(std::nullptr_t, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                         const Vector2& p4, const Colour& c1, const Colour& c2, const Colour& c3,
                         const Colour& c4)
    { fillQuadColours(static_cast<PZUI::ViewMapping*>(nullptr), p1, p2, p3, p4, c1, c2, c3, c4); }

    // Queued shapes, drawn by drawDelayedShapes until clearDelayedShapes: through the view given
    // then when useView is set, else in screen pixels.
    void drawCircleDelayed(bool useView, int x, int y, int radius,
                           double r, double g, double b, double a);
    void fillCircleDelayed(bool useView, double x, double y, double radius,
                           double r, double g, double b, double a);
    void drawLineDelayed(bool useView, double x1, double y1, double x2, double y2,
                         double r, double g, double b, double a);
    // Draws the queue in order; the queue stays as it is.
    void drawDelayedShapes(PZUI::ViewMapping* view);
    void clearDelayedShapes();
    std::size_t getDelayedShapeCount() const { return m_delayed.size(); }

    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;

private:
    Shapes();
    ~Shapes();

    // The picture whose primitives draw; null until the game window exists.
    KGraphic* picture();

    KGraphic* m_picture = nullptr;
    std::vector<PZUI::DelayShape*> m_delayed;

    static Shapes* s_instance;
};
