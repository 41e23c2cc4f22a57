#pragma once

#include "pzui/Vector2.h"

#include <string>


class ElementEntity;

// An entity's trickle and bursts of air bubbles, from a point of the entity or one of its skeleton's
// bones. Air gathers at airRate per second and each bubble pays for its volume out of it.
class AirBubbleEmitter {
public:
    AirBubbleEmitter();
    // A copy for an entity made from its prototype: its clocks start at a random point of their
    // cycle, holding the air that would have gathered since its last burst, so copies do not
    // breathe in step.
    AirBubbleEmitter(const AirBubbleEmitter& other);
    AirBubbleEmitter& operator=(const AirBubbleEmitter&) = default;
    virtual ~AirBubbleEmitter() = default;

    // In natural widths of the entity, turned with it; emitting from the point replaces the bone.
    virtual void setOffset(double x, double y)
    {
        m_offset.set(x, y);
        m_useOffset = true;
    }
    virtual void setBoneName(const std::string& name)
    {
        m_boneName = name;
        m_useOffset = false;
    }
    // Bubble size per unit of air, air per second, seconds between bursts and between trickled
    // bubbles; both clocks start over.
    virtual void setRates(double sizeFactor, double airRate, double burstDelay, double tricklePeriod)
    {
        m_sizeFactor = sizeFactor;
        m_airRate = airRate;
        m_burstDelay = burstDelay;
        m_burstTimer = burstDelay;
        m_tricklePeriod = tricklePeriod;
        m_trickleTimer = tricklePeriod;
    }
    // Seconds a bubble lives.
    virtual void setLifetimeRange(float minimum, float maximum)
    {
        m_minLifetime = minimum;
        m_maxLifetime = maximum;
    }

    // Once per update of its entity.
    virtual void update(ElementEntity& entity);
    // One bubble paid from the gathered air; nothing while there is none, nor for an entity
    // without area.
    virtual void emitOne(ElementEntity& entity);
    // A bubble of that volume at the emit point, when the entity is in water near a player view
    // and its water has a free bubble.
    virtual void emitBubble(ElementEntity& entity, double volume);

    double getPendingAir() const { return m_pendingAir; }
    void setPendingAir(double air) { m_pendingAir = air; }
    bool isBursting() const { return m_bursting; }

    bool usesOffset() const { return m_useOffset; }
    const std::string& getBoneName() const { return m_boneName; }
    const Vector2& getOffset() const { return m_offset; }
    double getSizeFactor() const { return m_sizeFactor; }
    double getAirRate() const { return m_airRate; }
    double getBurstDelay() const { return m_burstDelay; }
    double getTricklePeriod() const { return m_tricklePeriod; }
    float getMinLifetime() const { return m_minLifetime; }
    float getMaxLifetime() const { return m_maxLifetime; }

private:
    bool m_useOffset = false;
    std::string m_boneName;
    Vector2 m_offset;
    double m_sizeFactor = 0.004;
    double m_airRate = 0.02;
    double m_burstDelay = 1.0;
    double m_burstTimer = 1.0;
    double m_tricklePeriod = 0.7;
    double m_trickleTimer = 0.7;
    double m_pendingAir = 0.0;
    bool m_bursting = false;
    float m_minLifetime = 4.0f;
    float m_maxLifetime = 6.0f;
};
