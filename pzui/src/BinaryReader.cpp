/*
 * Reads a binary file of little-endian values from a copy held whole in memory. open loads the
 * file, and the typed readers take their bytes through readBytes, which moves the position on.
 * Failure is sticky: after it bytesLeft is 0 and number reads give 0, so a caller may read a whole
 * record and check for failure afterwards. Lengths and counts are tested against the remaining
 * bytes before they are used.
 */
#include "pzui/BinaryReader.h"

#include "KEngine.h"

#include <cstdio>
#include <cstring>
#include <limits>

BinaryReader::BinaryReader() = default;

BinaryReader::~BinaryReader() = default;

bool BinaryReader::open(const std::string& path)
{
    m_path = path;
    m_data.clear();
    m_position = 0;
    m_hasStream = true;
    m_failed = false;
    m_pathSamplesSpent = 0;

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        m_failed = true;
        return false;
    }
    bool readWhole = true;
    char chunk[65536];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        m_data.insert(m_data.end(), chunk, chunk + got);
        // A short chunk means the end or an error, and ferror tells which. A file of exactly 65536
        // bytes takes a second, empty read to find its end.
        if (got < sizeof chunk) {
            readWhole = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!readWhole) {
        m_data.clear();
        m_failed = true;
        return false;
    }
    m_isOpen = true;
    return true;
}

void BinaryReader::close()
{
    m_hasStream = false;
    m_data.clear();
    // clear alone keeps the vector's memory; this asks for it to be given back.
    m_data.shrink_to_fit();
    m_position = 0;
}

std::size_t BinaryReader::bytesLeft() const
{
    if (m_failed || !m_hasStream)
        return 0;
    return m_data.size() - m_position;
}

// At the end of the data it copies what is left and sets the failure flag. The rest of the buffer
// stays untouched, which is why the callers zero theirs first.
std::size_t BinaryReader::readBytes(void* out, std::size_t size)
{
    std::size_t available = bytesLeft();
    std::size_t delivered = size < available ? size : available;
    if (delivered > 0) {
        std::memcpy(out, m_data.data() + m_position, delivered);
        m_position += delivered;
    }
    if (delivered < size)
        m_failed = true;
    return delivered;
}

void BinaryReader::fail(const char* what, long long value)
{
    // Only the first failure is logged. The flag is set after the message is built, because
    // bytesLeft gives 0 once it is set.
    if (!m_failed) {
        KEngine::logMessage("%s", ("binary file '" + m_path + "': " + what + " " + std::to_string(value) + " at byte " +
                       std::to_string(m_position) + " with " + std::to_string(bytesLeft()) + " bytes left")
                          .c_str());
    }
    m_failed = true;
}

// A bool takes four bytes, and only the value 1 is true; 2 or -1 reads as false.
bool BinaryReader::readBool()
{
    return readInt() == 1;
}

int32_t BinaryReader::readInt()
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    readBytes(bytes, sizeof bytes);
    // Shifting makes the result independent of the host's byte order: 01 02 00 00 gives 513.
    uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float BinaryReader::readFloat()
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    readBytes(bytes, sizeof bytes);
    uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    float value;
    // The bits are copied, not converted: 00 00 80 3F becomes 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryReader::readDouble()
{
    uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    readBytes(bytes, sizeof bytes);
    uint64_t bits = 0;
    // Starts at the highest byte, so that bytes[0] ends up lowest.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint8_t BinaryReader::readByte()
{
    uint8_t value = 0;
    readBytes(&value, 1);
    return value;
}

std::string BinaryReader::readString()
{
    int32_t count = readInt();
    if (m_failed)
        return std::string();
    // The negative test comes first, since the cast would turn a negative count into a huge one.
    if (count < 0 || static_cast<std::size_t>(count) > bytesLeft()) {
        fail("string length", count);
        return std::string();
    }
    const char* begin = reinterpret_cast<const char*>(m_data.data() + m_position);
    m_position += static_cast<std::size_t>(count);
    // The stored count includes the terminator, so the text ends at the first zero byte: a count
    // of 4 over "abc" and a zero gives "abc". The position still moves past all counted bytes.
    const void* nul = std::memchr(begin, 0, static_cast<std::size_t>(count));
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin)
                             : static_cast<std::size_t>(count);
    return std::string(begin, length);
}

int32_t BinaryReader::readCount(std::size_t minBytesPerItem)
{
    int32_t count = readInt();
    if (m_failed)
        return 0;
    // With 100 bytes left and at least 8 per item, 12 is the largest count accepted. Dividing
    // avoids the overflow a multiplication could have. The 0 returned on failure lets the caller's
    // loop end at once.
    if (count < 0 || (minBytesPerItem > 0 && static_cast<std::size_t>(count) > bytesLeft() / minBytesPerItem)) {
        fail("count", count);
        return 0;
    }
    return count;
}
