#pragma once

class ElementEntity;

// An entity's trickle and bursts of air bubbles. So far it emits nothing.
class AirBubbleEmitter {
public:
    AirBubbleEmitter() = default;
    AirBubbleEmitter(const AirBubbleEmitter&) = default;
    AirBubbleEmitter& operator=(const AirBubbleEmitter&) = default;
    virtual ~AirBubbleEmitter() = default;

    // Once per update of its entity.
    virtual void update(ElementEntity&) {}
};
