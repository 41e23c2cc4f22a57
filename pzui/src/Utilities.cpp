/*
 * Small helper functions for numbers, angles in degrees, geometry, colours, random values, text
 * and files. They are largely independent of each other and keep no state except the random
 * generator, whose single shared state is set by seedRandomDraw and advanced by randomDraw, the
 * source for the other random helpers. The clamp and normalize functions change their argument in
 * place as well as returning it. Rounding to int goes through one saturating conversion, so
 * extreme values end at the int limits.
 */
#include "pzui/Utilities.h"

#include "pzui/DebugLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Rounding results of data the game reads may lie outside the int range or be NaN; converting
// such a value directly is undefined, so it saturates (NaN gives 0).
int saturatingToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Both int limits are exact as doubles, so what passes these two tests fits an int after
    // truncation.
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

// A value outside lo..hi (NaN stays as it is) is moved onto the nearer bound.
template <typename T>
T& clampInPlace(T& value, T lo, T hi)
{
    // The low bound is tested first: if lo is above hi, a value below lo becomes lo and is not
    // compared with hi.
    if (value < lo)
        value = lo;
    else if (value > hi)
        value = hi;
    return value;
}

double reduceTo360(double x)
{
    // The floor makes negative angles come out positive: -90 gives -90 + 360 = 270, and 360 gives
    // 0.
    return x - std::floor(x / 360.0) * 360.0;
}

// Unsigned, so that the multiplication in randomDraw wraps in a defined way. The same seed repeats
// the same sequence.
uint32_t s_randomState = 1;

std::string formatInt(const char* format, long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string twoDigitsOrZeros(int value)
{
    // Negative values also give "00", so no minus sign can appear after the colon of a clock text.
    return value > 0 ? formatInt("%02lld", value) : std::string("00");
}

} // namespace

int absInt(int value)
{
    // abs(INT_MIN) does not exist; it stays as it is, as the two's-complement result would.
    return value < 0 && value != INT_MIN ? -value : value;
}

float absFloat(float value)
{
    return std::fabs(value);
}

double absDouble(double value)
{
    return std::fabs(value);
}

int maxInt(int a, int b)
{
    return a > b ? a : b;
}

double maxDouble(double a, double b)
{
    return a > b ? a : b;
}

int minInt(int a, int b)
{
    return a < b ? a : b;
}

double minDouble(double a, double b)
{
    return a < b ? a : b;
}

double& clampDouble(double& value, double lo, double hi)
{
    return clampInPlace(value, lo, hi);
}

float& clampFloat(float& value, float lo, float hi)
{
    return clampInPlace(value, lo, hi);
}

int& clampInt(int& value, int lo, int hi)
{
    return clampInPlace(value, lo, hi);
}

int floorToInt(double x)
{
    return saturatingToInt(std::floor(x));
}

int roundToInt(double x)
{
    // Halves go upwards for both signs: 2.5 gives 3 and -2.5 gives -2.
    return saturatingToInt(std::floor(x + 0.5));
}

int ceilToInt(double x)
{
    return saturatingToInt(std::ceil(x));
}

int signOf(double x)
{
    // Zero counts as positive here, whereas copySign treats a zero sign as negative.
    return x >= 0.0 ? 1 : -1;
}

double copySign(double magnitude, double sign)
{
    return sign > 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

bool oppositeSigns(double a, double b)
{
    // A zero on either side is opposite to nothing.
    return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

int boolToInt(bool value)
{
    return value ? 1 : 0;
}

bool intToBool(int value)
{
    return value != 0;
}

bool implies(bool a, bool b)
{
    return !a || b;
}

bool toggleBool(bool& flag)
{
    flag = !flag;
    return flag;
}

std::string boolToString(bool value)
{
    return value ? "true" : "false";
}

double atan2Degrees(double y, double x)
{
    return std::atan2(y, x) * 57.29577951307855;
}

float atan2DegreesF(float y, float x)
{
    return std::atan2(y, x) * 57.295776f;
}

double angleDifference(double a, double b)
{
    // Gives the shorter way from b to a: 350 and 10 give 340 - 360 = -20. One turn is corrected at
    // most, so the raw difference should lie within 540 either way. Exactly 180 or -180 stays as
    // it is.
    double d = a - b;
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

float angleDifferenceF(float a, float b)
{
    float d = a - b;
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}

bool anglesWithin(double a, double b, double tolerance)
{
    // The limit itself is outside: 90 is not within 90 of 0. Transition::slideSpeed depends on
    // this when it chooses the edge for an angle.
    return std::fabs(angleDifference(b, a)) < tolerance;
}

double normalizeAngle(double& angle)
{
    angle = reduceTo360(angle);
    // The result lies above -180 and reaches up to 180: 270 becomes -90, while 180 stays.
    if (angle > 180.0)
        angle -= 360.0;
    return angle;
}

float normalizeAngleF(float& angle)
{
    angle = angle - std::floor(angle / 360.0f) * 360.0f;
    if (angle > 180.0f)
        angle -= 360.0f;
    return angle;
}

double angleMidpoint(double a, double b)
{
    // Goes half of the shorter way, also across zero: for 350 and 20 the difference is 30, and 350
    // + 15 = 365 is reduced to 5.
    return reduceTo360(a + angleDifference(b, a) / 2.0);
}

double angleAwayFrom(double a, double b)
{
    double c = angleDifference(a, b);
    // Within 90 degrees of b, a is pushed away by half their difference: 30 against 10 gives c =
    // 20 and a result of 40. Otherwise a comes back unchanged and is not reduced to 0..360.
    if (std::fabs(c) < 90.0)
        return angleMidpoint(a, a + c);
    return a;
}

double pointDistance(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double vectorDistance(const Vector2& p, const Vector2& q)
{
    return pointDistance(p.x, p.y, q.x, q.y);
}

float segmentProjection(const Vector2& a, const Vector2& b, const Vector2& p)
{
    float abX = static_cast<float>(b.x - a.x);
    float abY = static_cast<float>(b.y - a.y);
    float apX = static_cast<float>(p.x - a.x);
    float apY = static_cast<float>(p.y - a.y);
    float lengthSquared = abX * abX + abY * abY;
    // Two equal ends have no direction, and the division below would fail; the start is given as
    // the answer.
    if (lengthSquared == 0.0f)
        return 0.0f;
    // The share of the way from a to b at which p lies nearest: for a segment from (0,0) to (10,0)
    // and p at (4,3) it is 40 / 100 = 0.4. Points beyond an end are held at 0 or 1.
    float t = (apX * abX + apY * abY) / lengthSquared;
    return clampFloat(t, 0.0f, 1.0f);
}

namespace {

bool segmentParameters(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4, double& ua)
{
    double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    // The determinant is near zero for parallel lines and for very short segments. They count as
    // not crossing, even if they lie on top of each other.
    if (std::fabs(d) <= 0.001)
        return false;
    ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    // ua and ub are the positions of the crossing along the first and the second segment; both
    // ends belong to a segment, so touching counts.
    return ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0;
}

} // namespace

bool segmentsIntersect(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4)
{
    double ua = 0.0;
    return segmentParameters(x1, y1, x2, y2, x3, y3, x4, y4, ua);
}

bool segmentIntersection(double x1, double y1, double x2, double y2,
                         double x3, double y3, double x4, double y4,
                         double& outX, double& outY)
{
    double ua = 0.0;
    // Without a crossing outX and outY keep their old values.
    if (!segmentParameters(x1, y1, x2, y2, x3, y3, x4, y4, ua))
        return false;
    outX = x1 + ua * (x2 - x1);
    outY = y1 + ua * (y2 - y1);
    return true;
}

bool segmentIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                         Vector2& crossing)
{
    return segmentIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, crossing.x, crossing.y);
}

std::vector<Vector2> convexHull(std::vector<Vector2> points)
{
    // The monotone chain: the lower side left to right, then the upper side back.
    std::sort(points.begin(), points.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Too few points for a hull come back as they are, but sorted.
    if (points.size() < 3)
        return points;
    auto turn = [](const Vector2& a, const Vector2& b, const Vector2& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Each of the two passes adds a point at most once, so twice the number of points is room
    // enough.
    std::vector<Vector2> hull(2 * points.size());
    std::size_t count = 0;
    for (const Vector2& point : points) {
        // Turns of zero are removed too, so points lying along a straight edge do not stay in the
        // hull.
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], point) <= 0.0)
            --count;
        hull[count++] = point;
    }
    // Keeps the second pass from removing points of the finished lower side; its last point is
    // where the upper side begins.
    const std::size_t lower = count + 1;
    for (auto point = points.rbegin() + 1; point != points.rend(); ++point) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], *point) <= 0.0)
            --count;
        hull[count++] = *point;
    }
    // The second pass ends on the leftmost point, with which the hull began, so the repeated last
    // entry is dropped.
    hull.resize(count - 1);
    return hull;
}

void hsvToRgb(double h, double s, double v, double& r, double& g, double& b)
{
    // Without saturation the hue does not matter and the result is a grey of brightness v.
    if (std::fabs(s) < 0.001) {
        r = g = b = v;
        return;
    }
    // The hue runs from 0 to 1 and is split into six sectors, with 1 treated as 0. A hue of 0.5 at
    // full saturation and value gives h6 = 3 and f = 0, hence p = 0 and q = 1, and the colour (0,
    // 1, 1).
    double h6 = h * 6.0;
    if (std::fabs(h6 - 6.0) < 0.001)
        h6 = 0.0;
    double i = std::trunc(h6);
    double f = h6 - i;
    double p = (1.0 - s) * v;
    double q = (1.0 - f * s) * v;
    double t = (1.0 - (1.0 - f) * s) * v;
    auto sector = [i](double n) { return std::fabs(i - n) < 0.001; };
    if (sector(0)) {
        r = v; g = t; b = p;
    } else if (sector(1)) {
        r = q; g = v; b = p;
    } else if (sector(2)) {
        r = p; g = v; b = t;
    } else if (sector(3)) {
        r = p; g = q; b = v;
    } else if (sector(4)) {
        r = t; g = p; b = v;
    } else {
        r = v; g = p; b = q;
    }
}

void rgbToHsv(double r, double g, double b, double& h, double& s, double& v)
{
    v = maxDouble(r, maxDouble(g, b));
    double delta = v - minDouble(r, minDouble(g, b));
    // A grey has no hue. Returning here also keeps delta from being a zero divisor below.
    if (std::fabs(delta) < 0.001) {
        h = 0.0;
        s = 0.0;
        return;
    }
    s = delta / v;
    // For pure green v and delta are 1, dR and dB are both 2/3, and the hue becomes 1/3.
    double dR = ((v - r) / 6.0 + delta / 2.0) / delta;
    double dG = ((v - g) / 6.0 + delta / 2.0) / delta;
    double dB = ((v - b) / 6.0 + delta / 2.0) / delta;
    if (std::fabs(r - v) < 0.001)
        h = dB - dG;
    else if (std::fabs(g - v) < 0.001)
        h = 1.0 / 3.0 + dR - dB;
    else
        h = 2.0 / 3.0 + dG - dR;
    // The hue is a circle, so a negative result goes round once: (1, 0, 0.5) gives -1/12, which
    // becomes 11/12.
    if (h < 0.0)
        h += 1.0;
    if (h > 1.0)
        h -= 1.0;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Upper-case digits are read too: taking "FF" for 0 would only turn a colour black.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

void hexToRgb(const std::string& text, float& r, float& g, float& b)
{
    // Digits beyond the end of the text count as 0, so "FF8" gives 255, 128 and 0 before the
    // division. The first digit must stand at the start; a leading # would be read as a 0 and
    // shift the pairs.
    auto pair = [&text](std::size_t at) {
        int high = at < text.size() ? hexDigitValue(text[at]) : 0;
        int low = at + 1 < text.size() ? hexDigitValue(text[at + 1]) : 0;
        return static_cast<float>(16 * high + low) / 255.0f;
    };
    r = pair(0);
    g = pair(2);
    b = pair(4);
}

void seedRandomDraw(uint32_t seed)
{
    s_randomState = seed;
}

int randomDraw()
{
    s_randomState = s_randomState * 214013u + 2531011u;
    // Uses the upper bits, 16 to 30, which gives 0 to 32767. From a state of 1 the next state is
    // 2745024 and the draw is 41.
    return static_cast<int>((s_randomState >> 16) & 0x7FFFu);
}

double randomUnit()
{
    // Both 0 and 1 can come out, as the divisor is the largest draw.
    return randomDraw() / 32767.0;
}

double randomRange(double a, double b)
{
    return a + (b - a) * randomDraw() / 32767.0;
}

float randomRangeF(float a, float b)
{
    return a + (b - a) * static_cast<float>(randomDraw()) / 32767.0f;
}

int randomIntRange(int a, int b)
{
    // Drawn before the test, so the sequence advances by one even when the range is empty.
    int r = randomDraw();
    if (a == b)
        return a;
    // b itself is not reached: 3 and 7 give a span of 4 and results from 3 to 6. The wider type
    // holds the difference of any two ints.
    long long span = static_cast<long long>(b) - a;
    long long result = a + r % span;
    return static_cast<int>(static_cast<uint32_t>(result));
}

bool randomBool()
{
    return (randomDraw() & 1) != 0;
}

double randomAngle(double centre, double spread)
{
    // Lies within spread on either side of the centre, then is reduced: 10 with a spread of 20
    // runs from 350 through 0 to 30.
    return reduceTo360((centre - spread) + 2.0 * spread * randomDraw() / 32767.0);
}

std::string intToString(int n)
{
    return formatInt("%lld", n);
}

std::string doubleToString(double x)
{
    // The largest double has 309 digits before the point, so with sign and decimals it still fits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", x);
    return buffer;
}

int stringToInt(const std::string& text)
{
    errno = 0;
    // Reading stops at the first character that is not part of a number: "12abc" gives 12, and
    // text without a number gives 0. The tests below matter where long is wider than int.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

bool isAllDigits(const std::string& text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // An empty text also counts as all digits.
    return true;
}

std::string toUpperCase(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        // Changes ASCII letters alone, so the bytes of multi-byte UTF-8 characters pass through
        // untouched.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text is found at every position, so there would be no sensible end.
    if (from.empty())
        return;
    if (to.find(from) != std::string::npos) {
        // Searching again from the start would find the replacement itself for ever: one pass.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return;
    }
    // Searching again from the start catches occurrences that a replacement forms with the text
    // around it. A rule that shrinks the text needs fewer replacements than the text has bytes;
    // no other rule may run past that either, since whether one ends at all is not known in general.
    std::size_t replacementsLeft = text.size();
    // With "ab" replaced by "b", "aab" first becomes "ab" and then "b"; a single pass would stop
    // at "ab".
    for (std::size_t at = text.find(from); at != std::string::npos && replacementsLeft > 0; at = text.find(from)) {
        text.replace(at, from.size(), to);
        --replacementsLeft;
    }
}

std::string formatIntGrouped(int n, const std::string& separator)
{
    std::string text = intToString(n);
    // Positions are counted from the end and the leftmost separator goes in first, so earlier
    // insertions do not shift later ones: 1234567 becomes 1,234567 and then 1,234,567. Numbers
    // below 1000, negative ones included, get no separator.
    if (n >= 1000000000)
        text.insert(text.size() - 9, separator);
    if (n >= 1000000)
        text.insert(text.size() - 6, separator);
    if (n >= 1000)
        text.insert(text.size() - 3, separator);
    return text;
}

std::string shortenedText(const std::string& text, std::size_t mostBytes)
{
    if (text.size() <= mostBytes)
        return text;
    std::size_t cut = mostBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. The cut moves back to the start of
    // that character, so none is split. The note added after it comes on top of mostBytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string hashToDigits(const std::string& text, int digits)
{
    uint32_t hash = 5381u;
    for (char c : text) {
        // The cast fixes the sign of bytes above 127, which for plain char depends on the
        // platform; the hash would otherwise differ between builds.
        int32_t signedByte = static_cast<signed char>(c);
        hash = hash * 33u + static_cast<uint32_t>(signedByte);
    }
    // The stored names were made with a signed 32-bit hash: recover its value without relying on
    // an out-of-range conversion.
    int64_t value = hash <= 0x7FFFFFFFu ? static_cast<int64_t>(hash)
                                         : static_cast<int64_t>(hash) - (int64_t(1) << 32);
    // abs(-2147483648) stays -2147483648 in 32 bits, and the remainder then keeps its minus sign.
    int64_t magnitude = value == INT32_MIN ? value : (value < 0 ? -value : value);
    int64_t modulus = 1;
    // Eighteen digits is the cap because 10 to the power of 18 still fits into 64 bits.
    for (int i = 0; i < digits && i < 18; ++i)
        modulus *= 10;
    std::string result = formatInt("%lld", magnitude % modulus);
    // Pads with zeros in front: "a" hashes to 5381 * 33 + 97 = 177670, which gives "7670" for four
    // digits and "00177670" for eight.
    if (digits > 0 && result.size() < static_cast<std::size_t>(digits))
        result.insert(0, static_cast<std::size_t>(digits) - result.size(), '0');
    return result;
}

std::string secondsToClockString(int seconds)
{
    return formatInt("%lld", seconds / 60) + ":" + twoDigitsOrZeros(seconds % 60);
}

std::string timeToClockString(double seconds, bool roundUp)
{
    // Rounding up comes before the split into minutes, so 59.2 seconds shows as 1:00 and not as
    // 0:60.
    if (roundUp)
        seconds = std::ceil(seconds);
    return secondsToClockString(saturatingToInt(std::trunc(seconds)));
}

std::string centisecondsToClockString(int centiseconds)
{
    // 12345 splits into 2 minutes, 345 / 100 = 3 seconds and 45 hundredths, giving "2:03.45".
    return formatInt("%lld", centiseconds / 6000) + ":" + twoDigitsOrZeros((centiseconds % 6000) / 100) + "." +
           twoDigitsOrZeros(centiseconds % 100);
}

int millisecondsToCentiseconds(double milliseconds)
{
    // Rounds to the nearest hundredth with halves upwards: 15 milliseconds give 2.
    return saturatingToInt(std::floor(milliseconds / 10.0 + 0.5));
}

bool fileExists(const std::string& path)
{
    // The test is whether the file opens for reading, so one that exists but may not be read gives
    // false.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    if (std::fclose(file) != 0)
        DebugLog::getInstance()->write("***Error Closing file: " + path + " ***");
    return true;
}

bool deleteFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}
