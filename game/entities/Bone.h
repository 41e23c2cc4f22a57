#pragma once

#include "game/entities/BoneImageDef.h"
#include "game/entities/BoneTrackSet.h"

#include <memory>
#include <string>
#include <vector>

class BinaryReader;

// One bone of a skeleton definition. A bone turns by its rest angle plus its track's angle and
// hangs its children from its end, length along its rotated x axis; a positioned bone does not
// turn but sits at its offset plus its track's offset. It owns its children, pictures and tracks.
class Bone {
public:
    Bone() = default;
    // Deep: children, pictures and tracks are copied and point to the copies.
    Bone(const Bone& other);
    Bone& operator=(const Bone&) = delete;

    // The bone record and, recursively, its children; depth is the bone's depth in its tree.
    // False with problem set on a bad record.
    bool readBinary(BinaryReader& reader, std::string& problem, int depth = 0);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // Not owned; null for the root.
    Bone* getParent() const { return m_parent; }
    const std::vector<std::unique_ptr<Bone>>& getChildren() const { return m_children; }
    const std::vector<std::unique_ptr<BoneImageDef>>& getImages() const { return m_images; }
    // Appends a child (it becomes its parent) or a picture (it becomes its owner); each returns
    // what it appended.
    Bone* addChild(std::unique_ptr<Bone> child);
    BoneImageDef* addImage(std::unique_ptr<BoneImageDef> image);

    float getAngle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getLength() const { return m_length; }
    void setLength(float length) { m_length = length; }
    bool isPositioned() const { return m_positioned; }
    void setPositioned(bool positioned) { m_positioned = positioned; }
    float getOffsetX() const { return m_offsetX; }
    void setOffsetX(float x) { m_offsetX = x; }
    float getOffsetY() const { return m_offsetY; }
    void setOffsetY(float y) { m_offsetY = y; }
    // The keys of this bone's tracks are event times.
    bool firesEvents() const { return m_firesEvents; }
    void setFiresEvents(bool fires) { m_firesEvents = fires; }
    // Set at run time on the mouth bones of a skeleton that plays an override; shared by every
    // entity of the skeleton.
    bool blendsWithOverride() const { return m_blendsWithOverride; }
    void setBlendsWithOverride(bool blends) { m_blendsWithOverride = blends; }

    // Null outside 0..10.
    const BoneTrack* getTrack(int kind) const { return m_tracks.getTrack(kind); }
    BoneTrack* getTrack(int kind) { return m_tracks.getTrack(kind); }

    // Appends every descendant in pre-order (each child, then its descendants).
    void collectDescendants(std::vector<Bone*>& bones);
    // Appends this bone's pictures, then those of each child's subtree in order.
    void collectImageDefs(std::vector<BoneImageDef*>& images);
    // Marks the maps of every picture of the subtree as needed, in collectImageDefs order.
    void markImagesNeeded() const;

private:
    Bone* m_parent = nullptr;
    std::vector<std::unique_ptr<Bone>> m_children;
    std::vector<std::unique_ptr<BoneImageDef>> m_images;
    std::string m_name;
    float m_angle = 0.0f;
    float m_length = 0.0f;
    bool m_positioned = false;
    float m_offsetX = 1.0f;
    float m_offsetY = 0.0f;
    bool m_firesEvents = false;
    BoneTrackSet m_tracks;
    bool m_blendsWithOverride = false;
};
