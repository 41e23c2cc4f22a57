/*
 * Owns a tree of bones and passes loading, copying and picture bookkeeping on to it. The root
 * exists from construction and is replaced only by a complete new tree, so the walks over the
 * bones need no null check. The picture passes gather the image definitions of the whole tree and
 * add to maps supplied by the caller, so results can build up over several skeletons.
 */
#include "game/entities/Skeleton.h"

#include "game/entities/Bone.h"
#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

#include <algorithm>

Skeleton::Skeleton()
    : m_root(std::make_unique<Bone>())
{
    m_root->setName("root");
    m_root->setPositioned(true);
    m_root->setOffsetX(0.0f);
    m_root->setOffsetY(0.0f);
}

Skeleton::Skeleton(const Skeleton& other)
    : m_name(other.m_name)
    , m_root(std::make_unique<Bone>(*other.m_root))
    , m_hasMeasurement(other.m_hasMeasurement)
    , m_measuredFingerprint(other.m_measuredFingerprint)
    , m_measuredAnything(other.m_measuredAnything)
    , m_hasOutline(other.m_hasOutline)
    , m_outlineFingerprint(other.m_outlineFingerprint)
    , m_drawnOutline(other.m_drawnOutline)
    , m_coverageFingerprint(other.m_coverageFingerprint)
    , m_restCoverage(other.m_restCoverage)
{
    // An array member cannot be copied from another in the initializer list, so the box is copied
    // here.
    std::copy(other.m_measuredBox, other.m_measuredBox + 4, m_measuredBox);
}

Skeleton::~Skeleton() = default;

bool Skeleton::readBinary(BinaryReader& reader, std::string& problem)
{
    if (!skeletonfile::readText(reader, m_name)) {
        problem = "a skeleton name runs past the end of the file";
        return false;
    }
    // The bones are read into a separate root, so a bad record leaves the old tree in place.
    auto root = std::make_unique<Bone>();
    if (!root->readBinary(reader, problem))
        return false;
    m_root = std::move(root);
    // The kept box was measured on the bones just replaced.
    m_hasMeasurement = false;
    return true;
}

void Skeleton::collectBones(std::vector<Bone*>& bones) const
{
    // The pointers stay owned by the skeleton and die with it or when readBinary replaces the
    // root.
    bones.push_back(m_root.get());
    m_root->collectDescendants(bones);
}

void Skeleton::markImagesNeeded() const
{
    m_root->markImagesNeeded();
}

void Skeleton::recordImageMapScales(std::map<ImageMapCellRef*, double>& largestSizes, double size) const
{
    std::vector<BoneImageDef*> images;
    m_root->collectImageDefs(images);
    for (const BoneImageDef* image : images) {
        if (!image->getCell())
            continue;
        // A cell drawn at size 30 and later at 50 ends with 50, whichever comes first.
        auto entry = largestSizes.find(image->getCell());
        if (entry == largestSizes.end())
            largestSizes[image->getCell()] = size;
        else
            entry->second = std::max(entry->second, size);
    }
}

void Skeleton::countImageMapUses(std::map<ImageMapCellRef*, int>& useCounts) const
{
    std::vector<BoneImageDef*> images;
    m_root->collectImageDefs(images);
    for (const BoneImageDef* image : images) {
        // A new entry starts at zero, and two pictures sharing a cell count as two uses.
        if (image->getCell())
            ++useCounts[image->getCell()];
    }
}
