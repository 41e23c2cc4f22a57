#include "tools/contentgen/ContentGenerator.h"

#include <map>
#include <string>

namespace contentgen {

namespace {

struct Text {
    const char* key;
    const char* text;
};

// What a level in play says beyond the menus' strings: the torpedo's escape, the count of special
// creatures and the comic's page turn.
const Text kPlayTexts[] = {
    {"torpedofail", "The torpedo got away! Catch it before it reaches the ship."},
    {"numberoutofnumbereaten", "%1% / %2%"},
    {"nextcomic", "Next"},
};

} // namespace

void addPlayTexts(std::map<std::string, std::string>& texts)
{
    for (const Text& entry : kPlayTexts)
        texts.emplace(entry.key, entry.text);
    addComicTexts(texts);
}

} // namespace contentgen
