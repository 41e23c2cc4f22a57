#pragma once

#include "pzui/Vector2.h"

#include <vector>

// One bubble of a water area's air-bubble pool.
struct AirBubbleParticle {
    Vector2 position;
    Vector2 velocity;
    Vector2 acceleration;
    double diameter = 0.0;
    double growScale = 1.0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    double spin = 0.0;
    double lifetime = 0.0;
    double age = 0.0;
    int image = 0;
    bool active = false;
};

// A water area's pool of air bubbles: entities take free bubbles, set them up and add them. The
// bubbles themselves (wobble, growth and bursting at the surface) come with the water effects.
class AirBubbleEngine {
public:
    explicit AirBubbleEngine(int bubbleCount);

    // A free bubble reset to its defaults, or null when every bubble is in use.
    AirBubbleParticle* spawn();
    void add(AirBubbleParticle* bubble);
    int getActiveCount() const;

private:
    std::vector<AirBubbleParticle> m_bubbles;
};
