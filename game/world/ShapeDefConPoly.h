#pragma once

#include "game/world/ShapeDef.h"

#include <vector>

// A convex polygon of a shape set. Its corners stay sorted by their angle about the mean, largest
// first (clockwise as seen on the y-down screen, counter-clockwise in Box2D's frame), and a corner
// that would make the outline self-crossing or concave is refused, so the list can go to Box2D
// as it is.
class ShapeDefConPoly : public ShapeDef {
public:
    // Box2D's polygon limit, applied while reading with the limit flag.
    static constexpr int kMaxPhysicsPoints = 8;

    ShapeDefConPoly() = default;

    void remapToSubLevel(const MultiLevelDef& multiLevel) override;
    int getShapeKind() const override { return kPolygon; }
    std::string getTypeName() const override { return "poly"; }
    // One addPoint per "p" child ("x", "y", 0 when missing); points already held stay.
    void readXML(XmlElement& element, bool limitPoints) override;
    void writeXML(XmlElement& element) const override;
    // An int count, then two doubles per point, each through addPoint.
    bool readBinary(BinaryReader& reader, bool limitPoints) override;
    void writeBinary(BinaryWriter& writer) const override;
    void writeXMLBoxForm(XmlElement& element) const override;
    // 0 for an empty polygon.
    double getLeft() const override;
    double getTop() const override;
    double getRight() const override;
    double getBottom() const override;
    // The first in list order among equals; (0, 0) when empty.
    Vector2 getTopPoint() const override;
    Vector2 getBottomPoint() const override;
    // The caller's x of top and bottom stay when the polygon is empty.
    void getExtentsAlong(double angle, bool flipY, Vector2& top, Vector2& bottom, double& maxX) const override;
    void scaleAndOffset(double offsetX, double offsetY, double factor) override;
    double getArea() const override;
    // Uniform over the area; the mean of the corners when the polygon encloses no area, (0, 0)
    // when it has no corner.
    Vector2 randomPointInside() const override;
    void draw(LayerView* view, const Vector2& position, double angle, double scale, bool flipY,
              const Colour& colour, bool filled) const override;
    std::shared_ptr<ShapeDef> clone() const override;

    // Refuses, without a report, a ninth point under the limit, any point from the third on that
    // breaks convexity, and a point that is not finite. True when the point was taken.
    bool addPoint(const Vector2& point, bool limitToEight);
    // Puts the old point back when the change breaks convexity; the list is not sorted again. An
    // index outside the list changes nothing.
    void setPoint(int index, const Vector2& point);
    int getPointCount() const { return static_cast<int>(m_points.size()); }
    // (0, 0) outside the list.
    Vector2 getPoint(int index) const;
    void removePoint(int index);
    const std::vector<Vector2>& getPoints() const { return m_points; }

    // The mean of the points; (0, 0) for none.
    Vector2 getCentre() const;
    static Vector2 centreOf(const std::vector<Vector2>& points);
    static void sortByAngle(std::vector<Vector2>& points);
    // No two non-neighbouring edges cross; false below three points.
    static bool isSimple(const std::vector<Vector2>& points);
    static bool isConvex(const std::vector<Vector2>& points);
    static double areaOfTriangle(const Vector2& a, const Vector2& b, const Vector2& c);
    // A uniform point of the triangle; with this class's point order the test keeps points on
    // the mean's side of the edge b-c, mirroring the others through that edge's midpoint.
    static Vector2 randomPointInTriangle(const Vector2& a, const Vector2& b, const Vector2& c);

private:
    std::vector<Vector2> m_points;
};
