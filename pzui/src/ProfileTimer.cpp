/*
 * The print method ignores its string and produces no output.
 */
#include "pzui/ProfileTimer.h"

void ProfileTimer::print(const std::string&) {}
