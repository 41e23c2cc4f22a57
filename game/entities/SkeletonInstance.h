#pragma once

#include "pzui/Matrix2x3f.h"

#include <memory>
#include <string>
#include <vector>

class BoneImage;
class BoneInstance;
class Skeleton;
class TriggerCallback;

// An entity's posable copy of a skeleton: a tree of BoneInstances parallel to the bone tree.
// Without a skeleton it has no bones, every pose does nothing and every lookup finds nothing.
class SkeletonInstance {
public:
    // The skeleton is not owned and must outlive the instance.
    explicit SkeletonInstance(Skeleton* skeleton);
    // Same skeleton, a deep copy of the pose; the trigger callback is not copied.
    SkeletonInstance(const SkeletonInstance& other);
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;
    ~SkeletonInstance();

    Skeleton* getSkeleton() const { return m_skeleton; }
    // Null without a skeleton.
    BoneInstance* getRoot() const { return m_root.get(); }

    // The root under the identity.
    void poseRest();
    // The animated pose of kind at cycle time t under the identity; the key events between
    // previousT and t fire this instance's trigger callback when withEvents is set.
    void poseAnimated(int kind, float t, float previousT, bool withEvents);
    // The transforms of every bone of other, an instance of the same skeleton.
    void copyPose(const SkeletonInstance& other);
    // Pose a everywhere except on the bones marked to blend with the override, which move toward
    // pose b by weight (0 to 1).
    void blendPoses(const SkeletonInstance& a, const SkeletonInstance& b, double weight);

    // The first bone in pre-order with that name; null when none.
    BoneInstance* findBone(const std::string& name) const;

    std::shared_ptr<TriggerCallback> getTriggerCallback() const { return m_triggerCallback; }
    void setTriggerCallback(const std::shared_ptr<TriggerCallback>& callback) { m_triggerCallback = callback; }

    // Every picture in gather order (each bone's own, then its children's subtrees), untinted at
    // alpha 1.
    void drawAllImages(const Matrix2x3f& transform) const;
    // Appends the pictures in drawing order: by draw order, equal orders in gather order.
    void collectSortedImages(std::vector<BoneImage*>& images) const;
    const std::vector<BoneImage*>& getSortedImages() const { return m_sortedImages; }
    const std::vector<BoneImage*>& getGatheredImages() const { return m_gatheredImages; }

private:
    void gatherImages();

    Skeleton* m_skeleton;
    std::unique_ptr<BoneInstance> m_root;
    std::shared_ptr<TriggerCallback> m_triggerCallback;
    // The pictures never change after the tree is built, so both orders are kept.
    std::vector<BoneImage*> m_gatheredImages;
    std::vector<BoneImage*> m_sortedImages;
};
