#pragma once

#include "pzui/Vector2.h"

class MultiLevelDef;
class ParticleEngine;

// One particle of a ParticleEngine: what an effect sets when it spawns it. It lives for its
// lifetime of game seconds once its engine has it active.
struct Particle {
    ParticleEngine* engine = nullptr;
    // Index into the engine's image table: 1 "particle1", 3 "particle3", 5 "particle5", 9 the glow.
    int image = 0;
    Vector2 position;
    Vector2 velocity;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Computed by each update from the age.
    double opacity = 1.0;
    double size = 1.0;
    // Size units per second.
    double growth = 0.0;
    // Degrees, kept within -180..180 by the updates.
    double angle = 1.0;
    // Degrees per second.
    double spin = 0.0;
    double age = 0.0;
    double lifetime = 0.0;
    // Set with burstDelay: when the delay runs out the particle dies in five smaller children.
    bool burst = false;
    double burstDelay = 0.0;
    // Set with fadeInTime: the opacity rises from 0 over that many seconds first.
    bool fadeIn = false;
    double fadeInTime = 0.0;
    bool additive = false;
    bool dead = false;

    void setImage(int index) { image = index; }
    // Into the running multi-level's current sub-level: position and velocity through the previous
    // sub-level's placement, the size by the scale ratio.
    void remapToSubLevel(const MultiLevelDef* multiLevel);
    // One step of stepSeconds. True when the particle has just burst: it is dead and its engine
    // spawns the children.
    bool update(double stepSeconds);
};
