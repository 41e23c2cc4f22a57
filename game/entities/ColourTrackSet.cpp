/*
 * Fills a picture's fixed array of colour tracks from named entries and hands them out by kind
 * number. An entry becomes visible in the set only after it has been read whole and its kind
 * recognised; a failure ends the reading, with the entries stored before it still in place.
 */
#include "game/entities/ColourTrackSet.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

#include "KEngine.h"

bool ColourTrackSet::readBinary(BinaryReader& reader, const std::string& cellName, std::string& problem)
{
    const std::string shownName = skeletonfile::shown(cellName);
    int32_t count = 0;
    if (!skeletonfile::readCount(reader, skeletonfile::kMinTrackEntryBytes, count)) {
        problem = "picture '" + shownName + "' announces more colour tracks than the file holds";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string kindName;
        if (!skeletonfile::readText(reader, kindName)) {
            problem = "picture '" + shownName + "': a colour track name runs past the end of the file";
            return false;
        }
        const int kind = animKindFromName(kindName);
        ColourTrack track;
        // This comes before the test of the kind, because an unknown entry's keys must still be
        // consumed for the next name to be read from the right position.
        if (!track.readBinary(reader, problem)) {
            // The track's own message knows nothing of the picture, so the name is put in front
            // here.
            problem = "picture '" + shownName + "': " + problem;
            return false;
        }
        if (kind < 0) {
            KEngine::logMessage("%s", ("skeletons '" + reader.getPath() + "': picture '" + shownName +
                                       "' has a colour track of unknown kind '" + skeletonfile::shown(kindName) +
                                       "'; it is dropped")
                                          .c_str());
            continue;
        }
        // Slots the file does not name keep what they held; a repeated kind keeps its last entry.
        m_tracks[static_cast<std::size_t>(kind)] = std::move(track);
    }
    return true;
}

const ColourTrack* ColourTrackSet::getTrack(int kind) const
{
    if (kind < 0 || kind >= kAnimKindCount)
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(kind)];
}

ColourTrack* ColourTrackSet::getTrack(int kind)
{
    if (kind < 0 || kind >= kAnimKindCount)
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(kind)];
}
