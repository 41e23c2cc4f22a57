#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Sheets.h"
#include "tools/contentgen/Sketch.h"

#include <memory>
#include <string>
#include <vector>

// Skeletons as the generator builds them: bones placed in the creature's own coordinates at rest
// (x right and forward, y down, origin at the creature's centre), pictures cut from drawings in
// the same coordinates, and keyframe tracks per animation kind. Written in the skeletons file
// format that the game's SkeletonManager reads.
namespace contentgen {

enum AnimKindNumber {
    kIdle = 0,
    kWalk = 1,
    kSwim = 2,
    kFly = 3,
    kMouthSuperWide = 4,
    kMouthWide = 5,
    kMouthMedWide = 6,
    kMouthNormal = 7,
    kMouthSmall = 8,
    kAttack = 9,
    kCustom1 = 10,
};

struct RigKey {
    float time = 0, angle = 0, x = 0, y = 0;
};

struct RigColourKey {
    float time = 0;
    float scaleX = 1, scaleY = 1;
    Rgba tint{1, 1, 1, 1};
    Rgba corners[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
};

struct RigTrack {
    int kind = 0;
    std::vector<RigKey> keys;
};

struct RigColourTrack {
    int kind = 0;
    std::vector<RigColourKey> keys;
};

struct RigImage {
    std::string cell;
    float angle = 0, x = 0, y = 0;
    int order = -1;
    std::vector<RigColourTrack> colourTracks;
};

// A 2 x 3 affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine times(const Affine& other) const;
    Point apply(double x, double y) const;
    Affine inverse() const;
    static Affine rotation(double degrees);
    static Affine translation(double x, double y);
};

struct RigBone {
    std::string name;
    bool positioned = false;
    bool firesEvents = false;
    float angle = 0, length = 0;
    float offsetX = 1, offsetY = 0;
    std::vector<RigTrack> tracks;
    std::vector<RigImage> images;
    std::vector<std::unique_ptr<RigBone>> children;
    RigBone* parent = nullptr;
    // At rest: the frame the bone's pictures are drawn in, where its children hang, and the
    // rotation of both in degrees.
    Affine imageFrame;
    Affine world;
    double imageRotation = 0.0;
    double worldRotation = 0.0;
};

class Rig {
public:
    explicit Rig(const std::string& name);

    const std::string& name() const { return m_name; }
    RigBone* root() { return m_root.get(); }
    const RigBone* root() const { return m_root.get(); }

    // A positioned bone whose origin lies at creature point (x, y) at rest; it follows its parent
    // and moves by its tracks' x and y.
    RigBone* joint(RigBone* parent, const std::string& name, double x, double y);
    // A bone that turns about creature point (x, y): a positioned "<name>_joint" there and the
    // turning bone "<name>" under it, which is returned.
    RigBone* pivot(RigBone* parent, const std::string& name, double x, double y);
    // A turning bone of that rest angle and length hanging from the parent's end.
    RigBone* limb(RigBone* parent, const std::string& name, double angle, double length);

    // Cuts the sketch into a cell "<rig name>_<part>" and hangs it on the bone so that at rest it
    // lies exactly where it was drawn. Lower orders are drawn first.
    RigImage& attach(RigBone* bone, const std::string& part, const Sketch& art, int order);
    // Hangs an already cut cell (of another rig, or shared) on the bone, centred on creature point
    // (x, y) at rest.
    RigImage& attachCell(RigBone* bone, const std::string& cell, double x, double y, int order);

    // Turning keys (time, degrees added to the rest angle).
    void swing(RigBone* bone, int kind, const std::vector<std::pair<float, float>>& keys);
    // A sine of `amplitude` degrees around `bias`, one cycle per loop, shifted by `phase` turns.
    void wave(RigBone* bone, int kind, double amplitude, double phase = 0.0, double bias = 0.0, int steps = 8);
    // Moving keys of a positioned bone: (time, x, y) added to its offset.
    void slide(RigBone* bone, int kind, const std::vector<RigKey>& keys);
    // An up-and-down sine of a positioned bone.
    void bob(RigBone* bone, int kind, double dx, double dy, double phase = 0.0, int steps = 8);
    // A scale pulse of a picture (scale x and y per key), for spinning blades and breathing bells.
    void pulse(RigImage& image, int kind, const std::vector<RigColourKey>& keys);

    // Every cell cut for this rig, in the order attached.
    std::vector<SheetCell>& cells() { return m_cells; }

    // Finds a bone by name in pre-order; null when none.
    const RigBone* find(const std::string& name) const;

private:
    RigBone* adopt(RigBone* parent, std::unique_ptr<RigBone> bone);

    std::string m_name;
    std::unique_ptr<RigBone> m_root;
    std::vector<SheetCell> m_cells;
};

// The skeletons file: the count, then each skeleton's name and bone tree.
std::string skeletonFileBytes(const std::vector<const Rig*>& rigs);

} // namespace contentgen
