#pragma once

#include "game/entities/BoneKey.h"

#include <memory>
#include <string>

class Skeleton;

namespace skeletontest {

BoneKey boneKey(float time, float angle, float x = 0.0f, float y = 0.0f);

// A skeleton with something of every part the skeletons file holds: a root with a picture of
// rootCell, a turning body with a holding and a wrapping track and a tinted picture of bodyCell,
// and a positioned fin that fires events. The skeleton tests and the fuzz seeds write it.
std::unique_ptr<Skeleton> makeSampleSkeleton(const std::string& name, const std::string& rootCell,
                                             const std::string& bodyCell);

} // namespace skeletontest
