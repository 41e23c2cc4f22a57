#pragma once

#include "pzui/Vector2.h"

#include <vector>

class Matrix2x3;
class WaterArea;

// One bubble of a water area's air-bubble pool.
struct AirBubbleParticle {
    // What the bubble is doing: rising, then the two pictures of its burst at the surface.
    static constexpr int kRising = 0;
    static constexpr int kBurstFirst = 1;
    static constexpr int kBurstSecond = 2;

    Vector2 position;
    Vector2 velocity;
    // The bubble's own wander, apart from the push it was given.
    Vector2 acceleration;
    double diameter = 0.0;
    // Size factor while the bubble appears, 0.05 up to 1.
    double growScale = 1.0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    // Turn of the picture, degrees.
    double spin = 0.0;
    double lifetime = 0.0;
    double age = 0.0;
    // Index into the engine's picture table.
    int image = 0;
    int stage = kRising;
    double stageTimer = 0.0;
    bool dead = false;
    bool active = false;

    // One step of 0.01 s: rise, wobble and growth, bursting once it meets the wave surface of the
    // area (none when null); levelScale is the running level's.
    void update(double levelScale, const WaterArea* area);
};

// A water area's pool of air bubbles: entities take free bubbles, set them up and add them.
class AirBubbleEngine {
public:
    // The picture table: "particleairbubble", "particleairbubbleburst1", "particleairbubbleburst2".
    static constexpr int kRisingImage = 0;
    static constexpr int kBurstImage1 = 1;
    static constexpr int kBurstImage2 = 2;

    explicit AirBubbleEngine(int bubbleCount);

    // A free bubble reset to its defaults, or null when every bubble is in use; never takes a
    // live one.
    AirBubbleParticle* spawn();
    // Makes a spawned bubble live; anything else is ignored.
    void add(AirBubbleParticle* bubble);
    // One step of every live bubble; the dead ones are free again afterwards. The surface is that
    // of the owner's water; without an owner bubbles never reach one.
    void update(double levelScale);
    // Every live bubble through the view transform, at that alpha.
    void draw(const Matrix2x3& viewTransform, double alpha) const;
    // The area whose surface the bubbles burst at; not owned.
    void setOwner(const WaterArea* owner) { m_owner = owner; }
    const WaterArea* getOwner() const { return m_owner; }
    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    // Every bubble free again.
    void clear();
    void recycleAll() { clear(); }
    // The index-th live bubble in the order added; null outside 0..count-1.
    const AirBubbleParticle* getActive(int index) const;

    AirBubbleEngine(const AirBubbleEngine&) = delete;
    AirBubbleEngine& operator=(const AirBubbleEngine&) = delete;

private:
    std::vector<AirBubbleParticle> m_bubbles;
    std::vector<int> m_free;
    std::vector<int> m_active;
    const WaterArea* m_owner = nullptr;
};
