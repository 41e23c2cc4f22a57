/*
 * Writes values in the little-endian layout that BinaryReader reads. Each typed writer ends in
 * writeBytes, which remembers a failure instead of reporting it, so the result of a whole file is
 * known only from close.
 */
#include "pzui/BinaryWriter.h"

#include <cstring>

BinaryWriter::~BinaryWriter()
{
    // The result is lost here, so code that must know whether the file was written calls close
    // itself.
    close();
}

bool BinaryWriter::open(const std::string& path)
{
    close();
    m_path = path;
    m_failed = false;
    m_file = std::fopen(path.c_str(), "wb");
    return m_file != nullptr;
}

bool BinaryWriter::close()
{
    if (!m_file)
        return false;
    // fclose writes out buffered bytes, so a full disk may show only now. The stream is gone even
    // when this fails, hence the reset.
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_failed;
}

void BinaryWriter::writeBytes(const void* bytes, std::size_t size)
{
    if (!m_file) {
        m_failed = true;
        return;
    }
    if (std::fwrite(bytes, 1, size, m_file) != size)
        m_failed = true;
}

void BinaryWriter::writeBool(bool value)
{
    writeInt(value ? 1 : 0);
}

void BinaryWriter::writeInt(int32_t value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    writeBytes(bytes, sizeof bytes);
}

void BinaryWriter::writeDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(bits >> (8 * i));
    writeBytes(bytes, sizeof bytes);
}

void BinaryWriter::writeByte(uint8_t value)
{
    writeBytes(&value, 1);
}

void BinaryWriter::writeString(const std::string& text)
{
    // Texts longer than a 32-bit count allows cannot be stored; they are cut rather than corrupting
    // the count.
    std::size_t length = text.size();
    if (length > 0x7FFFFFFEu)
        length = 0x7FFFFFFEu;
    // The count includes the final zero byte: "abc" is stored as 4, three letters and a zero, 8
    // bytes in all. The cut above keeps length + 1 within int32_t.
    writeInt(static_cast<int32_t>(length + 1));
    writeBytes(text.data(), length);
    writeByte(0);
}
