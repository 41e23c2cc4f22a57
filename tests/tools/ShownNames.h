#pragma once

#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

// The creatures a text a player reads (a tip, a level's title) names, read by the names the game
// shows for the catalogue's kinds, one or more than one.
namespace contenttest {

// Lower-case words, each a run of letters and digits.
inline std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The plural of a name's last word, as a player's text writes it: fish and a few others stay as
// they are.
inline std::string pluralOf(const std::string& word)
{
    static const std::set<std::string> kSame = {"shrimp",   "krill",   "salmon",        "squid",
                                                "mackerel", "seaweed", "phytoplankton", "zooplankton"};
    auto endsWith = [&](const std::string& end) {
        return word.size() >= end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
    };
    if (kSame.count(word) != 0 || endsWith("fish"))
        return word;
    if (endsWith("man"))
        return word.substr(0, word.size() - 3) + "men";
    if (endsWith("s") || endsWith("sh") || endsWith("ch") || endsWith("x"))
        return word + "es";
    if (word.size() > 1 && endsWith("y") && std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
        return word.substr(0, word.size() - 1) + "ies";
    return word + "s";
}

// A name the game shows for a kind, as the words a text writes it with, one or more than one.
struct ShownName {
    std::string name;
    std::vector<std::string> one;
    std::vector<std::string> many;
};

// The names the game shows for the kinds of the catalogue.
inline std::vector<ShownName> shownNames()
{
    std::set<std::string> names;
    for (const auto& entry : ElementEntityDefs::getInstance()->getDefinitions()) {
        if (!entry.second->getDisplayName().empty())
            names.insert(entry.second->getDisplayName());
    }
    std::vector<ShownName> shown;
    for (const std::string& name : names) {
        ShownName words{name, wordsOf(name), wordsOf(name)};
        if (words.one.empty())
            continue;
        words.many.back() = pluralOf(words.many.back());
        shown.push_back(words);
    }
    return shown;
}

// Where a text says a creature is, in words a player can check against the water line.
enum class Place { Anywhere, AtTheSurface, InTheAir };

struct PlaceWords {
    const char* words;
    Place place;
};

inline const PlaceWords kPlaces[] = {
    {"at the surface", Place::AtTheSurface},
    {"on the surface", Place::AtTheSurface},
    {"in the air", Place::InTheAir},
};

// A creature a text names: by which name, whether it says more than one (a name whose plural is the
// same reads as more than one), and where it says it is.
struct Mention {
    std::string name;
    bool many = false;
    Place place = Place::Anywhere;
};

inline bool startsWith(const std::vector<std::string>& words, std::size_t at, const std::vector<std::string>& wanted)
{
    return at + wanted.size() <= words.size() && std::equal(wanted.begin(), wanted.end(), words.begin() + at);
}

// The clauses of a text, each as its lower-case words: a sentence turns to another creature at a full
// stop, a colon, a semicolon, a "but", and an "and" after a comma.
inline std::vector<std::vector<std::string>> clausesOf(const std::string& text)
{
    std::vector<std::vector<std::string>> clauses(1);
    std::string word;
    bool afterComma = false;
    for (const char c : text + ".") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!word.empty()) {
            if (word == "but" || (word == "and" && afterComma))
                clauses.emplace_back();
            else
                clauses.back().push_back(word);
            word.clear();
            afterComma = false;
        }
        if (c == ',')
            afterComma = true;
        if (std::string(".:;!?").find(c) != std::string::npos)
            clauses.emplace_back();
    }
    return clauses;
}

// Every name a text holds, longest first where names overlap ("Great White Shark" before "Shark").
// A place said in a clause is where the creatures named in it are.
inline std::vector<Mention> mentionsIn(const std::string& text, const std::vector<ShownName>& names)
{
    std::vector<Mention> mentions;
    for (const std::vector<std::string>& words : clausesOf(text)) {
        Place place = Place::Anywhere;
        for (const PlaceWords& said : kPlaces) {
            for (std::size_t at = 0; at < words.size(); ++at) {
                if (startsWith(words, at, wordsOf(said.words)))
                    place = said.place;
            }
        }
        for (std::size_t at = 0; at < words.size();) {
            const ShownName* longest = nullptr;
            bool many = false;
            for (const ShownName& name : names) {
                for (const bool plural : {false, true}) {
                    const std::vector<std::string>& wanted = plural ? name.many : name.one;
                    if (startsWith(words, at, wanted) && (!longest || wanted.size() > longest->one.size())) {
                        longest = &name;
                        many = plural || name.one == name.many;
                    }
                }
            }
            if (!longest) {
                ++at;
                continue;
            }
            mentions.push_back({longest->name, many, place});
            at += longest->one.size();
        }
    }
    return mentions;
}

} // namespace contenttest
