/*
 * Reads one colour key in the order the record stores it; a changed order would misread the
 * fields.
 */
#include "game/entities/ColourKey.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

bool ColourKey::readBinary(BinaryReader& reader, std::string& problem)
{
    time = reader.readFloat();
    scaleX = reader.readFloat();
    scaleY = reader.readFloat();
    tint.readBinaryBytes(reader);
    // The tint is left out because it comes from bytes, which cannot hold NaN or infinity.
    bool finite = skeletonfile::allFinite({time, scaleX, scaleY});
    for (Colour& corner : corners) {
        corner.readBinary(reader);
        finite = finite && skeletonfile::allFinite({corner.r, corner.g, corner.b, corner.a});
    }
    if (!finite)
        problem = "a colour key holds a number that is not finite";
    return finite;
}
