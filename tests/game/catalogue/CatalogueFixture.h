/*
 * Gives catalogue tests a clean start by deleting the shared singletons after each test and by
 * keeping SDL log messages in a vector that logMentions searches by substring. The constructor
 * swaps the log output before a derived fixture's own constructor runs, so what is logged while
 * the catalogue is being built is caught too.
 */
#pragma once

#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/ImageMaps.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The catalogue's singletons made afresh for every test, with the engine log captured.
class CatalogueFixture : public ::testing::Test {
protected:
    CatalogueFixture()
    {
        SDL_LogGetOutputFunction(&m_previousLog, &m_previousLogData);
        SDL_LogSetOutputFunction(&CatalogueFixture::captureLog, &m_log);
    }

    ~CatalogueFixture() override
    {
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        // The plants look their cells up while the catalogue is built.
        ImageMaps::deleteInstance();
        // Restored last, so that messages from the deletions above still reach m_log, whose
        // address SDL must not keep once the fixture is gone.
        SDL_LogSetOutputFunction(m_previousLog, m_previousLogData);
    }

    bool logMentions(const std::string& text) const
    {
        for (const std::string& line : m_log) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> m_log;

private:
    static void captureLog(void* data, int, SDL_LogPriority, const char* message)
    {
        static_cast<std::vector<std::string>*>(data)->push_back(message);
    }

    SDL_LogOutputFunction m_previousLog = nullptr;
    void* m_previousLogData = nullptr;
};
