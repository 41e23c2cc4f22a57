#include "tests/support/PeakMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes; -1 when absent.
int64_t statusBytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    }
    return -1;
}

} // namespace

PeakMemory::PeakMemory()
{
    // Writing 5 resets the high-water mark to the present resident size.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    m_startBytes = statusBytes("VmRSS");
    m_measuring = clear.good() && m_startBytes >= 0 && statusBytes("VmHWM") >= 0;
}

int64_t PeakMemory::growthBytes() const
{
    return statusBytes("VmHWM") - m_startBytes;
}

} // namespace testsupport
