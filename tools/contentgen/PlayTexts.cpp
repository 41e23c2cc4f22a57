#include "tools/contentgen/ContentGenerator.h"

#include <map>
#include <string>

namespace contentgen {

namespace {

struct Text {
    const char* key;
    const char* text;
};

// What a level in play says: why it was lost, the count of special creatures, the comic's page
// turn and the offer of touch controls.
const Text kPlayTexts[] = {
    {"failureeaten", "You were eaten! Keep away from anything bigger than you."},
    {"failureeaten2", "One of you was eaten! Stay close and keep each other out of trouble."},
    {"failuretimeout", "Out of time! Eat faster next time."},
    {"failurenothingsmaller", "There is nothing left here small enough to eat."},
    {"torpedofail", "The torpedo got away! Catch it before it reaches the ship."},
    {"numberoutofnumbereaten", "%1% / %2%"},
    {"nextcomic", "Next"},
    {"usingtabletswitch", "Playing with a touch screen? Switch to touch controls."},
    {"nottablettablet", "Use touch controls"},
    {"nottabletmouse", "Keep the mouse"},
};

} // namespace

void addPlayTexts(std::map<std::string, std::string>& texts)
{
    // A text the menus' strings already give stays as they give it.
    for (const Text& entry : kPlayTexts)
        texts.emplace(entry.key, entry.text);
    addComicTexts(texts);
}

} // namespace contentgen
