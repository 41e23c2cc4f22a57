#pragma once

#include <cstdint>

namespace testsupport {

// How far the resident memory of this process rises from the moment of construction: Linux's
// high-water mark is reset then and read back later, so nothing the process did before counts.
// Memory that is allocated but never touched does not count either.
class PeakMemory {
public:
    PeakMemory();

    // False when the kernel does not let the mark be reset (the growth then means nothing).
    bool isMeasuring() const { return m_measuring; }
    // The rise of the high-water mark since construction, in bytes.
    int64_t growthBytes() const;

private:
    int64_t m_startBytes = 0;
    bool m_measuring = false;
};

} // namespace testsupport
