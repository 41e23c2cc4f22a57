/*
 * Steps the icon's wobble by the frame step Timer reports.
 */
#include "game/app/player/EatenIcon.h"

#include "pzui/Timer.h"

void EatenIcon::update()
{
    wobble.step(Timer::getFrameStep());
}
