/*
 * Fills a bone's fixed array of tracks from named entries and hands them out by kind number. Each
 * entry is read into a local track first and moved into its slot only when it is complete and its
 * kind is known, so a bad record never leaves a half-read track in the set.
 */
#include "game/entities/BoneTrackSet.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

#include "KEngine.h"

bool BoneTrackSet::readBinary(BinaryReader& reader, const std::string& boneName, std::string& problem)
{
    int32_t count = 0;
    if (!skeletonfile::readCount(reader, skeletonfile::kMinTrackEntryBytes, count)) {
        problem = "bone '" + skeletonfile::shown(boneName) + "' announces more tracks than the file holds";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string kindName;
        if (!skeletonfile::readText(reader, kindName)) {
            problem = "bone '" + skeletonfile::shown(boneName) + "': a track name runs past the end of the file";
            return false;
        }
        const int kind = animKindFromName(kindName);
        BoneTrack track;
        // Read even when the kind is unknown: the reader has to pass the keys to reach the next
        // entry.
        if (!track.readBinary(reader, problem)) {
            problem = "bone '" + skeletonfile::shown(boneName) + "': " + problem;
            return false;
        }
        if (kind < 0) {
            // The names come from the file, so the text goes in as an argument; a percent sign in
            // it is not taken as a format directive.
            KEngine::logMessage("%s", ("skeletons '" + reader.getPath() + "': bone '" + skeletonfile::shown(boneName) +
                                       "' has a track of unknown kind '" + skeletonfile::shown(kindName) +
                                       "'; it is dropped")
                                          .c_str());
            continue;
        }
        // If a kind appears twice, the later entry replaces the earlier one.
        m_tracks[static_cast<std::size_t>(kind)] = std::move(track);
    }
    return true;
}

// The pointer leads into this set's own array and must not outlive the set.
const BoneTrack* BoneTrackSet::getTrack(int kind) const
{
    if (kind < 0 || kind >= kAnimKindCount)
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(kind)];
}

BoneTrack* BoneTrackSet::getTrack(int kind)
{
    if (kind < 0 || kind >= kAnimKindCount)
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(kind)];
}
