/*
 * Pins down the binary file format shared by BinaryWriter and BinaryReader, and how the reader
 * behaves on damaged input. Some tests compare the written bytes with a literal encoding or read
 * back what the writer made; others hand the reader files built byte by byte. Failure is sticky:
 * once a read fails, later reads give zero or empty values, so a caller can read a whole record
 * and ask hasFailed afterwards. Lengths and counts are checked against the bytes left before they
 * are used.
 */
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Taking int lets byte values above 127 stand in the braces without a narrowing error, and
// std::string can hold the zero bytes.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

class BinaryFileTest : public ::testing::Test {
protected:
    // Opens a reader on a file holding exactly these bytes.
    void openWith(BinaryReader& reader, const std::string& contents)
    {
        // A failed ASSERT leaves only this helper, not the calling test. Each call overwrites the
        // same file, so a looping test needs a new reader for each case.
        m_dir.writeFile("data.bin", contents);
        ASSERT_TRUE(reader.open(m_dir.file("data.bin")));
    }

    testsupport::TempDir m_dir;
};

TEST_F(BinaryFileTest, WriterProducesTheExactLittleEndianEncoding)
{
    BinaryWriter writer;
    ASSERT_TRUE(writer.open(m_dir.file("out.bin")));
    writer.writeBool(true);
    writer.writeBool(false);
    writer.writeInt(-2);
    writer.writeInt(0x12345678);
    writer.writeDouble(1.0);
    writer.writeByte(0xAB);
    writer.writeString("");
    writer.writeString("abc");
    // The file is compared only after closing, when buffered output has been written.
    ASSERT_TRUE(writer.close());

    // A bool takes four bytes like an int, and a double takes its eight IEEE bytes, lowest first.
    // A string's count includes its closing NUL, so "abc" is stored with 4 and an empty string
    // with 1.
    std::string expected = bytes({1, 0, 0, 0}) + bytes({0, 0, 0, 0}) + bytes({0xFE, 0xFF, 0xFF, 0xFF}) +
                           bytes({0x78, 0x56, 0x34, 0x12}) + bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}) +
                           bytes({0xAB}) + bytes({1, 0, 0, 0, 0}) + bytes({4, 0, 0, 0, 'a', 'b', 'c', 0});
    EXPECT_EQ(m_dir.readFile("out.bin"), expected);
}

TEST_F(BinaryFileTest, EveryPrimitiveRoundTrips)
{
    BinaryWriter writer;
    ASSERT_TRUE(writer.open(m_dir.file("round.bin")));
    writer.writeBool(true);
    // The smallest int, written this way because 2147483648 does not fit an int literal.
    writer.writeInt(-2147483647 - 1);
    writer.writeDouble(-123.456e-7);
    writer.writeByte(255);
    writer.writeString("caf\xc3\xa9 reef");
    writer.writeInt(7);
    ASSERT_TRUE(writer.close());

    BinaryReader reader;
    ASSERT_TRUE(reader.open(m_dir.file("round.bin")));
    EXPECT_TRUE(reader.readBool());
    EXPECT_EQ(reader.readInt(), -2147483647 - 1);
    EXPECT_EQ(reader.readDouble(), -123.456e-7);
    EXPECT_EQ(reader.readByte(), 255);
    EXPECT_EQ(reader.readString(), "caf\xc3\xa9 reef");
    // This int comes out right only if the string before it took exactly its own bytes.
    EXPECT_EQ(reader.readInt(), 7);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(reader.bytesLeft(), 0u);
}

TEST_F(BinaryFileTest, BoolIsTrueOnlyForExactlyOne)
{
    BinaryReader reader;
    // The last value has a low byte of 1 but is 0x01000001 as a whole, so a reader that looked at
    // one byte would call it true.
    openWith(reader, bytes({1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(reader.readBool());
    EXPECT_FALSE(reader.readBool());
    EXPECT_FALSE(reader.readBool());
    EXPECT_FALSE(reader.readBool());
    EXPECT_FALSE(reader.readBool());
    EXPECT_FALSE(reader.hasFailed());
}

TEST_F(BinaryFileTest, FloatIsReadAsSinglePrecision)
{
    float value = -0.75f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    BinaryReader reader;
    // Splitting the bits by shifting puts the lowest byte first on any host: -0.75f is 0xBF400000,
    // stored as 00 00 40 BF.
    openWith(reader, bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)}));
    EXPECT_EQ(reader.readFloat(), -0.75f);
}

TEST_F(BinaryFileTest, StringStopsAtItsFirstNulButConsumesItsWholeCount)
{
    BinaryReader reader;
    openWith(reader, bytes({6, 0, 0, 0, 'a', 'b', 0, 'x', 'y', 'z'}) + bytes({3, 0, 0, 0, 'h', 'i', '!'}) +
                         bytes({0, 0, 0, 0}) + bytes({9, 0, 0, 0}));
    EXPECT_EQ(reader.readString(), "ab");
    // A count without a NUL inside it keeps every byte.
    EXPECT_EQ(reader.readString(), "hi!");
    EXPECT_EQ(reader.readString(), "");
    // Had the first string stopped consuming at its NUL, "xyz" would have been taken as part of
    // the next count and this 9 would be lost.
    EXPECT_EQ(reader.readInt(), 9);
    EXPECT_FALSE(reader.hasFailed());
}

TEST_F(BinaryFileTest, ShortReadKeepsTheDeliveredLowBytesThenEverythingIsZero)
{
    BinaryReader reader;
    openWith(reader, bytes({0x34, 0x12}));
    // Two of the four bytes are there. They keep their low places and the missing high ones count
    // as 0, but the read is still marked as failed.
    EXPECT_EQ(reader.readInt(), 0x1234);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(reader.readByte(), 0);
    EXPECT_EQ(reader.readDouble(), 0.0);
    EXPECT_FALSE(reader.readBool());
}

TEST_F(BinaryFileTest, ReadsAfterTheEndFailAndLaterReadsStayZeroEvenWithBytesLeft)
{
    BinaryReader reader;
    openWith(reader, bytes({9, 0, 0, 0, 'a'}) + bytes({1, 0, 0, 0}));
    // The string's count reaches past the end: rejected before any bytes are taken.
    EXPECT_EQ(reader.readString(), "");
    EXPECT_TRUE(reader.hasFailed());
    // Five bytes are left, enough for an int that would read as 0x161, but the earlier failure
    // holds.
    EXPECT_EQ(reader.readInt(), 0);
}

TEST_F(BinaryFileTest, HostileStringCountsFailWithoutAllocating)
{
    struct Case {
        const char* name;
        std::string contents;
    };
    // Each count is followed by just two bytes. A negative count has to be caught as such, since
    // converted to an unsigned size it would become huge.
    const Case cases[] = {
        {"negative", bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'})},
        {"most negative", bytes({0, 0, 0, 0x80, 'a', 'b'})},
        {"two gigabytes", bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'})},
        {"one past the end", bytes({3, 0, 0, 0, 'a', 'b'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReader reader;
        openWith(reader, c.contents);
        EXPECT_EQ(reader.readString(), "");
        EXPECT_TRUE(reader.hasFailed());
        EXPECT_EQ(reader.readByte(), 0);
    }
}

TEST_F(BinaryFileTest, CountsAreCheckedAgainstTheBytesLeft)
{
    struct Case {
        int count;
        std::size_t bytesPerItem;
        int expected;
        bool fails;
    };
    // Eight bytes follow the count.
    const Case cases[] = {
        {2, 4, 2, false}, {1, 8, 1, false}, {0, 8, 0, false}, {3, 4, 0, true},
        {-1, 4, 0, true}, {2147483647, 1, 0, true}, {5, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Unsigned, so that the shifts below give plain bytes for a negative count too: -1 becomes
        // four times 0xFF.
        uint32_t bits = static_cast<uint32_t>(c.count);
        BinaryReader reader;
        openWith(reader, bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)}) +
                             std::string(8, 'x'));
        // The count times the item size must fit in the 8 bytes left: 2 * 4 fits, 3 * 4 = 12 does
        // not. Items of size 0 need no bytes, so 5 of them pass and this check sets no limit
        // there.
        EXPECT_EQ(reader.readCount(c.bytesPerItem), c.expected);
        EXPECT_EQ(reader.hasFailed(), c.fails);
    }
}

TEST_F(BinaryFileTest, ReaderWhoseOpenFailedYieldsZeros)
{
    BinaryReader reader;
    EXPECT_FALSE(reader.open(m_dir.file("missing.bin")));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(reader.readInt(), 0);
    EXPECT_EQ(reader.readFloat(), 0.0f);
    EXPECT_EQ(reader.readDouble(), 0.0);
    EXPECT_EQ(reader.readByte(), 0);
    EXPECT_FALSE(reader.readBool());
    EXPECT_EQ(reader.readString(), "");
}

TEST_F(BinaryFileTest, CloseKeepsTheOpenFlagAndEndsReading)
{
    BinaryReader reader;
    openWith(reader, bytes({1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(reader.readInt(), 1);
    reader.close();
    // The flag says that open succeeded, not that reading is still possible.
    EXPECT_TRUE(reader.isOpen());
    // The next four bytes hold 2, so the 0 shows that closing ended the reading.
    EXPECT_EQ(reader.readInt(), 0);
}

TEST_F(BinaryFileTest, WriterReportsAFileItCannotCreate)
{
    BinaryWriter writer;
    EXPECT_FALSE(writer.open(m_dir.file("no/such/folder/out.bin")));
    // Writing without a file must do no harm; close then reports the failure.
    writer.writeInt(1);
    EXPECT_FALSE(writer.close());
}

} // namespace
