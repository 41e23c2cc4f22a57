#pragma once

#include "game/entities/BoneImage.h"
#include "pzui/Matrix2x3f.h"

#include <memory>
#include <string>
#include <vector>

class Bone;
class TriggerCallback;

// One bone of a posed skeleton: the transforms of its bone in the current pose and one posed
// picture per picture of the bone. Transforms are in skeleton space, the root posed under the
// given parent transform (the identity for an entity's pose). Posing allocates nothing.
class BoneInstance {
public:
    // Builds the subtree of bone; the bone is not owned and must outlive the instance.
    BoneInstance(const Bone& bone, BoneInstance* parent);
    // A deep copy of other's subtree, transforms and picture values included, hung from parent.
    BoneInstance(const BoneInstance& other, BoneInstance* parent);
    BoneInstance(const BoneInstance&) = delete;
    BoneInstance& operator=(const BoneInstance&) = delete;
    ~BoneInstance();

    const Bone& getBone() const { return *m_bone; }
    BoneInstance* getParent() const { return m_parent; }
    const std::vector<std::unique_ptr<BoneInstance>>& getChildren() const { return m_children; }
    const std::vector<std::unique_ptr<BoneImage>>& getImages() const { return m_images; }
    // Relative to the parent's world transform.
    const Matrix2x3f& getLocalTransform() const { return m_localTransform; }
    // Where the children hang; effects attached to the bone read it.
    const Matrix2x3f& getWorldTransform() const { return m_worldTransform; }
    // The frame the bone's pictures are drawn in.
    const Matrix2x3f& getImageTransform() const { return m_imageTransform; }

    // The bones' rest angles, lengths and offsets; pictures white at scale 1.
    void poseRest(const Matrix2x3f& parent);
    // Animation kind at cycle time t. Bones that fire events fire the callback (when there is
    // one) once for every key of their track that the step from previousT to t passed over,
    // across the end of the cycle when t < previousT.
    void poseAnimated(const Matrix2x3f& parent, int kind, float t, float previousT, TriggerCallback* callback);
    // The pose of kind at t faded in by weight w (0 to 1) over the snapshot, a copy of an earlier
    // pose of the same skeleton. Fires no events.
    void poseTransition(const Matrix2x3f& parent, const BoneInstance& snapshot, int kind, float t, float w);
    // Pose a, except on the bones marked to blend with the override, which move toward pose b by
    // weight w.
    void poseBlend(const Matrix2x3f& parent, const BoneInstance& a, const BoneInstance& b, float w);
    // The three transforms of every bone of other's tree, which must be of the same skeleton.
    void copyPose(const BoneInstance& other);

    // This bone, then every descendant in pre-order.
    void collectBones(std::vector<BoneInstance*>& bones);
    // This bone's pictures, then those of each child's subtree in order.
    void collectImages(std::vector<BoneImage*>& images);
    // The first bone of the subtree in pre-order whose name is name; null when none.
    BoneInstance* findBone(const std::string& name);

private:
    void setLocalAndWorld(const Matrix2x3f& parent, float angle);
    void setLocalTranslation(const Matrix2x3f& parent, float x, float y);

    const Bone* m_bone;
    BoneInstance* m_parent;
    std::vector<std::unique_ptr<BoneInstance>> m_children;
    std::vector<std::unique_ptr<BoneImage>> m_images;
    Matrix2x3f m_localTransform;
    Matrix2x3f m_worldTransform;
    Matrix2x3f m_imageTransform;
};
