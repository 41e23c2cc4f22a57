#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace testsupport {

// Collects what reaches the SDL log while it lives; with kPassOn the lines also go on to the log
// that was there before, so a long run still shows its progress.
class LogCapture {
public:
    enum Mode { kSwallow, kPassOn };

    explicit LogCapture(Mode mode = kSwallow)
        : m_mode(mode)
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&LogCapture::record, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // How many lines hold the text.
    int count(const std::string& text) const
    {
        int found = 0;
        for (const std::string& line : m_lines)
            found += line.find(text) != std::string::npos ? 1 : 0;
        return found;
    }

private:
    static void record(void* self, int category, SDL_LogPriority priority, const char* message)
    {
        auto* capture = static_cast<LogCapture*>(self);
        capture->m_lines.push_back(message);
        if (capture->m_mode == kPassOn && capture->m_previous)
            capture->m_previous(capture->m_previousData, category, priority, message);
    }

    Mode m_mode;
    std::vector<std::string> m_lines;
    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
};

} // namespace testsupport
