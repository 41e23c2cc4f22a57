/*
 * Builds bone trees, either recursively from a binary reader or by deep copy, and walks them to
 * gather bones and pictures. Both ways of building go through addChild and addImage, which set the
 * raw pointers back to the parent and the owner. A read stops at the first bad record and hands
 * its message up through the recursion. The bone then stays partly filled, so a tree whose read
 * returned false should be discarded.
 */
#include "game/entities/Bone.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

// The parent is not taken over: the copy is a root until some addChild hangs it in a tree.
Bone::Bone(const Bone& other)
    : m_name(other.m_name)
    , m_angle(other.m_angle)
    , m_length(other.m_length)
    , m_positioned(other.m_positioned)
    , m_offsetX(other.m_offsetX)
    , m_offsetY(other.m_offsetY)
    , m_firesEvents(other.m_firesEvents)
    , m_tracks(other.m_tracks)
    , m_blendsWithOverride(other.m_blendsWithOverride)
{
    for (const std::unique_ptr<BoneImageDef>& image : other.m_images)
        addImage(std::make_unique<BoneImageDef>(*image));
    for (const std::unique_ptr<Bone>& child : other.m_children)
        addChild(std::make_unique<Bone>(*child));
}

bool Bone::readBinary(BinaryReader& reader, std::string& problem, int depth)
{
    // Bounds the recursion so that a deeply nested file cannot exhaust the stack. The root is
    // depth 0, so the deepest bone read is at kMaxBoneDepth - 1.
    if (depth >= skeletonfile::kMaxBoneDepth) {
        problem = "bones nest more than " + std::to_string(skeletonfile::kMaxBoneDepth) + " deep";
        return false;
    }
    // One check covers the two flags and two floats read next, which have no checks of their own.
    if (!skeletonfile::readText(reader, m_name) || !skeletonfile::hasBytes(reader, 16)) {
        problem = "a bone record runs past the end of the file";
        return false;
    }
    m_firesEvents = reader.readBool();
    m_positioned = reader.readBool();
    const float first = reader.readFloat();
    const float second = reader.readFloat();
    const std::string shownName = skeletonfile::shown(m_name);
    if (!skeletonfile::allFinite({first, second})) {
        problem = "bone '" + shownName + "' holds a number that is not finite";
        return false;
    }
    // The flag decides what the two floats mean, so it must be read before they are stored. The
    // pair not read keeps its earlier value, in a new bone offset 1, 0 or angle and length 0.
    if (m_positioned) {
        m_offsetX = first;
        m_offsetY = second;
    } else {
        m_angle = first;
        m_length = second;
    }
    if (!m_tracks.readBinary(reader, m_name, problem))
        return false;

    int32_t imageCount = 0;
    // The smallest size of a record is passed in so that a count too large for the rest of the
    // file is refused before the loop starts.
    if (!skeletonfile::readCount(reader, skeletonfile::kMinImageBytes, imageCount)) {
        problem = "bone '" + shownName + "' announces more pictures than the file holds";
        return false;
    }
    for (int32_t i = 0; i < imageCount; ++i) {
        auto image = std::make_unique<BoneImageDef>();
        if (!image->readBinary(reader, problem)) {
            problem = "bone '" + shownName + "': " + problem;
            return false;
        }
        addImage(std::move(image));
    }

    int32_t childCount = 0;
    if (!skeletonfile::readCount(reader, skeletonfile::kMinBoneBytes, childCount)) {
        problem = "bone '" + shownName + "' announces more children than the file holds";
        return false;
    }
    for (int32_t i = 0; i < childCount; ++i) {
        auto child = std::make_unique<Bone>();
        if (!child->readBinary(reader, problem, depth + 1))
            return false;
        addChild(std::move(child));
    }
    return true;
}

Bone* Bone::addChild(std::unique_ptr<Bone> child)
{
    if (!child)
        return nullptr;
    // Children are held by pointer, so this address and the one returned stay good when the vector
    // grows.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

BoneImageDef* Bone::addImage(std::unique_ptr<BoneImageDef> image)
{
    if (!image)
        return nullptr;
    image->setOwner(this);
    m_images.push_back(std::move(image));
    return m_images.back().get();
}

void Bone::collectDescendants(std::vector<Bone*>& bones)
{
    for (const std::unique_ptr<Bone>& child : m_children) {
        bones.push_back(child.get());
        child->collectDescendants(bones);
    }
}

// A bone's own pictures come before those of its children; this is the tree order that pictures
// with equal draw order keep.
void Bone::collectImageDefs(std::vector<BoneImageDef*>& images)
{
    for (const std::unique_ptr<BoneImageDef>& image : m_images)
        images.push_back(image.get());
    for (const std::unique_ptr<Bone>& child : m_children)
        child->collectImageDefs(images);
}

void Bone::markImagesNeeded() const
{
    for (const std::unique_ptr<BoneImageDef>& image : m_images)
        image->markImageNeeded();
    for (const std::unique_ptr<Bone>& child : m_children)
        child->markImagesNeeded();
}
