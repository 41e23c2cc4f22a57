/*
 * Serialises a bone tree by appending to one growing byte buffer, which can be read back as a
 * string or put on disk. Integers take four bytes with the lowest first, and floats, flags, counts
 * and lengths go through that same integer path. Counts are written before what they count, so the
 * order of the calls is itself the format. A whole skeleton is a depth-first walk from its root
 * bone, and since the smaller writers append to the same buffer, a test can mix them to leave out
 * or falsify a single field.
 */
#pragma once

#include "game/entities/AnimKinds.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/Skeleton.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace skeletontest {

// Writes the skeletons file format into memory: whole skeletons, or field by field for damaged
// files. Only tracks with keys are written, each under its kind's name.
class SkeletonFileWriter {
public:
    void writeInt(int32_t value)
    {
        // Shifting the unsigned value keeps negative numbers well defined: 258 becomes the bytes
        // 2, 1, 0, 0 and -1 becomes four bytes of 255.
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    }
    void writeFloat(float value)
    {
        int32_t bits = 0;
        // Copying the bit pattern keeps the exact float, where a cast to an integer would drop the
        // fraction.
        std::memcpy(&bits, &value, sizeof bits);
        writeInt(bits);
    }
    void writeBool(bool value) { writeInt(value ? 1 : 0); }
    void writeByte(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void writeString(const std::string& text)
    {
        // The stored length counts the terminator, so "arm" writes 4 and then four bytes, and an
        // empty string writes 1 and a single zero.
        writeInt(static_cast<int32_t>(text.size() + 1));
        m_bytes += text;
        m_bytes.push_back('\0');
    }

    void writeSkeletons(const std::vector<const Skeleton*>& skeletons)
    {
        writeInt(static_cast<int32_t>(skeletons.size()));
        for (const Skeleton* skeleton : skeletons)
            writeSkeleton(*skeleton);
    }
    void writeSkeleton(const Skeleton& skeleton)
    {
        writeString(skeleton.getName());
        writeBone(*skeleton.getRoot());
    }
    void writeBone(const Bone& bone)
    {
        writeString(bone.getName());
        writeBool(bone.firesEvents());
        writeBool(bone.isPositioned());
        // The same two slots serve both sorts of bone, and the flag written just before tells a
        // reader which pair they hold.
        writeFloat(bone.isPositioned() ? bone.getOffsetX() : bone.getAngle());
        writeFloat(bone.isPositioned() ? bone.getOffsetY() : bone.getLength());
        // The number of tracks goes ahead of the tracks, so the kinds that have keys are gathered
        // first.
        std::vector<int> kinds;
        for (int kind = 0; kind < kAnimKindCount; ++kind) {
            if (!bone.getTrack(kind)->getKeys().empty())
                kinds.push_back(kind);
        }
        writeInt(static_cast<int32_t>(kinds.size()));
        for (int kind : kinds) {
            writeString(animKindName(kind));
            writeTrack(*bone.getTrack(kind));
        }
        writeInt(static_cast<int32_t>(bone.getImages().size()));
        for (const auto& image : bone.getImages())
            writeImage(*image);
        // Children come last and recurse, so a child's whole subtree is written before its next
        // sibling.
        writeInt(static_cast<int32_t>(bone.getChildren().size()));
        for (const auto& child : bone.getChildren())
            writeBone(*child);
    }
    void writeTrack(const BoneTrack& track)
    {
        writeInt(static_cast<int32_t>(track.getKeys().size()));
        for (const BoneKey& key : track.getKeys()) {
            // A key takes 20 bytes, and the unused float is written too because it holds its place
            // before x and y.
            for (float value : {key.time, key.angle, key.unused, key.x, key.y})
                writeFloat(value);
        }
    }
    void writeImage(const BoneImageDef& image)
    {
        writeString(image.getCellName());
        writeFloat(image.getAngle());
        writeFloat(image.getX());
        writeFloat(image.getY());
        writeInt(image.getDrawOrder());
        std::vector<int> kinds;
        for (int kind = 0; kind < kAnimKindCount; ++kind) {
            if (!image.getColourTracks().getTrack(kind)->getKeys().empty())
                kinds.push_back(kind);
        }
        writeInt(static_cast<int32_t>(kinds.size()));
        for (int kind : kinds) {
            writeString(animKindName(kind));
            writeColourTrack(*image.getColourTracks().getTrack(kind));
        }
    }
    void writeColourTrack(const ColourTrack& track)
    {
        writeInt(static_cast<int32_t>(track.getKeys().size()));
        for (const ColourKey& key : track.getKeys()) {
            writeFloat(key.time);
            writeFloat(key.scaleX);
            writeFloat(key.scaleY);
            // A tint channel is rounded into one byte, 0.5 giving 128 and 1.0 giving 255, while
            // the corner colours below stay full floats.
            for (float channel : {key.tint.r, key.tint.g, key.tint.b, key.tint.a})
                writeByte(static_cast<uint8_t>(static_cast<int>(channel * 255.0f + 0.5f) & 0xFF));
            for (const Colour& corner : key.corners) {
                for (float channel : {corner.r, corner.g, corner.b, corner.a})
                    writeFloat(channel);
            }
        }
    }

    const std::string& bytes() const { return m_bytes; }
    void save(const std::string& path) const
    {
        // Binary mode matters on Windows, where text mode would expand a byte of value 10 into two
        // bytes.
        std::ofstream file(path, std::ios::binary);
        file.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    }

private:
    std::string m_bytes;
};

} // namespace skeletontest
