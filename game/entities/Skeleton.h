#pragma once

// A named bone tree of the skeletons file, shared by every entity of a kind (SkeletonManager
// owns it). So far it holds nothing: skeletons are read when the skeleton animation is built.
class Skeleton {
public:
    Skeleton() = default;
    Skeleton(const Skeleton&) = default;
    Skeleton& operator=(const Skeleton&) = default;
    virtual ~Skeleton() = default;
};
