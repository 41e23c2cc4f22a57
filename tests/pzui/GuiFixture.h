#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"
#include "tests/support/UserFolder.h"

namespace guitest {

// The clock the timer reads in these tests: it moves only when a test steps it.
inline uint32_t& fakeTicks()
{
    static uint32_t ticks = 1000;
    return ticks;
}

inline uint32_t readFakeTicks() { return fakeTicks(); }

// A GUI on a screen of known size, with a timer that advances exactly 16 ms per update.
// The settings are in place before any member of a derived fixture is made, and the singletons
// are deleted only after those members are gone.
class GuiFixture : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr int kStepMs = 16;

    GuiFixture()
    {
        PZUI::GuiSettings settings;
        settings.screenWidth = kScreenWidth;
        settings.screenHeight = kScreenHeight;
        settings.fullscreenDepth = -1;
        settings.windowed = true;
        PZUI::GuiSettings::set(settings);
        Timer::setTickSource(readFakeTicks);
        Timer::getInstance();
    }

    ~GuiFixture() override
    {
        Manager::deleteInstance();
        Fonts::deleteInstance();
        Shapes::deleteInstance();
        Timer::deleteInstance();
        Timer::setTickSource(nullptr);
        PZUI::GuiSettings::set(PZUI::GuiSettings());
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    // One manager update, 16 ms after the previous one.
    void step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            fakeTicks() += kStepMs;
            Manager::getInstance()->update();
        }
    }

    // One update of a tree of our own, without the manager.
    void stepTree(PZUI::Window& root, int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            fakeTicks() += kStepMs;
            Timer::getInstance()->update();
            root.updateTree();
        }
    }

private:
    testsupport::UserFolder m_userFolder;
};

// A window of the given rectangle, anchored top-left by pixels.
inline void place(PZUI::Window& window, int x, int y, int width, int height)
{
    window.setMargins(x, y);
    window.setSize(width, height);
}

} // namespace guitest
