#pragma once

#include <cstdint>

// Arithmetic that gives the same bits on every machine and library version: only +, -, *, / and
// sqrt, which IEEE 754 rounds exactly. The generator avoids the C library's sin, exp and pow so
// that regenerating the assets reproduces them byte for byte.
namespace contentgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// e^x by halving into a short Taylor series and squaring back.
double detExp(double x);
// 2^x.
double detExp2(double x);
// sin(2 pi turns), from a table of 4096 steps with linear interpolation.
double sinTurns(double turns);
inline double cosTurns(double turns) { return sinTurns(turns + 0.25); }
// Frequency in hertz of a MIDI note number (69 is A at 440 Hz).
double noteFrequency(double note);

// A small deterministic generator for art and music (the game's own generators stay out of it).
class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next()) / 16777216.0; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return count > 0 ? static_cast<int>(next() % static_cast<uint32_t>(count)) : 0; }

private:
    uint32_t m_state;
};

// A lattice hash in [0, 1) for value noise.
double hashUnit(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1), repeating every period cells in x and y.
double tiledNoise(double x, double y, int period, uint32_t seed);

inline double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
inline double smoothStep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

} // namespace contentgen

namespace contentgen {

// atan2 in radians from a rational approximation (error below 1e-5), for angles that pick colours.
double detAtan2(double y, double x);

} // namespace contentgen
