#pragma once

#include "tools/contentgen/Output.h"

#include <map>
#include <string>

namespace contentgen {

// One kind of content: a name for messages and the function that writes its files.
struct ContentKind {
    const char* name;
    bool (*generate)(Output& output);
};

// Every kind, in the order they are generated. Add new kinds (creatures, skeletons, levels) here.
const ContentKind* contentKinds(int& count);

// Writes every kind into the assets folder; false when any kind failed (each failure is reported
// on stderr). The same inputs always give the same bytes: fixed seeds and no time stamps.
bool generateAll(Output& output);

// The kinds, each in its own source.
bool generateFonts(Output& output);
// The widget skins, creatures, objects and effects: their sheets and "imagemaps.xml", the skeletons
// file and the flip-book animations.
bool generatePictures(Output& output);
bool generateStrings(Output& output);
// The texts of a level in play (failure reasons, counts, comic page turns) and of the comics.
void addPlayTexts(std::map<std::string, std::string>& texts);
bool generateSoundEffects(Output& output);
bool generateMusic(Output& output);
// "entityintersections.xml": the natural size, coverage and shapes of each catalogue kind.
bool generateEntityGeometry(Output& output);
// Every level of the level list: the sub-levels' ".xml" and ".bin" and "multilevels/" + name + ".xml".
bool generateLevels(Output& output);
// The start-up scripts: tips, level music and level scripts.
bool generateScripts(Output& output);
// The comics: their page pictures and "comics.lua"; their captions' texts; the attributes that
// name a level's comic functions in its multi-level file (empty for a level without a comic).
bool generateComics(Output& output);
void addComicTexts(std::map<std::string, std::string>& texts);
std::string comicAttributes(const std::string& level);

} // namespace contentgen
