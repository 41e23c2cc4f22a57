/*
 * Checks how a colour is built from text, floats, presets, packed integers and files, and where
 * its channels are clamped. Text, setters and arithmetic keep channels between 0 and 1, while the
 * float record is taken over unchanged. Byte values are compared as fractions of 255.
 */
#include "pzui/Colour.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Compares with the float tolerance of gtest, because sums and products such as 0.6 + 0.1 are not
// exact.
void expectColour(const Colour& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(ColourTest, HexadecimalTextTable)
{
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Each channel takes two digits by position. In "#65768" the pairs are "#6", "57" and "68",
    // giving 6, 87 and 104; a lone "6" is read as 60 hexadecimal, which is 96. Digits after the
    // sixth are ignored, so alpha stays 1.
    const Case cases[] = {
        {"65768b", 101, 118, 139},
        {"dbc400", 219, 196, 0},
        {"FFFFFF", 255, 255, 255},
        {"DbC4a0", 219, 196, 160},
        {"000000", 0, 0, 0},
        {"65768bff", 101, 118, 139},
        // Characters that are no hexadecimal digit count as 0, and so does a missing one.
        {"#65768", 6, 87, 104},
        {"zz10", 0, 16, 0},
        {"6", 96, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectColour(Colour(c.text), c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    }
}

TEST(ColourTest, SettersClampEveryChannel)
{
    expectColour(Colour(1.5f, -0.2f, 0.5f, 2.0f), 1.0f, 0.0f, 0.5f, 1.0f);
    Colour c;
    c.set(-1.0f, 0.25f, 7.0f, -0.1f);
    expectColour(c, 0.0f, 0.25f, 1.0f, 0.0f);
    expectColour(Colour(0.5f, 0.5f, 0.5f, 1.0f) * Colour(0.5f, 1.0f, 0.0f, 0.5f), 0.25f, 0.5f, 0.0f, 0.5f);
    // The factor applies to alpha too: 0.4 becomes 0.8, while green at 1.2 is cut to 1.
    expectColour(Colour(0.5f, 0.6f, 0.1f, 0.4f) * 2.0f, 1.0f, 1.0f, 0.2f, 0.8f);
    expectColour(Colour(0.5f, 0.6f, 0.1f, 0.4f) + Colour(0.6f, 0.1f, 0.1f, 0.1f), 1.0f, 0.7f, 0.2f, 0.5f);
}

TEST(ColourTest, PresetsAndPackedValues)
{
    expectColour(Colour(Colour::kGrey), 0.5f, 0.5f, 0.5f, 1.0f);
    expectColour(Colour(Colour::kBlue), 0.0f, 0.0f, 1.0f, 1.0f);
    Colour c(0.1f, 0.2f, 0.3f, 0.4f);
    // 6 is no known preset, so the colour stays as it was, alpha included.
    c.setPreset(6);
    expectColour(c, 0.1f, 0.2f, 0.3f, 0.4f);
    c.setPreset(Colour::kRed);
    expectColour(c, 1.0f, 0.0f, 0.0f, 1.0f);
    // Red sits in the highest byte and alpha in the lowest: 80 hexadecimal is 128 and 33 is 51.
    c.setPackedRgba(0xFF800033u);
    expectColour(c, 1.0f, 128 / 255.0f, 0.0f, 51 / 255.0f);
}

TEST(ColourTest, BinaryBytesRoundTripAndRounding)
{
    testsupport::TempDir dir;
    BinaryWriter writer;
    ASSERT_TRUE(writer.open(dir.file("colour.bin")));
    Colour(1.0f, 0.5f, 0.0f, 0.2f).writeBinaryBytes(writer);
    ASSERT_TRUE(writer.close());
    // 0.5 * 255 is 127.5 and rounds up to 128, so it reads back as 128 / 255. The explicit length
    // is needed because the third byte is zero and would end the string.
    EXPECT_EQ(dir.readFile("colour.bin"), std::string("\xFF\x80\x00\x33", 4));

    BinaryReader reader;
    ASSERT_TRUE(reader.open(dir.file("colour.bin")));
    Colour read;
    read.readBinaryBytes(reader);
    expectColour(read, 1.0f, 128 / 255.0f, 0.0f, 51 / 255.0f);
}

TEST(ColourTest, FloatRecordIsStoredAsRead)
{
    testsupport::TempDir dir;
    // 2 and -1 lie outside the clamped range on purpose, to show that readBinary lets them
    // through.
    const float values[] = {2.0f, -1.0f, 0.25f, 1.0f};
    std::string contents(reinterpret_cast<const char*>(values), sizeof values);
    dir.writeFile("colour.bin", contents);
    BinaryReader reader;
    ASSERT_TRUE(reader.open(dir.file("colour.bin")));
    Colour c;
    c.readBinary(reader);
    expectColour(c, 2.0f, -1.0f, 0.25f, 1.0f);
}

} // namespace
