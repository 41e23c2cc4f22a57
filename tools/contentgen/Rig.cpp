/*
 * Builds jointed figures in their rest pose, hangs drawn cells on the bones, records animation
 * tracks and turns the finished rigs into the bytes of the skeleton file. Joints and pictures are
 * placed in the figure's own coordinates and converted to a bone's local frame through the inverse
 * of its rest pose. That pose is worked out once, when a bone joins its parent, so a rig is built
 * from the root outward. skeletonFileBytes then walks each tree, parents before children.
 */
#include "tools/contentgen/Rig.h"

#include "tools/contentgen/DetMath.h"

#include "game/entities/AnimKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace contentgen {

// The result applies o first and this transform second. For example,
// rotation(90).times(translation(10, 0)) takes the origin to (10, 0) and then turns it to (0, 10).
Affine Affine::times(const Affine& o) const
{
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Point Affine::apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

Affine Affine::inverse() const
{
    const double det = a * d - b * c;
    Affine r;
    // A matrix that flattens the plane has no inverse, and dividing by its determinant would give
    // huge or infinite values, so a default Affine is returned. Rest poses are built from turns
    // and shifts alone, whose determinant is 1.
    if (std::fabs(det) < 1e-12)
        return r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine Affine::rotation(double degrees)
{
    const double cs = cosTurns(degrees / 360.0), sn = sinTurns(degrees / 360.0);
    Affine r;
    r.a = cs;
    r.b = sn;
    r.c = -sn;
    r.d = cs;
    return r;
}

Affine Affine::translation(double x, double y)
{
    Affine r;
    r.tx = x;
    r.ty = y;
    return r;
}

namespace {

// The rest pose of one bone under its parent, as the game poses it.
void poseAtRest(RigBone& bone)
{
    const Affine parent = bone.parent ? bone.parent->world : Affine();
    const double parentRotation = bone.parent ? bone.parent->worldRotation : 0.0;
    if (bone.positioned) {
        // A positioned bone shifts its children but not its own pictures, which stay in the
        // parent's frame. It adds no turn of its own.
        bone.imageFrame = parent;
        bone.imageRotation = parentRotation;
        bone.world = parent.times(Affine::translation(bone.offsetX, bone.offsetY));
        bone.worldRotation = parentRotation;
    } else {
        // A limb turns first and then runs along its own x axis. Its pictures sit at its start and
        // its children begin at its tip: with angle 90 and length 10 under the root, imageFrame
        // stays at (0, 0) and world lands on (0, 10).
        bone.imageFrame = parent.times(Affine::rotation(bone.angle));
        bone.imageRotation = parentRotation + bone.angle;
        bone.world = bone.imageFrame.times(Affine::translation(bone.length, 0.0));
        bone.worldRotation = bone.imageRotation;
    }
}

} // namespace

Rig::Rig(const std::string& name) : m_name(name), m_root(std::make_unique<RigBone>())
{
    m_root->name = "root";
    m_root->positioned = true;
    m_root->offsetX = 0.0f;
    m_root->offsetY = 0.0f;
    // The root never passes through adopt, so it is posed here; joint and limb read its world
    // frame.
    poseAtRest(*m_root);
}

// The parent link must be set before posing, because the pose is derived from it. Changing a
// bone's offset, angle or length afterwards would leave its stored frames stale. The returned
// pointer stays valid as siblings are added, since the list holds owning pointers and not the
// bones themselves.
RigBone* Rig::adopt(RigBone* parent, std::unique_ptr<RigBone> bone)
{
    bone->parent = parent;
    poseAtRest(*bone);
    parent->children.push_back(std::move(bone));
    return parent->children.back().get();
}

RigBone* Rig::joint(RigBone* parent, const std::string& name, double x, double y)
{
    auto bone = std::make_unique<RigBone>();
    bone->name = name;
    bone->positioned = true;
    // x and y are figure coordinates. If the parent's world frame sits at (10, 0) turned by 90
    // degrees, the point (10, 5) becomes the local offset (5, 0).
    const Point local = parent->world.inverse().apply(x, y);
    bone->offsetX = static_cast<float>(local.x);
    bone->offsetY = static_cast<float>(local.y);
    return adopt(parent, std::move(bone));
}

// A positioned bone has no angle of its own, so a turning point takes two bones: a fixed joint at
// the spot and a limb of zero length on it. The limb is returned, and pictures attached to it turn
// about that spot.
RigBone* Rig::pivot(RigBone* parent, const std::string& name, double x, double y)
{
    RigBone* base = joint(parent, name + "_joint", x, y);
    return limb(base, name, 0.0, 0.0);
}

// Unlike joint, this takes local values: the angle is in degrees relative to the parent's
// rotation, and the limb starts at the parent's world origin.
RigBone* Rig::limb(RigBone* parent, const std::string& name, double angle, double length)
{
    auto bone = std::make_unique<RigBone>();
    bone->name = name;
    bone->angle = static_cast<float>(angle);
    bone->length = static_cast<float>(length);
    return adopt(parent, std::move(bone));
}

RigImage& Rig::attach(RigBone* bone, const std::string& part, const Sketch& art, int order)
{
    const std::string cell = m_name + "_" + part;
    m_cells.push_back({cell, art.canvas()});
    return attachCell(bone, cell, art.centreX(), art.centreY(), order);
}

// The position is stored relative to imageFrame, not world, so a limb's length does not shift its
// picture. The returned reference lasts only until another picture is attached to the same bone,
// which may move the list.
RigImage& Rig::attachCell(RigBone* bone, const std::string& cell, double x, double y, int order)
{
    RigImage image;
    image.cell = cell;
    const Point local = bone->imageFrame.inverse().apply(x, y);
    image.x = static_cast<float>(local.x);
    image.y = static_cast<float>(local.y);
    // Cancels the turn inherited from the bones, so the art appears at rest just as it was drawn:
    // under a total turn of 30 degrees it stores -30.
    image.angle = static_cast<float>(-bone->imageRotation);
    image.order = order;
    bone->images.push_back(image);
    return bone->images.back();
}

namespace {

// Keeps one track per kind on a bone, adding an empty one when needed. swing, wave, slide and bob
// all overwrite the keys found here, so for the same bone and kind the last call wins.
std::vector<RigKey>& trackOf(RigBone* bone, int kind)
{
    for (RigTrack& track : bone->tracks) {
        if (track.kind == kind)
            return track.keys;
    }
    bone->tracks.push_back({kind, {}});
    return bone->tracks.back().keys;
}

} // namespace

void Rig::swing(RigBone* bone, int kind, const std::vector<std::pair<float, float>>& keys)
{
    std::vector<RigKey>& track = trackOf(bone, kind);
    track.clear();
    for (const auto& key : keys)
        track.push_back({key.first, key.second, 0.0f, 0.0f});
}

// Samples one full sine turn at times from 0 up to but not including 1, where the first value
// would repeat. Amplitude 10, bias 5, phase 0 and 4 steps give the angles 5, 15, 5 and -5.
void Rig::wave(RigBone* bone, int kind, double amplitude, double phase, double bias, int steps)
{
    std::vector<RigKey>& track = trackOf(bone, kind);
    track.clear();
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        track.push_back({static_cast<float>(t), static_cast<float>(bias + amplitude * sinTurns(t + phase)), 0.0f, 0.0f});
    }
}

void Rig::slide(RigBone* bone, int kind, const std::vector<RigKey>& keys)
{
    std::vector<RigKey>& track = trackOf(bone, kind);
    track = keys;
}

void Rig::bob(RigBone* bone, int kind, double dx, double dy, double phase, int steps)
{
    std::vector<RigKey>& track = trackOf(bone, kind);
    track.clear();
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Both axes share one sine, so the bone moves back and forth on a straight line: dx 2 and
        // dy 4 reach (2, 4) and (-2, -4).
        const double s = sinTurns(t + phase);
        track.push_back({static_cast<float>(t), 0.0f, static_cast<float>(dx * s), static_cast<float>(dy * s)});
    }
}

void Rig::pulse(RigImage& image, int kind, const std::vector<RigColourKey>& keys)
{
    for (RigColourTrack& track : image.colourTracks) {
        if (track.kind == kind) {
            track.keys = keys;
            return;
        }
    }
    image.colourTracks.push_back({kind, keys});
}

namespace {

// Searches depth first and tests a bone before its children, so with duplicate names the first in
// that order is found.
const RigBone* findIn(const RigBone& bone, const std::string& name)
{
    if (bone.name == name)
        return &bone;
    for (const auto& child : bone.children) {
        if (const RigBone* found = findIn(*child, name))
            return found;
    }
    return nullptr;
}

class FileBytes {
public:
    void integer(int32_t value)
    {
        // Writes the lowest byte first whatever the host's byte order, so 258 becomes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    }
    void real(float value)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        integer(bits);
    }
    void byte(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    // The count includes the terminating zero that readers expect.
    void text(const std::string& value)
    {
        integer(static_cast<int32_t>(value.size() + 1));
        m_bytes += value;
        m_bytes.push_back('\0');
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

uint8_t channelByte(float value)
{
    // Rounds to the nearest step, so 0.5 gives 128, and clamps so that values outside 0 to 1 do
    // not wrap around in the byte.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::floor(value * 255.0f + 0.5f)), 0, 255));
}

// The order of these calls is the file format, with each list preceded by its count. Tints are
// packed into bytes, while corner colours keep full floats.
void writeImage(FileBytes& out, const RigImage& image)
{
    out.text(image.cell);
    out.real(image.angle);
    out.real(image.x);
    out.real(image.y);
    out.integer(image.order);
    out.integer(static_cast<int32_t>(image.colourTracks.size()));
    for (const RigColourTrack& track : image.colourTracks) {
        out.text(animKindName(track.kind));
        out.integer(static_cast<int32_t>(track.keys.size()));
        for (const RigColourKey& key : track.keys) {
            out.real(key.time);
            out.real(key.scaleX);
            out.real(key.scaleY);
            for (float channel : {key.tint.r, key.tint.g, key.tint.b, key.tint.a})
                out.byte(channelByte(channel));
            for (const Rgba& corner : key.corners) {
                for (float channel : {corner.r, corner.g, corner.b, corner.a})
                    out.real(channel);
            }
        }
    }
}

void writeBone(FileBytes& out, const RigBone& bone)
{
    out.text(bone.name);
    out.integer(bone.firesEvents ? 1 : 0);
    out.integer(bone.positioned ? 1 : 0);
    // These two slots hold an offset or an angle and length; the positioned flag written just
    // before tells a reader which.
    out.real(bone.positioned ? bone.offsetX : bone.angle);
    out.real(bone.positioned ? bone.offsetY : bone.length);
    out.integer(static_cast<int32_t>(bone.tracks.size()));
    for (const RigTrack& track : bone.tracks) {
        out.text(animKindName(track.kind));
        out.integer(static_cast<int32_t>(track.keys.size()));
        for (const RigKey& key : track.keys) {
            out.real(key.time);
            out.real(key.angle);
            // The same value for each key, but it fills a slot: dropping it would shift everything
            // that follows in the file.
            out.real(1.0f);
            out.real(key.x);
            out.real(key.y);
        }
    }
    out.integer(static_cast<int32_t>(bone.images.size()));
    for (const RigImage& image : bone.images)
        writeImage(out, image);
    out.integer(static_cast<int32_t>(bone.children.size()));
    for (const auto& child : bone.children)
        writeBone(out, *child);
}

} // namespace

const RigBone* Rig::find(const std::string& name) const { return findIn(*m_root, name); }

std::string skeletonFileBytes(const std::vector<const Rig*>& rigs)
{
    FileBytes out;
    out.integer(static_cast<int32_t>(rigs.size()));
    for (const Rig* rig : rigs) {
        out.text(rig->name());
        writeBone(out, *rig->root());
    }
    return out.bytes();
}

} // namespace contentgen
