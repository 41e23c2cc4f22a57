/*
 * Keeps one controller object, made on first request, and returns its back button and frame values
 * to rest on each reset.
 */
#include "game/app/input/IOSGameController.h"

IOSGameController* IOSGameController::s_instance = nullptr;

IOSGameController* IOSGameController::getInstance()
{
    if (!s_instance)
        s_instance = new IOSGameController();
    return s_instance;
}

void IOSGameController::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void IOSGameController::resetFrame()
{
    m_backPressed = false;
    m_frameValue1 = 0;
    m_frameValue2 = 0;
}
