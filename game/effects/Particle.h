#pragma once

#include "pzui/Vector2.h"

class MultiLevelDef;

// One particle of a ParticleEngine: what an effect sets when it spawns it. It lives for its
// lifetime of game seconds once its engine has it active.
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    double size = 1.0;
    double angle = 0.0;
    double lifetime = 1.0;
    double age = 0.0;
    bool additive = false;
    // Index into the engine's image table: 1 "particle1", 3 "particle3", 5 "particle5", 9 the glow.
    int image = 0;

    void setImage(int index) { image = index; }
    // Into the running multi-level's current sub-level: position and velocity through the previous
    // sub-level's placement, the size by the scale ratio.
    void remapToSubLevel(const MultiLevelDef* multiLevel);
};
