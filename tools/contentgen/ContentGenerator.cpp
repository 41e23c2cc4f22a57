#include "tools/contentgen/ContentGenerator.h"

#include <cstdio>

namespace contentgen {

namespace {

const ContentKind kKinds[] = {
    {"fonts", generateFonts},
    {"pictures", generatePictures},
    {"strings", generateStrings},
    {"sound effects", generateSoundEffects},
    {"music", generateMusic},
    // Measured from the pictures and skeletons above, by the game itself.
    {"entity geometry", generateEntityGeometry},
    // Built from the catalogue and the pictures above.
    {"levels", generateLevels},
    {"scripts", generateScripts},
    {"comics", generateComics},
};

} // namespace

const ContentKind* contentKinds(int& count)
{
    count = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
    return kKinds;
}

bool generateAll(Output& output)
{
    if (!output.prepare())
        return false;
    bool ok = true;
    int count = 0;
    const ContentKind* kinds = contentKinds(count);
    for (int i = 0; i < count; ++i) {
        if (!kinds[i].generate(output)) {
            std::fprintf(stderr, "contentgen: generating %s failed\n", kinds[i].name);
            ok = false;
        }
    }
    return ok;
}

} // namespace contentgen
