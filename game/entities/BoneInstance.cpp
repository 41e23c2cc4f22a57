/*
 * Poses a tree of bone instances that mirrors a tree of bone definitions. Each pose method places
 * its own bone, updates the pictures and then hands its world transform to the children as their
 * parent, so a change in one bone carries down its whole subtree. From the transforms of their
 * source trees, transitions and blends read only the local ones and work out new world transforms.
 * Trees are paired by index, so they must come from the same skeleton.
 */
#include "game/entities/BoneInstance.h"

#include "game/entities/Bone.h"
#include "game/world/TriggerCallback.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

// Stands in for a missing track, so the pose methods need no null test of their own.
const BoneTrack kNoTrack;

const BoneTrack& trackOf(const Bone& bone, int kind)
{
    const BoneTrack* track = bone.getTrack(kind);
    return track ? *track : kNoTrack;
}

// Whether a step of the cycle from previous to now passed over a key at time key.
bool passedOver(float key, float previous, float now)
{
    // The start counts and the end does not, so a key lying on a step's end fires once, in the
    // next step. For a key at 0.5, the step 0.2 to 0.5 misses it and 0.5 to 0.7 passes it. A step
    // of no length passes nothing.
    if (previous <= now)
        return previous <= key && key < now;
    // The cycle wrapped: a step from 0.9 to 0.1 passes keys at 0.95 and 0.05, but not one at 0.5.
    return key >= previous || key < now;
}

} // namespace

BoneInstance::BoneInstance(const Bone& bone, BoneInstance* parent)
    : m_bone(&bone)
    , m_parent(parent)
{
    m_images.reserve(bone.getImages().size());
    for (const std::unique_ptr<BoneImageDef>& image : bone.getImages())
        m_images.push_back(std::make_unique<BoneImage>(image.get(), this));
    m_children.reserve(bone.getChildren().size());
    for (const std::unique_ptr<Bone>& child : bone.getChildren())
        m_children.push_back(std::make_unique<BoneInstance>(*child, this));
}

BoneInstance::BoneInstance(const BoneInstance& other, BoneInstance* parent)
    : m_bone(other.m_bone)
    , m_parent(parent)
    , m_localTransform(other.m_localTransform)
    , m_worldTransform(other.m_worldTransform)
    , m_imageTransform(other.m_imageTransform)
{
    m_images.reserve(other.m_images.size());
    for (const std::unique_ptr<BoneImage>& image : other.m_images) {
        m_images.push_back(std::make_unique<BoneImage>(*image));
        // The copied picture still points to the source's bone; without this it would be drawn in
        // the other tree's frame.
        m_images.back()->setOwner(this);
    }
    m_children.reserve(other.m_children.size());
    for (const std::unique_ptr<BoneInstance>& child : other.m_children)
        m_children.push_back(std::make_unique<BoneInstance>(*child, this));
}

BoneInstance::~BoneInstance() = default;

void BoneInstance::setLocalAndWorld(const Matrix2x3f& parent, float angle)
{
    // The pictures' frame turns with the bone but stays at its start, while the world transform
    // goes on to its end. With length 10 and angle 0, pictures sit at the parent's origin and
    // children hang at x 10.
    m_imageTransform = parent;
    m_imageTransform.rotate(angle);
    m_localTransform.setRotation(angle);
    m_localTransform.translate(m_bone->getLength(), 0.0f);
    parent.multiply(m_worldTransform, m_localTransform);
}

void BoneInstance::setLocalTranslation(const Matrix2x3f& parent, float x, float y)
{
    // The offset moves only the point where the children hang; the bone's own pictures stay in the
    // parent's frame.
    m_imageTransform = parent;
    m_localTransform.setTranslation(x, y);
    parent.multiply(m_worldTransform, m_localTransform);
}

void BoneInstance::poseRest(const Matrix2x3f& parent)
{
    m_worldTransform = parent;
    m_imageTransform = parent;
    if (m_bone->isPositioned()) {
        m_worldTransform.translate(m_bone->getOffsetX(), m_bone->getOffsetY());
    } else {
        m_imageTransform.rotate(m_bone->getAngle());
        m_worldTransform.rotate(m_bone->getAngle());
        m_worldTransform.translate(m_bone->getLength(), 0.0f);
    }
    for (const std::unique_ptr<BoneImage>& image : m_images)
        image->update(-1, 0.0f);
    for (const std::unique_ptr<BoneInstance>& child : m_children)
        child->poseRest(m_worldTransform);
}

void BoneInstance::poseAnimated(const Matrix2x3f& parent, int kind, float t, float previousT,
                                TriggerCallback* callback)
{
    const BoneTrack& track = trackOf(*m_bone, kind);
    if (m_bone->isPositioned()) {
        const Vector2f offset = track.offsetAt(t);
        setLocalTranslation(parent, offset.x + m_bone->getOffsetX(), offset.y + m_bone->getOffsetY());
    } else {
        setLocalAndWorld(parent, track.angleAt(t) + m_bone->getAngle());
    }
    // Events fire once this bone's transforms are set but before its pictures and children are
    // posed, so a callback that reads those sees their earlier pose.
    if (callback && m_bone->firesEvents()) {
        for (const BoneKey& key : track.getKeys()) {
            if (passedOver(key.time, previousT, t))
                callback->fire();
        }
    }
    for (const std::unique_ptr<BoneImage>& image : m_images)
        image->update(kind, t);
    for (const std::unique_ptr<BoneInstance>& child : m_children)
        child->poseAnimated(m_worldTransform, kind, t, previousT, callback);
}

void BoneInstance::poseTransition(const Matrix2x3f& parent, const BoneInstance& snapshot, int kind, float t,
                                  float w)
{
    const BoneTrack& track = trackOf(*m_bone, kind);
    if (m_bone->isPositioned()) {
        float fromX = 0.0f;
        float fromY = 0.0f;
        snapshot.m_localTransform.getTranslation(fromX, fromY);
        const Vector2f offset = track.offsetAt(t);
        // The snapshot's translation already includes the rest offset, so the target must add it
        // too. From 4, with track offset 7, rest offset 1 and w 0.25, x becomes 0.75 * 4 + 0.25 *
        // 8 = 5.
        setLocalTranslation(parent, (1.0f - w) * fromX + w * (offset.x + m_bone->getOffsetX()),
                            (1.0f - w) * fromY + w * (offset.y + m_bone->getOffsetY()));
    } else {
        const float from = snapshot.m_localTransform.getRotation();
        const float to = track.angleAt(t) + m_bone->getAngle();
        // The angle moves by the share w of the difference, so w 0 keeps the snapshot's angle.
        setLocalAndWorld(parent, from + angleDifferenceF(to, from) * w);
    }
    // The smaller count keeps the index inside both lists; pictures beyond it are not updated.
    const std::size_t images = std::min(m_images.size(), snapshot.m_images.size());
    for (std::size_t i = 0; i < images; ++i)
        m_images[i]->updateTransition(*snapshot.m_images[i], kind, t, w);
    const std::size_t children = std::min(m_children.size(), snapshot.m_children.size());
    for (std::size_t i = 0; i < children; ++i)
        m_children[i]->poseTransition(m_worldTransform, *snapshot.m_children[i], kind, t, w);
}

void BoneInstance::poseBlend(const Matrix2x3f& parent, const BoneInstance& a, const BoneInstance& b, float w)
{
    // Weight 0 gives an unmarked bone pose a's local values and picture values, yet it still
    // follows a parent that blends, because its world transform is worked out anew.
    const float weight = m_bone->blendsWithOverride() ? w : 0.0f;
    if (m_bone->isPositioned()) {
        float ax = 0.0f;
        float ay = 0.0f;
        float bx = 0.0f;
        float by = 0.0f;
        a.m_localTransform.getTranslation(ax, ay);
        b.m_localTransform.getTranslation(bx, by);
        setLocalTranslation(parent, (1.0f - weight) * ax + weight * bx, (1.0f - weight) * ay + weight * by);
    } else {
        const float from = a.m_localTransform.getRotation();
        const float to = b.m_localTransform.getRotation();
        setLocalAndWorld(parent, from + angleDifferenceF(to, from) * weight);
    }
    const std::size_t images = std::min({m_images.size(), a.m_images.size(), b.m_images.size()});
    for (std::size_t i = 0; i < images; ++i)
        m_images[i]->blend(*a.m_images[i], *b.m_images[i], weight);
    const std::size_t children = std::min({m_children.size(), a.m_children.size(), b.m_children.size()});
    // The children get w, not this bone's weight, so a marked bone below an unmarked one still
    // blends.
    for (std::size_t i = 0; i < children; ++i)
        m_children[i]->poseBlend(m_worldTransform, *a.m_children[i], *b.m_children[i], w);
}

void BoneInstance::copyPose(const BoneInstance& other)
{
    // World transforms are copied as they are, not rebuilt, so the copy stays under the parent
    // transform that other was posed with. Picture values are left alone; BoneImage::copyValues
    // takes those over.
    m_localTransform = other.m_localTransform;
    m_worldTransform = other.m_worldTransform;
    m_imageTransform = other.m_imageTransform;
    const std::size_t children = std::min(m_children.size(), other.m_children.size());
    for (std::size_t i = 0; i < children; ++i)
        m_children[i]->copyPose(*other.m_children[i]);
}

void BoneInstance::collectBones(std::vector<BoneInstance*>& bones)
{
    bones.push_back(this);
    for (const std::unique_ptr<BoneInstance>& child : m_children)
        child->collectBones(bones);
}

// Follows the order of Bone::collectImageDefs, so equal indexes in the two lists mean the same
// picture as long as the bone tree has not changed since the instances were built.
void BoneInstance::collectImages(std::vector<BoneImage*>& images)
{
    for (const std::unique_ptr<BoneImage>& image : m_images)
        images.push_back(image.get());
    for (const std::unique_ptr<BoneInstance>& child : m_children)
        child->collectImages(images);
}

BoneInstance* BoneInstance::findBone(const std::string& name)
{
    if (m_bone->getName() == name)
        return this;
    // The search goes to the bottom of one child before it tries the next, so with duplicate names
    // a deep bone under the first child wins over the second child itself.
    for (const std::unique_ptr<BoneInstance>& child : m_children) {
        if (BoneInstance* found = child->findBone(name))
            return found;
    }
    return nullptr;
}
