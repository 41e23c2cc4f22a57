#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the little-endian primitives every ".bin" file is made of. The reader knows nothing of
// records: callers read fields in their record's order.
//
// A read past the end delivers the bytes that were left (low-order first, zeros above) and puts the
// reader in its failed state, after which every read yields zero, false or the empty text. A string
// length or a count that is negative or larger than what is left also puts the reader in its failed
// state without allocating anything. Loaders test hasFailed() and log the file's name.
class BinaryReader {
public:
    BinaryReader();
    ~BinaryReader();
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    // Opens the file for reading. On failure the reader stays usable and every read yields zero.
    bool open(const std::string& path);
    // Forgets the file. The open flag keeps its value.
    void close();
    // True once an open has succeeded (never cleared, not even by close).
    bool isOpen() const { return m_isOpen; }

    bool readBool();
    int32_t readInt();
    float readFloat();
    double readDouble();
    uint8_t readByte();
    // A 32-bit count n that includes the terminating NUL, then n bytes; the text is the bytes before
    // the first NUL. A count below 0 or beyond the bytes left fails the reader and gives "".
    std::string readString();

    // Reads a 32-bit count of items, each taking at least minBytesPerItem bytes in the file. A count
    // below 0, or one whose items could not fit in the bytes left, fails the reader and gives 0.
    int32_t readCount(std::size_t minBytesPerItem);

    // True after any read that ran short or met a bad count, and after a failed open.
    bool hasFailed() const { return m_failed; }
    std::size_t bytesLeft() const;
    const std::string& getPath() const { return m_path; }

    // The spline paths of one file share one budget of resampling work (PZUI::Path), so a file of
    // many small paths cannot keep the game busy for seconds. Counted from each open.
    std::size_t getPathSamplesSpent() const { return m_pathSamplesSpent; }
    void spendPathSamples(std::size_t samples) { m_pathSamplesSpent += samples; }

private:
    // Copies up to size bytes into out; returns how many it delivered.
    std::size_t readBytes(void* out, std::size_t size);
    void fail(const char* what, long long value);

    bool m_isOpen = false;
    bool m_hasStream = false;
    bool m_failed = false;
    std::vector<uint8_t> m_data;
    std::size_t m_position = 0;
    std::string m_path;
    std::size_t m_pathSamplesSpent = 0;
};
