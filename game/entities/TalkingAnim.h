#pragma once

// Moves a creature's jaws while it speaks. So far it holds nothing.
class TalkingAnim {
public:
    TalkingAnim() = default;
    TalkingAnim(const TalkingAnim&) = default;
    TalkingAnim& operator=(const TalkingAnim&) = default;
    virtual ~TalkingAnim() = default;
};
