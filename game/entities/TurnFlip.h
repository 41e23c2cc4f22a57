#pragma once

class ElementEntity;
class Matrix2x3;

// One of an entity's two turn-around animations: the upright turn (kind 0), which also swings the
// body to its new heading, and the mirror flip (kind 1). The creature is squashed across its
// length toward the midpoint, where its mirror flag (and for kind 0 its heading) changes unseen,
// and restored by the end.
class TurnFlip {
public:
    static constexpr int kUprightTurn = 0;
    static constexpr int kMirrorFlip = 1;
    static constexpr double kDuration = 0.2;

    explicit TurnFlip(int kindValue = kUprightTurn)
        : kind(kindValue)
    {
    }

    // From the current heading to the target, over kDuration seconds.
    void start(double currentAngle, double target, double signedTurn);
    // Once per update of an entity with a body; the elapsed time grows also while inactive.
    void update(ElementEntity& entity);
    // The squash, while active: across the middle heading for kind 0, across the length for kind 1.
    void applyToTransform(Matrix2x3& transform) const;
    // Running and its midpoint not yet passed.
    bool isInFirstHalf() const { return active && !passedHalf; }

    int kind;
    bool active = false;
    bool passedHalf = false;
    double startAngle = 0.0;
    double targetAngle = 0.0;
    double midAngle = 0.0;
    // A fresh record reads as a turn long finished.
    double elapsed = 10.0;
    double duration = 1.0;
};
