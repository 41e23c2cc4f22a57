#pragma once

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "pzui/Paths.h"
#include "tests/support/UserFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// hashToDigits("brivogamesinstall", 5): every player's file name begins with it.
inline const std::string kPrefix = "56523";

// A per-user folder of its own, the engine log captured, and the settings, profile and progress
// singletons made afresh for every test. The display offers every mode unless a test says otherwise.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
    {
        SDL_LogGetOutputFunction(&m_previousLog, &m_previousLogData);
        SDL_LogSetOutputFunction(&AppFixture::captureLog, &m_log);
        Options::Services services;
        services.desktopWidth = 1920;
        services.desktopHeight = 1080;
        services.isModeAvailable = [](int, int, int, bool) { return true; };
        Options::setServices(services);
        LevelProgress::setNoCheatsQuery(nullptr);
    }

    ~AppFixture() override
    {
        // Profile switches create these; they save through Profiles, so they go first.
        MidLevelProgress::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        EatenEntityDefs::deleteInstance();
        LevelProgress::deleteInstance();
        Profiles::deleteInstance();
        Options::deleteInstance();
        Paths::deleteInstance();
        Options::setServices(Options::Services());
        LevelProgress::setNoCheatsQuery(nullptr);
        SDL_LogSetOutputFunction(m_previousLog, m_previousLogData);
    }

    std::string userFile(const std::string& name) const { return Paths::getInstance()->getUserFolder() + name; }

    void writeUserFile(const std::string& name, const std::string& contents) const
    {
        std::ofstream(userFile(name), std::ios::binary) << contents;
    }

    std::string readUserFile(const std::string& name) const
    {
        std::ifstream in(userFile(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool userFileExists(const std::string& name) const { return std::ifstream(userFile(name)).good(); }

    testsupport::UserFolder m_userFolder;
    std::vector<std::string> m_log;

private:
    static void captureLog(void* data, int, SDL_LogPriority, const char* message)
    {
        static_cast<std::vector<std::string>*>(data)->push_back(message);
    }

    SDL_LogOutputFunction m_previousLog = nullptr;
    void* m_previousLogData = nullptr;
};

} // namespace apptest
