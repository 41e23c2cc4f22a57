/*
 * Provides one shared tracker, created on first use, whose touches are walked with a single
 * cursor: call rewindTouches, then nextTouch until it returns null.
 */
#include "pzui/MultiTouchTracker.h"

MultiTouchTracker* MultiTouchTracker::s_instance = nullptr;

MultiTouchTracker* MultiTouchTracker::getInstance()
{
    if (!s_instance) {
        s_instance = new MultiTouchTracker();
    }
    return s_instance;
}

void MultiTouchTracker::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void MultiTouchTracker::rewindTouches() { m_cursor = m_touches.begin(); }

TouchRecord* MultiTouchTracker::nextTouch()
{
    if (m_cursor == m_touches.end()) {
        return nullptr;
    }
    // Points into the container, so changes reach the stored touch.
    TouchRecord* record = &m_cursor->second;
    ++m_cursor;
    return record;
}
