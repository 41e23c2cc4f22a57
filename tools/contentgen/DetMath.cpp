/*
 * Supplies the generator's exponential, sine, arctangent, hash and noise from basic arithmetic,
 * square roots and floor. The sine lookups share one table, built on first use and only read
 * afterwards; the other functions keep no state. Reordering a calculation can change its last
 * bits, and with them the generated assets.
 */
#include "tools/contentgen/DetMath.h"

#include <cmath>
#include <vector>

namespace contentgen {

double detExp(double x)
{
    // e^-700 is about 1e-304, near the bottom of the normal double range, so anything smaller is
    // taken as zero.
    if (x < -700.0)
        return 0.0;
    int halvings = 0;
    double reduced = x;
    // For x = 3 this gives 0.375 after three halvings. The series yields about 1.455, and squaring
    // three times gives 2.117, 4.482 and 20.086. With the argument within 0.5, nineteen terms go
    // well past double precision.
    while (reduced > 0.5 || reduced < -0.5) {
        reduced *= 0.5;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 20; ++k) {
        term *= reduced / k;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i)
        sum *= sum;
    return sum;
}

double detExp2(double x) { return detExp(x * kLn2); }

namespace {

constexpr int kSineSteps = 4096;

// One full turn built by rotating a unit vector: only multiplications and additions.
std::vector<double> buildSineTable()
{
    // sin and cos of one step from their series.
    const double angle = 2.0 * kPi / kSineSteps;
    double stepSin = 0.0;
    double stepCos = 0.0;
    double term = angle;
    // k is the power of the term just added, so the factor turns angle^k/k! into the next odd term
    // with its sign flipped.
    for (int k = 1; k < 30; k += 2) {
        stepSin += term;
        term *= -angle * angle / ((k + 1) * (k + 2));
    }
    term = 1.0;
    for (int k = 0; k < 30; k += 2) {
        stepCos += term;
        term *= -angle * angle / ((k + 1) * (k + 2));
    }
    // The extra entry closes the turn, letting interpolation in the last step read index + 1.
    std::vector<double> table(kSineSteps + 1);
    double s = 0.0;
    double c = 1.0;
    for (int i = 0; i <= kSineSteps; ++i) {
        // Renormalising every step keeps the rotation on the unit circle.
        table[static_cast<size_t>(i)] = s;
        const double nextS = s * stepCos + c * stepSin;
        const double nextC = c * stepCos - s * stepSin;
        const double length = std::sqrt(nextS * nextS + nextC * nextC);
        s = nextS / length;
        c = nextC / length;
    }
    return table;
}

const std::vector<double>& sineTable()
{
    static const std::vector<double> table = buildSineTable();
    return table;
}

} // namespace

double sinTurns(double turns)
{
    double phase = turns - std::floor(turns);
    const double position = phase * kSineSteps;
    int index = static_cast<int>(position);
    // A tiny negative input can round to a phase of exactly 1.0, giving index 4096. Stepping back
    // to 4095 makes the fraction 1, which selects the closing entry.
    if (index >= kSineSteps)
        index = kSineSteps - 1;
    const double fraction = position - index;
    const std::vector<double>& table = sineTable();
    return table[static_cast<size_t>(index)] +
           (table[static_cast<size_t>(index) + 1] - table[static_cast<size_t>(index)]) * fraction;
}

// Twelve notes double the frequency: note 81 gives 880.
double noteFrequency(double note) { return 440.0 * detExp2((note - 69.0) / 12.0); }

double hashUnit(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates hash the same everywhere.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777216.0;
}

double tiledNoise(double x, double y, int period, uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // The remainder of a negative number is negative in C++, hence the second step: -1 with period
    // 8 becomes 7. The period must be above zero.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const double tx = smoothStep(0.0, 1.0, x - fx);
    const double ty = smoothStep(0.0, 1.0, y - fy);
    const double a = hashUnit(wrap(ix), wrap(iy), seed);
    const double b = hashUnit(wrap(ix + 1), wrap(iy), seed);
    const double c = hashUnit(wrap(ix), wrap(iy + 1), seed);
    const double d = hashUnit(wrap(ix + 1), wrap(iy + 1), seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

} // namespace contentgen

namespace contentgen {

double detAtan2(double y, double x)
{
    const double ax = x < 0.0 ? -x : x, ay = y < 0.0 ? -y : y;
    if (ax == 0.0 && ay == 0.0)
        return 0.0;
    // atan on [0, 1], then folded out to the whole circle.
    const double t = ax > ay ? ay / ax : ax / ay;
    const double s = t * t;
    double r = ((((0.0208351 * s - 0.085133) * s + 0.180141) * s - 0.3302995) * s + 0.999866) * t;
    // The folds must run in this order. For y = 2, x = -1 the ratio 0.5 gives 0.464, then 1.107,
    // then 2.034.
    if (ay > ax)
        r = kPi * 0.5 - r;
    if (x < 0.0)
        r = kPi - r;
    return y < 0.0 ? -r : r;
}

} // namespace contentgen
