#include "pzui/DebugLog.h"

#include "pzui/Paths.h"

DebugLog* DebugLog::s_instance = nullptr;
int DebugLog::s_lineCounter = 0;

DebugLog* DebugLog::getInstance()
{
    if (!s_instance)
        s_instance = new DebugLog();
    return s_instance;
}

void DebugLog::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

DebugLog::DebugLog()
    : m_path(Paths::getInstance()->getUserFolder() + "debugfile.txt")
{
    // Without a writable user folder the game runs on without its trace (and without one at all,
    // the bare name would land in the folder the game was started from).
    if (Paths::getInstance()->hasUserFolder())
        m_file = std::fopen(m_path.c_str(), "w");
}

DebugLog::~DebugLog()
{
    if (m_file)
        std::fclose(m_file);
}

void DebugLog::write(std::string text)
{
    ++s_lineCounter;
    if (!m_file)
        return;
    std::string line = std::to_string(s_lineCounter) + " " + text + "\n";
    const bool full = static_cast<long>(line.size()) > kMaxFileBytes - m_bytesWritten;
    if (full)
        line = std::to_string(s_lineCounter) + " The debug log is full; later lines are not written.\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
    m_bytesWritten += static_cast<long>(line.size());
    if (full) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}
