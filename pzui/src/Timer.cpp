/*
 * Measures the real time between updates and sets the step by which animated parts of the
 * interface move. Each update turns the tick difference into seconds, holds the frame time between
 * 0.001 and 0.04, and then derives the shared frame step from the time scale alone. The instance
 * is created by the first getInstance, while the step values and the tick source are shared
 * statics.
 */
#include "pzui/Timer.h"

#include <SDL_timer.h>
#include <lua.hpp>

namespace {

uint32_t sdlTicks()
{
    return SDL_GetTicks();
}

Timer::TickSource s_tickSource = sdlTicks;

const double kNominalUpdateSeconds = 0.016;
const double kMinFrameTime = 0.001;
const double kMaxFrameTime = 0.04;
const double kMinTimeScale = 1e-8;

} // namespace

Timer* Timer::s_instance = nullptr;
double Timer::s_frameStep = 0.01;
double Timer::s_inverseFrameStep = 1.0 / 0.01;
float Timer::s_frameStepF = 0.01f;
uint64_t Timer::s_updateCount = 0;

void Timer::setFrameStep(double step)
{
    s_frameStep = step;
    s_inverseFrameStep = 1.0 / step;
    s_frameStepF = static_cast<float>(step);
}

Timer* Timer::getInstance()
{
    if (!s_instance)
        s_instance = new Timer();
    return s_instance;
}

void Timer::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void Timer::setTickSource(TickSource source)
{
    s_tickSource = source ? source : sdlTicks;
}

Timer::Timer() : m_lastTick(s_tickSource())
{
}

void Timer::update()
{
    ++s_updateCount;
    uint32_t now = s_tickSource();
    // Unsigned difference: a tick counter that wrapped still gives the small step that passed.
    m_rawDelta = static_cast<double>(static_cast<uint32_t>(now - m_lastTick)) / 1000.0;
    m_totalTime += m_rawDelta;
    m_frameTime = m_rawDelta;
    if (m_frameTime < kMinFrameTime)
        m_frameTime = kMinFrameTime;
    if (m_frameTime > kMaxFrameTime)
        m_frameTime = kMaxFrameTime;
    m_lastTick = now;

    // At a time scale of 0.5 the step becomes 0.008, however long the frame really took.
    setFrameStep(getStep());
}

double Timer::getStep() const
{
    return m_timeScale * kNominalUpdateSeconds;
}

void Timer::setTimeScale(double scale)
{
    // A scale below 1e-8 or NaN leaves the old one in place, so a non-number passed to setSpeed,
    // which Lua reads as 0, changes nothing.
    if (scale >= kMinTimeScale)
        m_timeScale = scale < kMaxTimeScale ? scale : kMaxTimeScale;
}

int Timer::getDeltaT(lua_State* state)
{
    lua_pushnumber(state, getInstance()->getStep());
    return 1;
}

int Timer::getSpeed(lua_State* state)
{
    lua_pushnumber(state, getInstance()->getTimeScale());
    return 1;
}

int Timer::setSpeed(lua_State* state)
{
    getInstance()->setTimeScale(lua_tonumberx(state, 1, nullptr));
    return 0;
}
