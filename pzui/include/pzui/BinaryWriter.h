#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the little-endian primitives every ".bin" file is made of, the mirror of BinaryReader.
class BinaryWriter {
public:
    BinaryWriter() = default;
    ~BinaryWriter();
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Creates or truncates the file, in binary mode.
    bool open(const std::string& path);
    // Closes the file; false when any write or the close itself failed.
    bool close();
    bool isOpen() const { return m_file != nullptr; }

    // The int 1 or 0.
    void writeBool(bool value);
    void writeInt(int32_t value);
    void writeDouble(double value);
    void writeByte(uint8_t value);
    // The int length + 1, the bytes and one NUL.
    void writeString(const std::string& text);

private:
    void writeBytes(const void* bytes, std::size_t size);

    std::FILE* m_file = nullptr;
    bool m_failed = false;
    std::string m_path;
};
