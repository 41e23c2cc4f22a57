#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "pzui/Vector2.h"

class BinaryReader;
class BinaryWriter;
class Colour;
class XmlElement;

// out = P0 (1 - t)^3 + 3 P1 (1 - t)^2 t + 3 P2 (1 - t) t^2 + P3 t^3, per coordinate. Note the order
// of the arguments: the two ends first, then the two handles.
void cubicBezierPoint(Vector2& out, const Vector2& p0, const Vector2& p3, const Vector2& p1,
                      const Vector2& p2, double t);

namespace PZUI {

class ViewMapping;

// One control point of a spline: the point on the curve and its two tangent handles, both
// relative to it.
struct SplinePoint {
    Vector2 pos;
    Vector2 coefIn;
    Vector2 coefOut;
};

// A smooth curve of cubic Bezier segments through its control points. After the points change,
// segmentPath resamples it into positions about 3.005 units apart; positions, angles and nearest
// fractions are then taken on those samples (fraction 0 at the start, 1 at the end). The path does
// not know whether it is closed: the nearest-fraction search is told.
class Path {
public:
    // Distance between neighbouring samples that resampling aims for.
    static constexpr double kSampleSpacing = 3.005;
    // The samples one path may have, and all the paths read from one file together: about three
    // million units of curve, far beyond any level, and a bound on the work a file can cause.
    static constexpr std::size_t kMaxSamples = std::size_t(1) << 20;

    Path() = default;
    Path(const Path& other) = default;
    Path& operator=(const Path& other) = default;

    // The samples are not rebuilt by the point operations; call segmentPath afterwards.
    void addPoint(const SplinePoint& point);
    int getPointCount() const { return static_cast<int>(m_points.size()); }
    // Out of range: a zero point.
    SplinePoint getPoint(int index) const;
    // Out of range: nothing changes.
    void setPoint(int index, const SplinePoint& point);

    // Rebuilds the samples and the length from the points.
    void segmentPath();

    // Curve parameter t in 0..count - 1 (its integer part picks the segment); beyond either end it
    // gives the end point. A path without points gives (0, 0).
    void splinePosition(double t, Vector2& out) const;

    // On the samples, linearly interpolated; fractions are clamped to 0..1. Without samples (0, 0).
    Vector2 getPositionAt(double fraction) const;
    // Direction in degrees (screen convention) between the neighbouring samples; 0 with fewer
    // than two samples.
    double getAngleAt(double fraction) const;
    // 3.005 times the samples after the first.
    double getLength() const { return m_length; }

    // The fraction of the path nearest to (x, y): first a short walk from the hint (which never
    // lets the result fall behind the hint), else a coarse-to-fine search over all samples. On a
    // closed path the search wraps around the seam. 0 without samples.
    double findNearestFraction(double x, double y, bool closed, double hint) const;
    // False when the walk from the hint found nothing within reach.
    bool findNearestLocal(const Vector2& point, bool closed, double hint, double& fraction) const;
    double findNearestGlobal(const Vector2& point, bool closed) const;

    // Appends the record's points and resamples. False when the record is cut short or its count
    // does not fit the bytes left, or when the paths read so far from the file would need more
    // than kMaxSamples samples in all; then no point is added. The version is not looked at.
    bool readBinary(BinaryReader& reader);
    bool readBinary(BinaryReader& reader, int version);
    // Appends one point per "point" child (missing attributes read as 0) and resamples, within
    // the same budget per document; false (and no point added) beyond it.
    bool readXML(const XmlElement& element);
    void writeBinary(BinaryWriter& writer) const;
    void writeBinary(BinaryWriter& writer, int version) const;
    // Adds one "point" child per control point to the element.
    void writeXML(XmlElement& element) const;

    // Developer drawing through the view: the control points (red), their handles (grey lines to
    // blue squares) and the curve in the given colour. Resamples first when there are no samples.
    void draw(ViewMapping* view, float r, float g, float b, float a);
    void draw(ViewMapping* view, const Colour& colour);

    // Program text that rebuilds the path (all values written four times larger).
    std::string generateCode() const;

    const std::vector<Vector2>& getSamples() const { return m_samples; }

    // While the developer's path display is on (the GUI manager's showPathDebug service), every
    // successful local search queues a small circle on the sample it settled on. A query set here
    // answers in the service's place; null goes back to the service.
    static void setDebugMarkQuery(std::function<bool()> query);

private:
    // Rebuilds the samples, at most maxSamples of them; false when it stopped there.
    bool resample(std::size_t maxSamples);
    // The points appended and resampled within what is left of a file's budget; false (the path
    // unchanged, one log line naming the file) when they would need more. samplesMade: the
    // samples the path then has.
    bool appendFromFile(const std::vector<SplinePoint>& points, std::size_t samplesSpent, const std::string& file,
                        std::size_t& samplesMade);
    // Walks from start one sample at a time, keeping the nearest in bestIndex/bestDistanceSquared.
    // False when it took more than maxSteps steps.
    bool walkNearest(const Vector2& point, bool closed, int start, int maxSteps, bool forward,
                     bool keepGoing, int& bestIndex, double& bestDistanceSquared) const;
    double distanceSquaredTo(int sampleIndex, const Vector2& point) const;

    static std::function<bool()> s_debugMarkQuery;

    std::vector<SplinePoint> m_points;
    std::vector<Vector2> m_samples;
    double m_length = 0.0;
};

} // namespace PZUI
