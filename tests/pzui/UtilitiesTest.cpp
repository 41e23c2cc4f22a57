/*
 * Pins down the results of the free helper functions for numbers, angles, geometry, colours, text,
 * random draws, Lua calls and files. Most tests walk a table of inputs and expected results, with
 * the edge cases as rows of their own, so a changed rule shows up as one named or traced row. The
 * random helpers share one generator, so tests that expect exact values seed it themselves and do
 * not depend on the order in which they run.
 */
#include "pzui/Utilities.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <string>

namespace {

// Halves round upwards, not away from zero: 2.5 gives 3 but -2.5 gives -2 and -0.5 gives 0. The
// smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(UtilitiesTest, RoundingTable)
{
    struct Case {
        double x;
        int round, floor, ceil;
    };
    const Case cases[] = {
        {2.5, 3, 2, 3}, {-2.5, -2, -3, -2}, {-0.5, 0, -1, 0}, {0.49999, 0, 0, 1}, {-1.2, -1, -2, -1},
        // Out of range and NaN saturate instead of converting undefinedly.
        {1e30, 2147483647, 2147483647, 2147483647}, {-1e30, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(roundToInt(c.x), c.round);
        EXPECT_EQ(floorToInt(c.x), c.floor);
        EXPECT_EQ(ceilToInt(c.x), c.ceil);
    }
    // NaN has no nearer end to saturate to and gives 0.
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}

TEST(UtilitiesTest, SignsAndClamps)
{
    // Zero counts as positive in signOf and oppositeSigns, but as negative when it supplies the
    // sign in copySign, where 3 becomes -3.
    EXPECT_EQ(signOf(0.0), 1);
    EXPECT_EQ(signOf(-0.1), -1);
    EXPECT_EQ(copySign(3.0, 0.0), -3.0);
    EXPECT_EQ(copySign(-3.0, 2.0), 3.0);
    EXPECT_TRUE(oppositeSigns(-1.0, 2.0));
    EXPECT_FALSE(oppositeSigns(0.0, 2.0));
    double d = 5.0;
    EXPECT_EQ(clampDouble(d, 0.0, 1.0), 1.0);
    int i = 5;
    // lo is tested first, so an inverted range yields lo.
    EXPECT_EQ(clampInt(i, 10, 0), 10);
    EXPECT_EQ(maxDouble(1.0, 2.0), 2.0);
    // The smallest int has no positive counterpart, so it comes back unchanged and a caller cannot
    // rely on a result of 0 or more.
    EXPECT_EQ(absInt(-2147483647 - 1), -2147483647 - 1);
    bool flag = false;
    // Changes the variable passed in and returns its new value, which is why the flag is tested
    // again.
    EXPECT_TRUE(toggleBool(flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(implies(true, false));
}

// Normalized angles lie above -180 and up to 180 inclusive, so -180 and 540 both become 180, and
// -725 becomes -5 after two turns.
TEST(UtilitiesTest, AngleHelpers)
{
    struct NormalizeCase {
        double in, out;
    };
    const NormalizeCase normalizeCases[] = {
        {540.0, 180.0}, {-180.0, 180.0}, {190.0, -170.0}, {0.0, 0.0}, {-725.0, -5.0}, {360.0, 0.0},
    };
    for (const NormalizeCase& c : normalizeCases) {
        SCOPED_TRACE(c.in);
        double angle = c.in;
        EXPECT_DOUBLE_EQ(normalizeAngle(angle), c.out);
        // The helper also writes the result back into its argument.
        EXPECT_DOUBLE_EQ(angle, c.out);
        float angleF = static_cast<float>(c.in);
        EXPECT_FLOAT_EQ(normalizeAngleF(angleF), static_cast<float>(c.out));
    }

    struct PairCase {
        double a, b, difference, midpoint, awayFrom;
    };
    const PairCase pairCases[] = {
        {10.0, 350.0, 20.0, 0.0, 20.0},
        {350.0, 10.0, -20.0, 0.0, 340.0},
        {90.0, 0.0, 90.0, 45.0, 90.0},
        {-30.0, 40.0, -70.0, 5.0, 295.0},
        // Only one correction each way: inputs more than a turn apart stay outside -180..180.
        {800.0, 0.0, 440.0, 220.0, 800.0},
    };
    // The difference is a - b, corrected by one turn: 10 - 350 = -340 becomes 20. The midpoint is
    // b plus half of it, 350 + 10 = 360, given as 0. The last column moves a further from b by
    // half the difference in the closer pairs, so -30 - 35 = -65 is given as 295; for 90 and 440
    // apart, a stays as it is.
    for (const PairCase& c : pairCases) {
        SCOPED_TRACE(c.a);
        EXPECT_DOUBLE_EQ(angleDifference(c.a, c.b), c.difference);
        EXPECT_FLOAT_EQ(angleDifferenceF(static_cast<float>(c.a), static_cast<float>(c.b)),
                        static_cast<float>(c.difference));
        EXPECT_NEAR(angleMidpoint(c.a, c.b), c.midpoint, 1e-9);
        EXPECT_NEAR(angleAwayFrom(c.a, c.b), c.awayFrom, 1e-9);
    }

    // The two angles are 15 degrees apart across zero, and the limit itself does not count as
    // within.
    EXPECT_TRUE(anglesWithin(350.0, 5.0, 16.0));
    EXPECT_FALSE(anglesWithin(350.0, 5.0, 15.0));
    // The arguments come in the order y, x, so (1, 0) points straight up.
    EXPECT_NEAR(atan2Degrees(1.0, 0.0), 90.0, 1e-9);
    EXPECT_NEAR(atan2DegreesF(-1.0f, -1.0f), -135.0f, 1e-4f);
}

// Ends that touch count as crossing, but collinear segments that overlap do not, since they share
// no single point. Each row goes through all three forms of the function, which must agree.
TEST(UtilitiesTest, SegmentsTable)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        bool crosses;
        double x, y;
    };
    const Case cases[] = {
        {"cross", 0, 0, 10, 10, 0, 10, 10, 0, true, 5, 5},
        {"touching ends", 0, 0, 10, 0, 10, 0, 10, 5, true, 10, 0},
        {"apart", 0, 0, 1, 1, 5, 0, 6, -1, false, 0, 0},
        {"parallel", 0, 0, 10, 0, 0, 1, 10, 1, false, 0, 0},
        {"collinear overlap", 0, 0, 10, 0, 5, 0, 15, 0, false, 0, 0},
        {"nearly parallel", 0, 0, 1, 0, 0, 0.0005, 1, 0.0014, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentsIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.crosses);
        // A value no row expects, so the checks below can tell that the outputs are left alone
        // when nothing crosses.
        double x = -99;
        double y = -99;
        EXPECT_EQ(segmentIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.crosses);
        Vector2 point(-99, -99);
        EXPECT_EQ(segmentIntersection(Vector2(c.x1, c.y1), Vector2(c.x2, c.y2), Vector2(c.x3, c.y3),
                                      Vector2(c.x4, c.y4), point),
                  c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
            EXPECT_NEAR(point.x, c.x, 1e-9);
            EXPECT_NEAR(point.y, c.y, 1e-9);
        } else {
            EXPECT_EQ(x, -99);
            EXPECT_EQ(point.x, -99);
        }
    }

    // Gives the position along the segment as a fraction, 4 / 10 = 0.4, held between 0 and 1 for
    // points beyond either end.
    EXPECT_FLOAT_EQ(segmentProjection(Vector2(0, 0), Vector2(10, 0), Vector2(4, 7)), 0.4f);
    EXPECT_FLOAT_EQ(segmentProjection(Vector2(0, 0), Vector2(10, 0), Vector2(-4, 7)), 0.0f);
    EXPECT_FLOAT_EQ(segmentProjection(Vector2(0, 0), Vector2(10, 0), Vector2(14, 7)), 1.0f);
    // A segment of no length has no direction to project on and gives 0.
    EXPECT_FLOAT_EQ(segmentProjection(Vector2(3, 3), Vector2(3, 3), Vector2(14, 7)), 0.0f);
    EXPECT_DOUBLE_EQ(vectorDistance(Vector2(1, 1), Vector2(4, 5)), 5.0);
}

TEST(UtilitiesTest, ConvexHullKeepsOnlyTheOuterCorners)
{
    // A square given out of order, with a point inside, a point on a side and a corner twice.
    const std::vector<Vector2> hull = convexHull({Vector2(4, 4), Vector2(0, 0), Vector2(2, 2), Vector2(0, 4),
                                                  Vector2(4, 0), Vector2(2, 0), Vector2(4, 4)});
    const std::vector<Vector2> corners = {Vector2(0, 0), Vector2(4, 0), Vector2(4, 4), Vector2(0, 4)};
    // The comparison includes the order: the hull starts at the corner with the smallest x and y,
    // goes along the x axis first and does not repeat its first point.
    EXPECT_EQ(hull, corners);
    EXPECT_EQ(convexHull({Vector2(3, 1), Vector2(1, 2)}), (std::vector<Vector2>{Vector2(1, 2), Vector2(3, 1)}))
        << "too few to enclose anything: sorted";
    EXPECT_TRUE(convexHull({}).empty());
}

// All components run from 0 to 1, hue included, and each row is checked in both directions. In the
// row with hue 0.5 the lowest channel is 0.8 * (1 - 0.5) = 0.4. Grey has no hue of its own and
// must come back as 0.
TEST(UtilitiesTest, ColourSpaces)
{
    struct Case {
        double h, s, v, r, g, b;
    };
    const Case cases[] = {
        {0.0, 1.0, 1.0, 1.0, 0.0, 0.0},         {1.0 / 3.0, 1.0, 1.0, 0.0, 1.0, 0.0},
        {2.0 / 3.0, 1.0, 0.5, 0.0, 0.0, 0.5},   {1.0 / 6.0, 1.0, 1.0, 1.0, 1.0, 0.0},
        {0.5, 0.5, 0.8, 0.4, 0.8, 0.8},         {0.0, 0.0, 0.3, 0.3, 0.3, 0.3},
        {5.0 / 6.0, 1.0, 1.0, 1.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        double r, g, b;
        hsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(g, c.g, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
        double h, s, v;
        rgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
    // A hue of a full turn counts as 0.
    double r, g, b;
    hsvToRgb(0.99999, 1.0, 1.0, r, g, b);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_NEAR(g, 0.0, 1e-9);
}

TEST(UtilitiesTest, HexDigits)
{
    const std::string digits = "0123456789abcdefABCDEF";
    // Runs parallel to digits, one value per character, so the two must be extended together.
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
    // A character that is no hex digit gives 0 as well, so a caller cannot tell it from the digit
    // 0.
    for (char c : std::string("gG#x -\x80"))
        EXPECT_EQ(hexDigitValue(c), 0) << c;
}

// The second argument sets both how many of the last digits are kept and how far short results are
// filled with zeros. Asking for 12 digits of 512380260 puts three zeros in front, and asking for
// none still gives a single 0.
TEST(UtilitiesTest, HashToDigitsTable)
{
    struct Case {
        std::string text;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {"", 7, "0005381"},
        {"", 5, "05381"},
        {"a", 7, "0177670"},
        {"abc", 3, "963"},
        {"brivogamesinstall", 5, "56523"},
        // A negative hash: its absolute value is used.
        {"Player", 7, "0379022"},
        // Bytes above 127 count as negative.
        {"\xc3\xa9l\xc3\xa8ve", 7, "1261885"},
        // The hash -2147483648 has no positive counterpart, so its remainder stays negative.
        {"BDFL[RV", 7, "-7483648"},
        {"BDFL[RV", 5, "-83648"},
        {"Zolvane", 0, "0"},
        {"Zolvane", 12, "000512380260"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hashToDigits(c.text, c.digits), c.expected);
    }
}

TEST(UtilitiesTest, ClockStrings)
{
    struct SecondsCase {
        int seconds;
        const char* text;
    };
    // Seconds are padded to two digits and minutes are not; a negative time shows as zero.
    const SecondsCase secondsCases[] = {{65, "1:05"}, {60, "1:00"}, {5, "0:05"}, {0, "0:00"}, {3599, "59:59"}, {-5, "0:00"}};
    for (const SecondsCase& c : secondsCases)
        EXPECT_EQ(secondsToClockString(c.seconds), c.text) << c.seconds;

    // The flag chooses between dropping the fraction and rounding up: 75.2 s reads as 75 or as 76.
    EXPECT_EQ(timeToClockString(75.2, false), "1:15");
    EXPECT_EQ(timeToClockString(75.2, true), "1:16");

    struct CentiCase {
        int centiseconds;
        const char* text;
    };
    // There is no hour field, so 7200000 centiseconds, which are 72000 seconds, read as 1200
    // minutes.
    const CentiCase centiCases[] = {{6000, "1:00.00"}, {12345, "2:03.45"}, {7, "0:00.07"}, {7200000, "1200:00.00"}};
    for (const CentiCase& c : centiCases)
        EXPECT_EQ(centisecondsToClockString(c.centiseconds), c.text) << c.centiseconds;

    // Rounds to the nearest hundredth with halves going up: 12345 ms are 1234.5, giving 1235,
    // while 12344.9 ms stay below the half.
    EXPECT_EQ(millisecondsToCentiseconds(12345.0), 1235);
    EXPECT_EQ(millisecondsToCentiseconds(12344.9), 1234);
}

TEST(UtilitiesTest, TextHelpers)
{
    struct GroupCase {
        int n;
        const char* text;
    };
    // Grouping starts at 1000, and negative numbers are left without separators.
    const GroupCase groupCases[] = {
        {1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {-5000, "-5000"},
        {2147483647, "2,147,483,647"}, {1000000000, "1,000,000,000"},
    };
    for (const GroupCase& c : groupCases)
        EXPECT_EQ(formatIntGrouped(c.n, ","), c.text) << c.n;
    EXPECT_EQ(formatIntGrouped(1234567, " "), "1 234 567");

    struct ReplaceCase {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const ReplaceCase replaceCases[] = {
        {"a<br>b<br>", "<br>", "\n", "a\nb\n"},
        // Searching again from the start catches occurrences that a replacement forms.
        {"aaaa", "aa", "a", "a"},
        {"x%1%y", "%1%", "%1%%1%", "x%1%%1%y"},
        {"abc", "", "z", "abc"},
        // Each replacement forms the next occurrence with what came before it.
        {"abab", "ab", "ba", "bbaa"},
    };
    for (const ReplaceCase& c : replaceCases) {
        std::string text = c.text;
        // Works on the string in place. In the last row "abab" turns into "baab", "baba" and then
        // "bbaa". A replacement that contains the searched text is not searched again without end,
        // and an empty search text changes nothing.
        replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text;
    }

    // Empty text passes, having no character that fails the test, so callers that need a number
    // must check for it separately.
    EXPECT_TRUE(isAllDigits(""));
    EXPECT_TRUE(isAllDigits("0123"));
    EXPECT_FALSE(isAllDigits("12a"));
    // Only ASCII letters change; the two bytes of the accented letter stay as they are.
    EXPECT_EQ(toUpperCase("Reef-2\xc3\xa9"), "REEF-2\xc3\xa9");
    // Leading blanks are skipped and reading stops at the first character that is no digit. Text
    // without a number gives 0, and a value too large stops at the greatest int.
    EXPECT_EQ(stringToInt("  -42abc"), -42);
    EXPECT_EQ(stringToInt("abc"), 0);
    EXPECT_EQ(stringToInt("99999999999"), 2147483647);
    EXPECT_EQ(intToString(-7), "-7");
    EXPECT_EQ(doubleToString(0.5), "0.500000");
    EXPECT_EQ(boolToString(false), "false");
}

// The same seed must give the same sequence, which other tests use by expecting 41 as the first
// draw after seeding with 1.
TEST(UtilitiesTest, SeededDrawsAreTheClassicFifteenBitSequence)
{
    seedRandomDraw(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(randomDraw(), value);
}

TEST(UtilitiesTest, RandomHelpersStayInTheirRanges)
{
    // A fixed seed makes the 2000 rounds repeat exactly, so the test cannot fail by chance.
    seedRandomDraw(12345);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int forward = randomIntRange(3, 7);
        EXPECT_GE(forward, 3);
        EXPECT_LE(forward, 6);
        // The second argument is left out of the range. With the ends reversed the values still
        // count upwards from the first one, by up to the distance less one: 7 to 10.
        int backward = randomIntRange(7, 3);
        EXPECT_GE(backward, 7);
        EXPECT_LE(backward, 10);
        sawLow = sawLow || forward == 3;
        sawHigh = sawHigh || forward == 6;
        double unit = randomUnit();
        EXPECT_GE(unit, 0.0);
        EXPECT_LE(unit, 1.0);
        double angle = randomAngle(350.0, 30.0);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 360.0);
        // The range is 350 plus or minus 30 degrees, 320 to 380, and its upper part wraps round to
        // 0 to 20.
        EXPECT_TRUE(angle >= 320.0 || angle <= 20.0) << angle;
        float f = randomRangeF(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Equal ends would divide by zero; they give the end itself.
    EXPECT_EQ(randomIntRange(4, 4), 4);

    // The formulas reach both ends: a draw of 0 and one of 32767.
    seedRandomDraw(1);
    // The first draw of 41 is divided by 32767, so the greatest draw reaches the upper end
    // exactly.
    EXPECT_DOUBLE_EQ(randomRange(2.0, 4.0), 2.0 + 2.0 * 41 / 32767.0);
    seedRandomDraw(1);
    EXPECT_TRUE(randomBool());
}

TEST(UtilitiesTest, ScriptFunctions)
{
    lua_State* state = luaL_newstate();
    // Calls a script function the way Lua would, with the first argument at index 1 of an
    // otherwise empty stack. It returns the function's count of results, which are then on top.
    auto call = [state](lua_CFunction function, std::initializer_list<double> arguments) {
        lua_settop(state, 0);
        for (double a : arguments)
            lua_pushnumber(state, a);
        return function(state);
    };

    ASSERT_EQ(call(distanceBetweenPoints, {1, 1, 4, 5}), 1);
    EXPECT_DOUBLE_EQ(lua_tonumber(state, -1), 5.0);

    ASSERT_EQ(call(rotatePoint, {1, 0, 90}), 2);
    // The results are pushed x first, so y is on top. Turning (1, 0) by 90 degrees gives (0, -1).
    EXPECT_NEAR(lua_tonumber(state, -2), 0.0, 1e-12);
    EXPECT_NEAR(lua_tonumber(state, -1), -1.0, 1e-12);

    // Ends that round to the same value give that value.
    ASSERT_EQ(call(randomInt, {2.6, 3.4}), 1);
    EXPECT_EQ(lua_tonumber(state, -1), 3.0);

    seedRandomDraw(1);
    // With a range as wide as the greatest draw, the result equals the draw itself.
    ASSERT_EQ(call(randomDouble, {0, 32767}), 1);
    EXPECT_DOUBLE_EQ(lua_tonumber(state, -1), 41.0);

    // Arguments that are not numbers count as 0.
    lua_settop(state, 0);
    lua_pushstring(state, "fish");
    lua_pushnil(state);
    lua_pushnumber(state, 3);
    lua_pushnumber(state, 4);
    // Called directly because the helper above can push only numbers. The text and the nil both
    // count as 0, which leaves the distance from (0, 0) to (3, 4).
    ASSERT_EQ(distanceBetweenPoints(state), 1);
    EXPECT_DOUBLE_EQ(lua_tonumber(state, -1), 5.0);
    lua_close(state);
}

// deleteFile reports whether it removed something, so the second call on the same path gives
// false.
TEST(UtilitiesTest, FileHelpers)
{
    testsupport::TempDir dir;
    dir.writeFile("present.txt", "x");
    EXPECT_TRUE(fileExists(dir.file("present.txt")));
    EXPECT_FALSE(fileExists(dir.file("absent.txt")));
    EXPECT_TRUE(deleteFile(dir.file("present.txt")));
    EXPECT_FALSE(dir.exists("present.txt"));
    EXPECT_FALSE(deleteFile(dir.file("present.txt")));
}

} // namespace
