#pragma once

#include "game/entities/ElementEntity.h"
#include "tests/tools/ShownNames.h"

#include <algorithm>
#include <string>
#include <vector>

// The creatures a level's title names, as the content tests read a title: word by word, a plural
// included.
namespace contenttest {

struct Namesake {
    // Whole words of a title, in order.
    const char* words;
    // The kinds (the part of an entry's name before its first '_') any of which the level places;
    // empty for a creature the catalogue lacks, which no title may name.
    std::vector<std::string> kinds;
    // The title calls them giants: every one where the level starts is larger than the player's
    // creature, and one of those in view is.
    bool giants = false;
    // The title names a creature larger than the player's: one of those in view is.
    bool large = false;
    // It sits where it is put: on the floor, or in open water on the top of a rock.
    bool sits = false;
};

inline const std::vector<std::string> kCorals = {"pillarcoral1", "pillarcoral2", "redcoral1",      "redcoral2",
                                                 "braincoral1",  "braincoral2",  "staghorncoral1", "staghorncoral2"};

inline const Namesake kNamesakes[] = {
    {"anemone", {"anemone"}, false, false, true},
    {"barnacle", {"barnacle2", "barnacle4"}, false, false, true},
    {"beluga", {"beluga"}, false, true},
    {"clam", {"clam"}, false, false, true},
    {"coral", kCorals, false, false, true},
    {"crab", {"crab"}},
    {"crocodile", {"crocodile"}},
    {"duck", {"rubberducky"}},
    {"eight arms", {"octopus"}},
    {"ferry", {"ferry"}},
    {"floatplane", {"floatplane"}},
    {"flying fish", {}},
    {"frog", {"frog"}},
    {"gentle giants", {"manatee"}, true},
    {"iceberg", {"iceburg"}},
    {"jelly", {"jellyfish"}},
    {"lake monster", {"lochness"}, false, true},
    // The lifeguards are a variant of the biologist, named and drawn as lifeguards.
    {"lifeguard", {"biologist"}},
    {"lobster", {"lobster"}},
    {"mermaid", {"mermaid"}},
    {"orca", {"killerwhale"}, false, true},
    // People paddling at the surface: swimmers, and what is paddled.
    {"paddle", {"swimmermale", "swimmerfemale", "snorkle", "kayak", "canoe"}},
    {"plankton", {"plankton1", "plankton2", "plankton3", "phytoplankton1", "phytoplankton2", "krill"}},
    {"salmon", {"salmon"}},
    {"scuba", {"scuba"}},
    {"skull", {"humanskull"}},
    {"squid", {"squid", "jumbosquid"}},
    // A player reads a whale as a gentle one: an orca is a hunter.
    {"whale", {"spermwhale", "bluewhale", "beluga", "narwhal"}, false, true},
};

// Whether the words run in the title in order, the last maybe with a plural "s".
inline bool titleNames(const std::vector<std::string>& title, const std::vector<std::string>& words)
{
    if (words.empty() || title.size() < words.size())
        return false;
    for (std::size_t start = 0; start + words.size() <= title.size(); ++start) {
        bool all = true;
        for (std::size_t i = 0; i < words.size() && all; ++i) {
            const std::string& have = title[start + i];
            const bool last = i + 1 == words.size();
            all = have == words[i] || (last && have == words[i] + "s");
        }
        if (all)
            return true;
    }
    return false;
}

inline std::string kindOf(const ElementEntity& entity)
{
    const std::string name = entity.getName();
    return name.substr(0, name.find('_'));
}

// The namesakes a title names, matched word by word.
inline std::vector<const Namesake*> namesakesOf(const std::string& title)
{
    const std::vector<std::string> titleWords = wordsOf(title);
    std::vector<const Namesake*> namesakes;
    for (const Namesake& namesake : kNamesakes) {
        if (titleNames(titleWords, wordsOf(namesake.words)))
            namesakes.push_back(&namesake);
    }
    return namesakes;
}

inline bool isOneOf(const Namesake& namesake, const std::string& kind)
{
    return std::any_of(namesake.kinds.begin(), namesake.kinds.end(),
                       [&](const std::string& named) { return named == kind; });
}

inline bool isOneOf(const Namesake& namesake, const ElementEntity& entity) { return isOneOf(namesake, kindOf(entity)); }

} // namespace contenttest
