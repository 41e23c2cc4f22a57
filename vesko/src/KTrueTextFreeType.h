#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The FreeType side of one TrueType font: the stream over its resource file and the open face.
struct KTrueTextFreeType {
    FT_StreamRec_ stream;
    FT_Face face = nullptr;
};
