#pragma once

#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "pzui/EggTimers.h"
#include "pzui/Paths.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundtest {

// The game window's audio device on SDL's dummy driver, settings of their own, the engine log
// captured, and the sound singletons made afresh by every test from a sounds folder of its own.
class SoundFixture : public ::testing::Test {
protected:
    SoundFixture()
    {
        SDL_LogGetOutputFunction(&m_previousLog, &m_previousLogData);
        SDL_LogSetOutputFunction(&SoundFixture::captureLog, &m_log);
        soundfiles::setFolderOverride(m_sounds.path());
    }

    ~SoundFixture() override
    {
        // Sounds go before the window, which closes the audio device.
        MusicSystem::deleteInstance();
        IntroLoop::deleteInstance();
        SoundEffectSystem::deleteInstance();
        EggTimers::deleteInstance();
        Options::deleteInstance();
        Paths::deleteInstance();
        soundfiles::setFolderOverride("");
        SDL_LogSetOutputFunction(m_previousLog, m_previousLogData);
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    testsupport::UserFolder m_userFolder;
    testsupport::HeadlessWindow m_window;
    testsupport::TempDir m_sounds;
    std::vector<std::string> m_log;

private:
    static void captureLog(void* data, int, SDL_LogPriority, const char* message)
    {
        static_cast<std::vector<std::string>*>(data)->push_back(message);
    }

    SDL_LogOutputFunction m_previousLog = nullptr;
    void* m_previousLogData = nullptr;
};

} // namespace soundtest
