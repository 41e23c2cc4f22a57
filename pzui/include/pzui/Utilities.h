#pragma once

#include "pzui/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

// Numbers and truth values.
int absInt(int value);
float absFloat(float value);
double absDouble(double value);
int maxInt(int a, int b);
double maxDouble(double a, double b);
int minInt(int a, int b);
double minDouble(double a, double b);
// Clamp in place (lo tested first) and return the value.
double& clampDouble(double& value, double lo, double hi);
float& clampFloat(float& value, float lo, float hi);
int& clampInt(int& value, int lo, int hi);
int floorToInt(double x);
// floor(x + 0.5): halves round up (-2.5 gives -2).
int roundToInt(double x);
int ceilToInt(double x);
// 1 for x >= 0, else -1.
int signOf(double x);
// abs(magnitude) when sign > 0, else -abs(magnitude).
double copySign(double magnitude, double sign);
bool oppositeSigns(double a, double b);
int boolToInt(bool value);
bool intToBool(int value);
bool implies(bool a, bool b);
bool toggleBool(bool& flag);
std::string boolToString(bool value);

// Angles in degrees.
double atan2Degrees(double y, double x);
float atan2DegreesF(float y, float x);
// a - b, corrected once each way by 360.
double angleDifference(double a, double b);
float angleDifferenceF(float a, float b);
// True when abs(angleDifference(b, a)) < tolerance.
bool anglesWithin(double a, double b, double tolerance);
// Into (-180, 180]; returns the new value.
double normalizeAngle(double& angle);
float normalizeAngleF(float& angle);
// Into [0, 360).
double angleMidpoint(double a, double b);
double angleAwayFrom(double a, double b);

// Plane geometry.
double pointDistance(double x1, double y1, double x2, double y2);
double vectorDistance(const Vector2& p, const Vector2& q);
// The fraction 0..1 along a->b of the point nearest to p (single precision); 0 when a equals b.
float segmentProjection(const Vector2& a, const Vector2& b, const Vector2& p);
// Segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4); nearly parallel ones (|d| <= 0.001) never cross.
bool segmentsIntersect(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4);
// As segmentsIntersect; when true also stores the crossing point.
bool segmentIntersection(double x1, double y1, double x2, double y2,
                         double x3, double y3, double x4, double y4,
                         double& outX, double& outY);
bool segmentIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                         Vector2& crossing);
// The convex hull of the points, counter-clockwise in y-up terms, without corners on its straight
// sides; fewer than three points come back sorted by x, then y.
std::vector<Vector2> convexHull(std::vector<Vector2> points);

// Colour spaces, every channel 0..1.
void hsvToRgb(double h, double s, double v, double& r, double& g, double& b);
void rgbToHsv(double r, double g, double b, double& h, double& s, double& v);
// Six hexadecimal digits rrggbb (either case); a missing or other character counts as 0.
void hexToRgb(const std::string& text, float& r, float& g, float& b);
// 0..15 for "0".."9", "a".."f" and "A".."F"; 0 for anything else.
int hexDigitValue(char c);

// The game's 15-bit generator, in place of the C library's: x = x * 214013 + 2531011, each draw
// (x >> 16) & 0x7FFF. Seeded once at start-up; tests seed it to get fixed draws.
const int kRandomDrawMax = 32767;
void seedRandomDraw(uint32_t seed);
// One draw, 0..32767.
int randomDraw();

// r / 32767.0: 0 to 1, both ends included.
double randomUnit();
// a to b, both ends included.
double randomRange(double a, double b);
float randomRangeF(float a, float b);
// a + (r mod (b - a)): a to b - 1 for b > a, a to 2a - b - 1 for b < a; a when both are equal.
int randomIntRange(int a, int b);
bool randomBool();
// centre - spread .. centre + spread, reduced into [0, 360).
double randomAngle(double centre, double spread);

// Text.
std::string intToString(int n);
std::string doubleToString(double x);
int stringToInt(const std::string& text);
bool isAllDigits(const std::string& text);
std::string toUpperCase(const std::string& text);
// Replaces the first occurrence and searches again from the start until none is left, at most
// once per byte of the original text. A replacement that contains the searched text is instead
// made once per occurrence, left to right. An empty searched text changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);
// Groups thousands with the string table's "digitgroupseparator"; negative numbers stay ungrouped.
std::string formatIntGrouped(int n);
std::string formatIntGrouped(int n, const std::string& separator);
// The string table's "numfrancssingular" for 1, else "numfrancsplural", with the grouped number.
std::string formatFrancs(int n);
// The text itself when it has at most that many bytes; else its first bytes up to that many,
// never half a UTF-8 character, then "... (N bytes)" with the whole text's length. For a text of
// any length that a line shows.
std::string shortenedText(const std::string& text, std::size_t mostBytes);
// A djb2 hash of the bytes (as signed chars) reduced to that many decimal digits, zero-padded.
// Names the save files, so it must never change.
std::string hashToDigits(const std::string& text, int digits);

// Times.
// "m:ss".
std::string secondsToClockString(int seconds);
std::string timeToClockString(double seconds, bool roundUp);
// "m:ss.hh".
std::string centisecondsToClockString(int centiseconds);
int millisecondsToCentiseconds(double milliseconds);

// Files.
bool fileExists(const std::string& path);
bool deleteFile(const std::string& path);

// Script functions, bound by the script manager: each reads its arguments from the script state,
// pushes its results and returns their count.
int distanceBetweenPoints(lua_State* state);
int intToCommaString(lua_State* state);
int intToFrancs(lua_State* state);
int randomDouble(lua_State* state);
int randomInt(lua_State* state);
int rotatePoint(lua_State* state);

// A protected call of the function on top of the state's stack below its argCount arguments.
// 0 on success with resultCount results pushed; otherwise the status, with the error value on top.
int scriptPcall(lua_State* state, int argCount, int resultCount);
