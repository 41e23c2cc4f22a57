/*
 * Runs a sequence of reads chosen by the input against a file also taken from the input, and
 * checks the reader's promises after each one. The bytes left may only shrink, and once a read has
 * failed, nothing is left and later reads yield empty values.
 */
#include "fuzz/FuzzEnvironment.h"
#include "pzui/BinaryReader.h"

#include <cstddef>
#include <cstdint>

// The input is a list of reads followed by the file: the first byte counts the reads, one byte each
// picks a read, and whatever follows is what the reader opens.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A first byte of 66 asks for 66 % 64 = 2 reads, so the file starts at the fourth byte. Inputs
    // too short for their reads are dropped.
    const size_t readCount = data[0] % 64;
    if (size < 1 + readCount)
        return 0;
    const uint8_t* reads = data + 1;
    FuzzEnvironment& environment = FuzzEnvironment::get();
    const std::string path = environment.writeFile("data.bin", data + 1 + readCount, size - 1 - readCount);

    BinaryReader reader;
    fuzzCheck(reader.open(path), "a written file opens");
    size_t left = reader.bytesLeft();
    fuzzCheck(left == size - 1 - readCount, "a fresh reader has the whole file left");
    for (size_t i = 0; i < readCount; ++i) {
        // Taken before the read, so the empty-value check applies only to reads begun after a
        // failure.
        const bool failedBefore = reader.hasFailed();
        bool zero = true;
        switch (reads[i] % 8) {
        case 0: zero = !reader.readBool(); break;
        case 1: zero = reader.readInt() == 0; break;
        case 2: zero = reader.readFloat() == 0.0f; break;
        case 3: zero = reader.readDouble() == 0.0; break;
        case 4: zero = reader.readByte() == 0; break;
        case 5: {
            const std::string text = reader.readString();
            zero = text.empty();
            // Three characters need at least seven bytes left before the read.
            fuzzCheck(text.empty() || text.size() + 4 <= left, "a string is no longer than the bytes it came from");
            fuzzCheck(text.find('\0') == std::string::npos, "a string stops at its first NUL");
            break;
        }
        default: {
            // Remainders 6 and 7 both come here, and the rest of the byte gives the item size, 0
            // to 31: 47 has remainder 7 and size 5.
            const size_t itemBytes = reads[i] / 8;
            const int32_t count = reader.readCount(itemBytes);
            zero = count == 0;
            fuzzCheck(count >= 0, "a count is never negative");
            if (!reader.hasFailed())
                fuzzCheck(static_cast<size_t>(count) * itemBytes <= reader.bytesLeft(),
                          "a count's items fit in the bytes left");
            break;
        }
        }
        const size_t nowLeft = reader.bytesLeft();
        fuzzCheck(nowLeft <= left, "reads never give bytes back");
        if (failedBefore)
            fuzzCheck(zero, "a failed reader yields zero, false or the empty text");
        if (reader.hasFailed())
            fuzzCheck(nowLeft == 0, "a failed reader has nothing left");
        left = nowLeft;
    }
    return 0;
}
