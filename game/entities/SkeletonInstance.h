#pragma once

// An entity's posed copy of its skeleton. So far it holds no bones; the skeleton animation fills
// it in.
class SkeletonInstance {
public:
    SkeletonInstance() = default;
    SkeletonInstance(const SkeletonInstance&) = default;
    SkeletonInstance& operator=(const SkeletonInstance&) = default;
    virtual ~SkeletonInstance() = default;

    // The pixel box of the current pose about the skeleton's origin; false when there is none.
    bool getBounds(int& minX, int& minY, int& maxX, int& maxY) const
    {
        (void)minX;
        (void)minY;
        (void)maxX;
        (void)maxY;
        return false;
    }
};
