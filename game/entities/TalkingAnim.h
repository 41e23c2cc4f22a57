#pragma once

// Moves a creature's jaws while it speaks. So far it holds nothing and never talks.
class TalkingAnim {
public:
    TalkingAnim() = default;
    TalkingAnim(const TalkingAnim&) = default;
    TalkingAnim& operator=(const TalkingAnim&) = default;
    virtual ~TalkingAnim() = default;

    // Once per update of its entity.
    virtual void update() {}
    virtual bool isTalking() const { return false; }
};
