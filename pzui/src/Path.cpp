/*
 * Turns a list of control points into a cubic Bezier spline, walks it to produce samples at a
 * nearly constant spacing, and answers position, angle and nearest-point queries from those
 * samples. Changing points does not update the samples: segmentPath has to run after addPoint or
 * setPoint, while the binary and XML readers resample on their own. The curve itself is addressed
 * by a parameter from 0 to the point count minus 1, the samples by a fraction from 0 to 1.
 */
#include "pzui/Path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>

#include "KEngine.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Colour.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"
#include "pzui/ViewMapping.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

namespace {

// First guess for the parameter step; later samples start from the step the previous one ended
// with.
const double kStartStep = 0.1;
// A step is accepted once its chord length lies between these two limits.
const double kBandLow = 3.0;
const double kBandHigh = 3.01;
// Bounds the work per sample, since some chords never reach the band, for example at the end of
// the path.
const int kCorrections = 20;
// Samples respaced evenly in front of the last one.
const int kRespacedSamples = 4;
const int kPointBytes = 6 * 8;

const int kLocalSteps = 20;
const int kLocalLongSteps = 40;
// Squared, so it compares directly with distanceSquaredTo without a square root.
const double kLocalReachSquared = 200.0 * 200.0;
const int kDebugMarkRadius = 2;
// Keeps the conversion of a marker's coordinates to a 32-bit int within range.
const double kMarkLimit = 1e9;

const double kDrawSpacing = 5.0;
const double kMarkerHalfSize = 5.0;

// Without a view the coordinates are used as they are.
double screenX(const PZUI::ViewMapping* view, double x) { return view ? view->toScreenX(x) : x; }
double screenY(const PZUI::ViewMapping* view, double y) { return view ? view->toScreenY(y) : y; }

std::string fixedNumber(double value)
{
    // The largest double prints as 309 digits; with sign, point, six decimals and terminator that
    // is 318 characters, so 400 cannot truncate it.
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

} // namespace

void cubicBezierPoint(Vector2& out, const Vector2& p0, const Vector2& p3, const Vector2& p1,
                      const Vector2& p2, double t)
{
    const double u = 1.0 - t;
    const double w0 = u * u * u;
    const double w1 = 3.0 * u * u * t;
    const double w2 = 3.0 * u * t * t;
    const double w3 = t * t * t;
    out.x = p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3;
    out.y = p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3;
}

namespace PZUI {

std::function<bool()> Path::s_debugMarkQuery;

// Once set, the query replaces the showPathDebug service in findNearestLocal.
void Path::setDebugMarkQuery(std::function<bool()> query) { s_debugMarkQuery = std::move(query); }

void Path::addPoint(const SplinePoint& point) { m_points.push_back(point); }

// An index out of range gives a default point, which the caller cannot tell from a stored one.
SplinePoint Path::getPoint(int index) const
{
    if (index < 0 || index >= getPointCount()) {
        return SplinePoint();
    }
    return m_points[static_cast<std::size_t>(index)];
}

void Path::setPoint(int index, const SplinePoint& point)
{
    if (index < 0 || index >= getPointCount()) {
        return;
    }
    m_points[static_cast<std::size_t>(index)] = point;
}

// The whole part of t selects the segment and the rest the place in it: with four points, 1.25 is
// a quarter of the way from point 1 to point 2. At t = 3 the segment is held at 2 and the local
// value becomes 1, which gives the last point exactly.
void Path::splinePosition(double t, Vector2& out) const
{
    const int count = getPointCount();
    if (count == 0) {
        out.set(0.0, 0.0);
        return;
    }
    if (count == 1) {
        out = m_points[0].pos;
        return;
    }
    const int lastSegment = count - 2;
    // Clamped as a double first: the integer part of a huge or undefined value is not one.
    if (!(t >= 0.0)) {
        // The negated comparison also catches NaN, which fails every ordinary test.
        t = 0.0;
    }
    if (t > count - 1) {
        t = count - 1;
    }
    const int segment = std::min(static_cast<int>(t), lastSegment);
    const double local = std::min(std::max(t - segment, 0.0), 1.0);
    const SplinePoint& from = m_points[static_cast<std::size_t>(segment)];
    const SplinePoint& to = m_points[static_cast<std::size_t>(segment + 1)];
    // The handles are stored as offsets from their own point, so they are added to it here.
    cubicBezierPoint(out, from.pos, to.pos, from.pos + from.coefOut, to.pos + to.coefIn, local);
}

// Reaching the limit is only logged here and the samples made so far stay in use, whereas
// appendFromFile rejects such a path.
void Path::segmentPath()
{
    if (!resample(kMaxSamples)) {
        KEngine::logMessage("%s", ("spline path: resampling stopped at " + std::to_string(kMaxSamples) +
                                   " samples; the path is too long").c_str());
    }
}

// Walks the curve from the start, adjusting each parameter step until the chord to the next sample
// falls in the accepted band. Returns false if maxSamples is reached before the end, leaving a
// partial result. Fewer than two points leave no samples and count as success.
bool Path::resample(std::size_t maxSamples)
{
    m_samples.clear();
    m_length = 0.0;
    const int count = getPointCount();
    if (count < 2) {
        return true;
    }

    const double end = count - 1;
    std::vector<double> parameters;
    Vector2 position;
    splinePosition(0.0, position);
    m_samples.push_back(position);
    parameters.push_back(0.0);

    double t0 = 0.0;
    double previousT = 0.0;
    double step = kStartStep;
    Vector2 from;
    Vector2 to;
    bool complete = true;
    while (t0 < end) {
        if (m_samples.size() >= maxSamples) {
            complete = false;
            break;
        }
        splinePosition(t0, from);
        double t1 = t0 + step;
        splinePosition(t1, to);
        double chord = vectorDistance(from, to);
        bool inBand = false;
        for (int i = 0; i < kCorrections; ++i) {
            // Taken before the correction, so after the loop it holds the last step but one, which
            // serves as the first guess for the next sample.
            step = t1 - t0;
            if (chord > 0.0) {
                // Assumes that the chord grows in proportion to the step: if a step of 0.1 covers
                // half the wanted spacing, this adds another 0.1.
                t1 += (kSampleSpacing - chord) * step / chord;
            } else {
                // The curve stands still over this step (a cusp or coinciding points): reach further.
                t1 = t0 + 2.0 * (step > 0.0 ? step : kStartStep);
            }
            // A tiny chord can push the quotient above to infinity.
            if (!std::isfinite(t1)) {
                t1 = end;
            }
            splinePosition(t1, to);
            chord = vectorDistance(from, to);
            if (chord >= kBandLow && chord <= kBandHigh) {
                inBand = true;
                break;
            }
        }
        // Near the end splinePosition stops at the last point, so the chord stays too short for
        // the band. If the end is within twice the previous step, the walk jumps to it: coming
        // from 2.8 to 2.9 with the end at 3, the reach is 3.1.
        if (!inBand) {
            const float t0f = static_cast<float>(t0);
            if (static_cast<float>(end) <= t0f + 2.0f * (t0f - static_cast<float>(previousT))) {
                t1 = end;
            }
        }
        // A step that went nowhere would never end the walk.
        if (!(t1 > t0)) {
            t1 = end;
        }
        splinePosition(t1, position);
        m_samples.push_back(position);
        parameters.push_back(t1);
        // Counts the nominal spacing for each step, also for a shorter last one, so the length is
        // an approximation.
        m_length += kSampleSpacing;
        previousT = t0;
        t0 = t1;
    }

    // Paths of fewer samples are too short to have an uneven end worth evening out.
    const std::size_t last = m_samples.size() - 1;
    if (last >= kRespacedSamples + 1) {
        const double base = parameters[last - kRespacedSamples - 1];
        // Divides the parameter range, not the distance, into five equal parts: from a base of 2.5
        // to an end of 3, the four samples move to 2.6, 2.7, 2.8 and 2.9.
        const double spacing = (end - base) / (kRespacedSamples + 1);
        for (int k = 1; k <= kRespacedSamples; ++k) {
            splinePosition(base + k * spacing, m_samples[last - kRespacedSamples - 1 + k]);
        }
    }
    return complete;
}

// Extends and resamples a copy, so a failure leaves this path untouched. All paths of one file
// share the limit of kMaxSamples, and samplesSpent is what earlier ones used. On success
// samplesMade counts the samples of the whole path, including points it held before the call.
bool Path::appendFromFile(const std::vector<SplinePoint>& points, std::size_t samplesSpent, const std::string& file,
                          std::size_t& samplesMade)
{
    // Tested first because the unsigned subtraction would wrap round to a huge allowance.
    const std::size_t samplesLeft = samplesSpent < kMaxSamples ? kMaxSamples - samplesSpent : 0;
    Path extended(*this);
    extended.m_points.insert(extended.m_points.end(), points.begin(), points.end());
    if (!extended.resample(samplesLeft)) {
        KEngine::logMessage("%s", ("spline paths in '" + file + "': more than " + std::to_string(kMaxSamples) +
                                   " samples in one file").c_str());
        return false;
    }
    samplesMade = extended.m_samples.size();
    *this = std::move(extended);
    return true;
}

// Interpolates linearly between two neighbouring samples: with 11 samples, 0.25 scales to 2.5,
// halfway between samples 2 and 3. NaN and negative fractions mean the start, values above 1 the
// end, and a path without samples gives a default vector.
Vector2 Path::getPositionAt(double fraction) const
{
    const std::size_t count = m_samples.size();
    if (count == 0) {
        return Vector2();
    }
    if (!(fraction >= 0.0)) {
        fraction = 0.0;
    }
    fraction = std::min(fraction, 1.0);
    const double scaled = (count - 1) * fraction;
    const std::size_t index = static_cast<std::size_t>(scaled);
    const double weight = scaled - index;
    const Vector2& a = m_samples[std::min(index, count - 1)];
    const Vector2& b = m_samples[std::min(index + 1, count - 1)];
    return Vector2(a.x + (b.x - a.x) * weight, a.y + (b.y - a.y) * weight);
}

// Gives the direction of the sample segment containing the fraction, without blending, so the
// angle changes in small jumps along the path.
double Path::getAngleAt(double fraction) const
{
    const std::size_t count = m_samples.size();
    if (count < 2) {
        return 0.0;
    }
    if (!(fraction >= 0.0)) {
        fraction = 0.0;
    }
    fraction = std::min(fraction, 1.0);
    std::size_t index = static_cast<std::size_t>((count - 1) * fraction);
    if (index + 1 >= count) {
        // At fraction 1 no segment starts at the last sample, so the one leading to it is used.
        index = count - 2;
    }
    const Vector2& a = m_samples[index];
    const Vector2& b = m_samples[index + 1];
    // The y difference is negated, so a path heading towards smaller y has a positive angle.
    return atan2Degrees(-(b.y - a.y), b.x - a.x);
}

double Path::distanceSquaredTo(int sampleIndex, const Vector2& point) const
{
    const Vector2& sample = m_samples[static_cast<std::size_t>(sampleIndex)];
    return (sample - point).lengthSquared();
}

// Steps along the samples and improves the best result passed in, which may come from an earlier
// walk. Returns true if the walk ended by itself, at an open end or because the distance stopped
// falling, and false if it used up maxSteps. With keepGoing it also passes samples that are
// farther away.
bool Path::walkNearest(const Vector2& point, bool closed, int start, int maxSteps, bool forward,
                       bool keepGoing, int& bestIndex, double& bestDistanceSquared) const
{
    const int count = static_cast<int>(m_samples.size());
    const double startDistance = distanceSquaredTo(start, point);
    if (startDistance < bestDistanceSquared) {
        bestDistanceSquared = startDistance;
        bestIndex = start;
    }
    int index = start;
    int steps = 0;
    while (true) {
        int next;
        if (forward) {
            next = index + 1;
            // With 10 samples, index 8 is followed by 9 % 9 = 0. A lone sample has to be handled
            // apart, as it would mean a division by zero.
            if (closed) {
                // The last sample of a closed path lies on the first: the walk goes on from 0.
                next = count > 1 ? next % (count - 1) : 0;
            } else if (next >= count) {
                return true;
            }
        } else {
            next = index - 1;
            if (next < 0) {
                if (!closed) {
                    return true;
                }
                next = count - 1;
            }
        }
        ++steps;
        if (steps > maxSteps) {
            return false;
        }
        index = next;
        const double distance = distanceSquaredTo(index, point);
        if (distance < bestDistanceSquared) {
            bestDistanceSquared = distance;
            bestIndex = index;
        } else if (!keepGoing) {
            return true;
        }
    }
}

// Searches near the hint, the caller's previous fraction. Returns false, with fraction unchanged,
// if there are no samples, if the first walk is still getting closer after its last step, or if
// nothing lies within 200 units; the caller then searches the whole path.
bool Path::findNearestLocal(const Vector2& point, bool closed, double hint, double& fraction) const
{
    const int count = static_cast<int>(m_samples.size());
    if (count == 0) {
        return false;
    }
    // Adding 0.5 before the truncation picks the nearest sample: with 101 samples, a hint of 0.256
    // gives 26.1 and so index 26.
    double startValue = (count - 1) * hint + 0.5;
    if (!(startValue >= 0.0)) {
        startValue = 0.0;
    }
    const int start = static_cast<int>(std::min(startValue, static_cast<double>(count - 1)));

    int best = start;
    double bestDistance = DBL_MAX;
    if (!walkNearest(point, closed, start, kLocalSteps, true, false, best, bestDistance)) {
        return false;
    }

    // If a sample just behind the start is closer than the best ahead, the short walk may have
    // stopped too early, so a longer one runs without stopping at the first rise. Its return value
    // does not matter, only the improved best.
    int behind = start - 2;
    if (behind < 0) {
        // The % operator keeps the sign, so -2 % 10 is -2; adding the count and reducing again
        // gives 8.
        behind = closed ? ((behind % count) + count) % count : 0;
    }
    if (distanceSquaredTo(behind, point) < bestDistance) {
        walkNearest(point, closed, start, kLocalLongSteps, true, true, best, bestDistance);
    }

    // Nothing close enough ahead, so the samples behind the start get a try before the search
    // gives up.
    if (bestDistance > kLocalReachSquared) {
        walkNearest(point, closed, start, kLocalSteps, false, false, best, bestDistance);
        if (bestDistance > kLocalReachSquared) {
            return false;
        }
        int previous = best - 1;
        int next = best + 1;
        if (closed) {
            previous = previous < 0 ? count - 1 : previous;
            next = next >= count ? 0 : next;
        } else {
            previous = std::max(previous, 0);
            next = std::min(next, count - 1);
        }
        const bool towardsPrevious = distanceSquaredTo(next, point) > distanceSquaredTo(previous, point);
        const int neighbour = towardsPrevious ? previous : next;
        const double along = segmentProjection(m_samples[static_cast<std::size_t>(best)],
                                               m_samples[static_cast<std::size_t>(neighbour)], point);
        fraction = towardsPrevious ? (best - along) / count : (best + along) / count;
        return true;
    }

    int next = best + 1;
    if (next >= count) {
        next = closed ? 0 : count - 1;
    }
    // At the end of an open path both indices are equal and there is no segment to project onto.
    const double along = next == best ? 0.0
                                      : segmentProjection(m_samples[static_cast<std::size_t>(best)],
                                                          m_samples[static_cast<std::size_t>(next)], point);
    double value = (best + along) / count;
    // The result is not allowed to fall behind the hint, so a follower does not slip backwards: a
    // hint of 0.5 and a value of 0.48 return 0.5. The exception is a closed path crossing its
    // start, where a hint of 0.95 and a value of 0.03 return 0.03.
    const bool passedSeam = closed && value < 0.2 && hint > 0.8;
    if (hint > value && !passedSeam) {
        value = hint;
    }
    const Manager::Services& services = Manager::getServices();
    // The conditional binds more loosely than &&, so the service is checked for null and called
    // only when no query is set.
    const bool marking = s_debugMarkQuery ? s_debugMarkQuery() : services.showPathDebug && services.showPathDebug();
    if (marking) {
        const Vector2& marked = m_samples[static_cast<std::size_t>(best)];
        // The marker takes whole units; a sample outside their range is not marked.
        if (std::fabs(marked.x) < kMarkLimit && std::fabs(marked.y) < kMarkLimit) {
            Shapes::getInstance()->drawCircleDelayed(true, static_cast<int>(marked.x), static_cast<int>(marked.y),
                                                     kDebugMarkRadius, 1.0, 1.0, 1.0, 1.0);
        }
    }
    fraction = value;
    return true;
}

// Searches from coarse to fine. About ten strides cover the path, then each pass looks around the
// best sample with a stride roughly a fifth as long, until it is 1. With 1001 samples the strides
// are 100, 19, 3 and 1.
double Path::findNearestGlobal(const Vector2& point, bool closed) const
{
    const int count = static_cast<int>(m_samples.size());
    if (count < 2) {
        return 0.0;
    }
    int best = 0;
    double bestDistance = DBL_MAX;
    auto consider = [&](int index) {
        const double distance = distanceSquaredTo(index, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    };

    int step = std::max(1, (count - 1) / 10);
    for (int index = 0; index < count - 1; index += step) {
        consider(index);
    }
    // The strides may jump over the last sample, and the loop leaves it out, so it is tested on
    // its own.
    consider(count - 1);

    while (step > 1) {
        // The range is fixed before the pass because consider can move best while it runs. The
        // samples one full stride away were already tested.
        const int low = best - step + 1;
        const int high = best + step - 1;
        const int passStep = std::max(1, (high - low) / 10);
        for (int k = low; k <= high; k += passStep) {
            int index = k;
            if (closed) {
                // A closed path wraps round its ends, while an open one is clamped to them.
                index = ((index % count) + count) % count;
            } else {
                index = std::min(std::max(index, 0), count - 1);
            }
            consider(index);
        }
        step = passStep;
    }

    // An end sample of an open path has a single neighbour; otherwise the closer of the two is
    // taken.
    int neighbour;
    if (!closed && best == 0) {
        neighbour = 1;
    } else if (!closed && best == count - 1) {
        neighbour = count - 2;
    } else {
        const int previous = best > 0 ? best - 1 : count - 1;
        const int next = best < count - 1 ? best + 1 : 0;
        neighbour = distanceSquaredTo(next, point) > distanceSquaredTo(previous, point) ? previous : next;
    }
    const double along = segmentProjection(m_samples[static_cast<std::size_t>(best)],
                                           m_samples[static_cast<std::size_t>(neighbour)], point);
    double fraction = best == neighbour + 1 ? (best - along) / count : (best + along) / count;
    if (closed) {
        if (fraction >= 1.0) {
            fraction -= 1.0;
        } else if (fraction < 0.0) {
            fraction += 1.0;
        }
    } else {
        fraction = std::min(std::max(fraction, 0.0), 1.0);
    }
    return fraction;
}

// Tries the cheap search around the hint first and scans the whole path only if that fails. A path
// without samples returns 0.
double Path::findNearestFraction(double x, double y, bool closed, double hint) const
{
    if (m_samples.empty()) {
        return 0.0;
    }
    const Vector2 point(x, y);
    double fraction = 0.0;
    if (findNearestLocal(point, closed, hint, fraction)) {
        return fraction;
    }
    return findNearestGlobal(point, closed);
}

// Reads a count and then six doubles per point, and appends them to the points already held. On
// failure the path stays as it was.
bool Path::readBinary(BinaryReader& reader)
{
    const int32_t count = reader.readCount(kPointBytes);
    // Checked before the vector is allocated, so a bad count never decides its size.
    if (reader.hasFailed()) {
        KEngine::logMessage("%s", ("spline path in '" + reader.getPath() + "': bad point count").c_str());
        return false;
    }
    std::vector<SplinePoint> points(static_cast<std::size_t>(count));
    for (SplinePoint& point : points) {
        point.pos.x = reader.readDouble();
        point.pos.y = reader.readDouble();
        point.coefIn.x = reader.readDouble();
        point.coefIn.y = reader.readDouble();
        point.coefOut.x = reader.readDouble();
        point.coefOut.y = reader.readDouble();
    }
    // One check after the loop is enough, because the points are still in a local vector and are
    // dropped on failure.
    if (reader.hasFailed()) {
        KEngine::logMessage("%s", ("spline path in '" + reader.getPath() + "': cut short").c_str());
        return false;
    }
    std::size_t samplesMade = 0;
    if (!appendFromFile(points, reader.getPathSamplesSpent(), reader.getPath(), samplesMade)) {
        return false;
    }
    // Charged only after success, so that the next path in the same file gets what is left of the
    // limit.
    reader.spendPathSamples(samplesMade);
    return true;
}

// The version is ignored: the layout is the same for every value.
bool Path::readBinary(BinaryReader& reader, int /*version*/) { return readBinary(reader); }

bool Path::readXML(const XmlElement& element)
{
    std::vector<SplinePoint> points;
    // The iteration moves a position inside the element, so it runs on a copy of the const
    // argument.
    XmlElement parent = element;
    parent.resetIteration();
    for (XmlElement child = parent.nextChildElement("point"); child.isValid();
         child = parent.nextChildElement("point")) {
        SplinePoint point;
        child.getDouble("x", point.pos.x);
        child.getDouble("y", point.pos.y);
        child.getDouble("coefinx", point.coefIn.x);
        child.getDouble("coefiny", point.coefIn.y);
        child.getDouble("coefoutx", point.coefOut.x);
        child.getDouble("coefouty", point.coefOut.y);
        points.push_back(point);
    }
    XmlDocument* document = element.getDocument();
    std::size_t samplesMade = 0;
    // An element without a document has no running total, so it starts from zero and nothing is
    // charged afterwards.
    if (!appendFromFile(points, document ? document->getPathSamplesSpent() : 0,
                        document ? document->getSource() : std::string("an XML element"), samplesMade)) {
        return false;
    }
    if (document) {
        document->spendPathSamples(samplesMade);
    }
    return true;
}

// The field order must match readBinary. Samples are not written, since reading computes them
// again.
void Path::writeBinary(BinaryWriter& writer) const
{
    writer.writeInt(getPointCount());
    for (const SplinePoint& point : m_points) {
        writer.writeDouble(point.pos.x);
        writer.writeDouble(point.pos.y);
        writer.writeDouble(point.coefIn.x);
        writer.writeDouble(point.coefIn.y);
        writer.writeDouble(point.coefOut.x);
        writer.writeDouble(point.coefOut.y);
    }
}

void Path::writeBinary(BinaryWriter& writer, int /*version*/) const { writeBinary(writer); }

// The attribute names must match those in readXML. Points are added after any children the element
// already has.
void Path::writeXML(XmlElement& element) const
{
    for (const SplinePoint& point : m_points) {
        XmlElement child("point");
        child.setDouble("x", point.pos.x);
        child.setDouble("y", point.pos.y);
        child.setDouble("coefinx", point.coefIn.x);
        child.setDouble("coefiny", point.coefIn.y);
        child.setDouble("coefoutx", point.coefOut.x);
        child.setDouble("coefouty", point.coefOut.y);
        element.addChild(child);
    }
}

// Draws the control points and handles first and the curve over them. Samples are built here only
// if there are none, so points changed later show a stale curve until segmentPath runs.
void Path::draw(ViewMapping* view, float r, float g, float b, float a)
{
    if (m_samples.empty()) {
        segmentPath();
    }
    Shapes* shapes = Shapes::getInstance();
    for (const SplinePoint& point : m_points) {
        const Vector2 handleIn = point.pos + point.coefIn;
        const Vector2 handleOut = point.pos + point.coefOut;
        // The markers are placed in converted coordinates, which keeps them 10 units wide at any
        // zoom. The curve below passes the view to drawLine and uses path coordinates instead.
        const double x = screenX(view, point.pos.x);
        const double y = screenY(view, point.pos.y);
        const double inX = screenX(view, handleIn.x);
        const double inY = screenY(view, handleIn.y);
        const double outX = screenX(view, handleOut.x);
        const double outY = screenY(view, handleOut.y);
        shapes->fillRect(nullptr, x - kMarkerHalfSize, y - kMarkerHalfSize, x + kMarkerHalfSize,
                         y + kMarkerHalfSize, 1.0, 0.0, 0.0, 1.0);
        shapes->drawLine(nullptr, x, y, inX, inY, 0.5, 0.5, 0.5, 1.0);
        shapes->drawLine(nullptr, x, y, outX, outY, 0.5, 0.5, 0.5, 1.0);
        shapes->fillRect(nullptr, inX - kMarkerHalfSize, inY - kMarkerHalfSize, inX + kMarkerHalfSize,
                         inY + kMarkerHalfSize, 0.0, 0.0, 1.0, 1.0);
        shapes->fillRect(nullptr, outX - kMarkerHalfSize, outY - kMarkerHalfSize,
                         outX + kMarkerHalfSize, outY + kMarkerHalfSize, 0.0, 0.0, 1.0, 1.0);
    }
    // A path with fewer than two points has no length, and the division below would fail.
    if (!(m_length > 0.0)) {
        return;
    }
    // Turns the drawing distance into a fraction of the path: a length of 500 gives 0.01, so a
    // line is drawn for each hundredth.
    const double spacing = kDrawSpacing / m_length;
    Vector2 from = getPositionAt(0.0);
    for (int k = 1; k * spacing < 1.0; ++k) {
        const Vector2 to = getPositionAt(k * spacing);
        shapes->drawLine(view, from.x, from.y, to.x, to.y, r, g, b, a);
        from = to;
    }
}

void Path::draw(ViewMapping* view, const Colour& colour) { draw(view, colour.r, colour.g, colour.b, colour.a); }

// Writes C++ statements that rebuild this path. The generated code reuses one point variable, so
// all six fields are assigned again for each point. Positions and handles are both multiplied by
// 4, which keeps the shape: a stored 12.5 is written as 50.000000.
std::string Path::generateCode() const
{
    std::string code = "PZUI::Path* path = new PZUI::Path( ) ;\n";
    code += "PZUI::SplinePoint point;\n";
    for (const SplinePoint& point : m_points) {
        code += "point.coefIn.x = " + fixedNumber(point.coefIn.x * 4) + ";\n";
        code += "point.coefIn.y = " + fixedNumber(point.coefIn.y * 4) + ";\n";
        code += "point.coefOut.x = " + fixedNumber(point.coefOut.x * 4) + ";\n";
        code += "point.coefOut.y = " + fixedNumber(point.coefOut.y * 4) + ";\n";
        code += "point.pos.x = " + fixedNumber(point.pos.x * 4) + ";\n";
        code += "point.pos.y = " + fixedNumber(point.pos.y * 4) + ";\n";
        code += "path->addPoint( point );\n";
    }
    // Written last, because the samples depend on all the points added before it.
    code += "path->segmentPath( ) ;";
    return code;
}

} // namespace PZUI
