#include "game/play/TimerDisplay.h"

TimerDisplay::TimerDisplay()
{
    setName("timerdisplay");
    setRaiseOnClick(false);
}

TimerDisplay::~TimerDisplay() = default;

void TimerDisplay::place() {}
