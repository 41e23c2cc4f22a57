/*
 * Builds a private bone tree from a skeleton's definition and passes each pose request to its
 * root, starting from the identity. The constructors also gather the tree's pictures once, in tree
 * order and in draw order. Copying and blending poses need a root in every instance involved;
 * otherwise the pose stays as it was.
 */
#include "game/entities/SkeletonInstance.h"

#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/Skeleton.h"
#include "game/world/TriggerCallback.h"

SkeletonInstance::SkeletonInstance(Skeleton* skeleton)
    : m_skeleton(skeleton)
{
    if (m_skeleton && m_skeleton->getRoot())
        m_root = std::make_unique<BoneInstance>(*m_skeleton->getRoot(), nullptr);
    gatherImages();
}

SkeletonInstance::SkeletonInstance(const SkeletonInstance& other)
    : m_skeleton(other.m_skeleton)
{
    if (other.m_root)
        m_root = std::make_unique<BoneInstance>(*other.m_root, nullptr);
    // The lists hold plain pointers, so they are gathered from the new tree instead of copied from
    // other, whose lists belong to its own tree.
    gatherImages();
}

SkeletonInstance::~SkeletonInstance() = default;

void SkeletonInstance::gatherImages()
{
    m_gatheredImages.clear();
    if (m_root)
        m_root->collectImages(m_gatheredImages);
    // Insertion sort: stable, and the lists are short and mostly in order already.
    m_sortedImages = m_gatheredImages;
    for (std::size_t i = 1; i < m_sortedImages.size(); ++i) {
        BoneImage* image = m_sortedImages[i];
        const int order = image->getDefinition()->getDrawOrder();
        std::size_t j = i;
        // Strictly greater keeps equal orders in gather order. Orders 3, 1, 3, 2 become 1, 2, 3, 3
        // without swapping the two 3s.
        while (j > 0 && m_sortedImages[j - 1]->getDefinition()->getDrawOrder() > order) {
            m_sortedImages[j] = m_sortedImages[j - 1];
            --j;
        }
        m_sortedImages[j] = image;
    }
}

void SkeletonInstance::poseRest()
{
    if (m_root)
        m_root->poseRest(identityMatrix2x3);
}

void SkeletonInstance::poseAnimated(int kind, float t, float previousT, bool withEvents)
{
    if (m_root)
        m_root->poseAnimated(identityMatrix2x3, kind, t, previousT, withEvents ? m_triggerCallback.get() : nullptr);
}

void SkeletonInstance::copyPose(const SkeletonInstance& other)
{
    if (m_root && other.m_root)
        m_root->copyPose(*other.m_root);
}

void SkeletonInstance::blendPoses(const SkeletonInstance& a, const SkeletonInstance& b, double weight)
{
    if (m_root && a.m_root && b.m_root)
        m_root->poseBlend(identityMatrix2x3, *a.m_root, *b.m_root, static_cast<float>(weight));
}

BoneInstance* SkeletonInstance::findBone(const std::string& name) const
{
    return m_root ? m_root->findBone(name) : nullptr;
}

void SkeletonInstance::drawAllImages(const Matrix2x3f& transform) const
{
    for (const BoneImage* image : m_gatheredImages)
        image->drawUntinted(transform, 1.0f);
}

void SkeletonInstance::collectSortedImages(std::vector<BoneImage*>& images) const
{
    // The pictures go after what the vector already holds; nothing is sorted across instances.
    images.insert(images.end(), m_sortedImages.begin(), m_sortedImages.end());
}
