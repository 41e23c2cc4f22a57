#pragma once

// One of an entity's two turn-around records: the upright turn-around (kind 0) and the mirror
// flip (kind 1). Idle until a turn starts.
struct TurnFlip {
    int kind = 0;
    bool running = false;
    double elapsed = 0.0;
};
