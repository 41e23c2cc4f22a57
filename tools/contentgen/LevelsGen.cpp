#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/DrawnLook.h"
#include "tools/contentgen/EntityGeometry.h"
#include "tools/contentgen/FlyingKinds.h"
#include "tools/contentgen/LevelLayout.h"
#include "tools/contentgen/LevelPacing.h"
#include "tools/contentgen/LevelPlans.h"
#include "tools/contentgen/LevelScripts.h"
#include "tools/contentgen/LevelWriter.h"
#include "tools/contentgen/StonePictures.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/catalogue/CatalogueNotation.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/controllers/EntityController.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/SizeConditions.h"
#include "game/entities/Skeleton.h"
#include "game/play/LevelStatus.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/ImageMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace contentgen {

namespace {

// Kinds that fly or float, by the part of the entry's name before its first '_'.
const std::set<std::string> kAirKinds = {"seagull",   "pelican",    "puffin",    "helicopter", "attackhelicopter",
                                         "fighterjet", "jumbojet", "floatplane", "missile",   "bullet"};
const std::set<std::string> kSurfaceKinds = {
    "aircraftcarrier", "destroyer", "tallship",   "yacht",       "cruise",          "ferry",     "hovercraft",
    "jetski",          "sailboat",  "steamboat",  "kayak",       "canoe",           "rowboat",   "aluminumfishingboat",
    "windsurfer",      "raft",      "rubberducky", "log",        "woodenbarrel",    "lifering",  "lifevest",
    "beachball",       "buoy",      "oiltanker",  "oilplatform", "iceburg",         "swimmermale", "swimmerfemale",
    "snorkle",         "fisherman", "kid",        "biologist",   "polarbear",       "penguin",   "walrus",
    "palmtree",        "coconut",   "house",      "house2",      "house3",          "lighthouse", "lifeguardtower",
    "aquariumbuilding"};
const std::set<std::string> kBottomKinds = {
    "crab",     "lobster",  "clam",     "oyster",        "starfish",     "barnacle2",  "barnacle4",
    "anemone",  "seaweed",  "seaweed2", "treasurechest", "humanskull",   "doubloon",   "goldbar",
    "pearl",    "anchor",   "cutlass",  "helmet",        "tricorn",      "underwatercar", "sunkenpiratesship",
    "pillarcoral1", "pillarcoral2", "redcoral1", "redcoral2", "braincoral1", "braincoral2", "staghorncoral1",
    "staghorncoral2"};


struct ThemeCreatures {
    LevelTheme theme;
    const char* food;
    // The giants of the setting, where a level's own kinds give too few: kinds that plainly leave a
    // player alone (a giant predator that never threatens would only mislead a player). A sub-level
    // takes the first two that may be giants there; the third comes where creatures of one of the
    // first two bite somewhere in the chain.
    const char* threats;
    // What hunts a player where the level's own kinds would not: a creature of the setting whose bite
    // costs a smaller player some of its size, and which goes for nothing else.
    const char* hunter;
};

// Everyday creatures of each theme, as catalogue entries; names the catalogue lacks are skipped. They
// are placed as living sea life, so each is a kind that swims: the catalogue's mackerel only drifts
// limp, and would tumble belly up in open water.
const ThemeCreatures kThemeCreatures[] = {
    {LevelTheme::Reef, "clownfish_base,yellow_base,dory_base,shrimp_base", "turtle_base,manatee_base",
     "barracuda_anemone2"},
    {LevelTheme::Kelp, "fish_base,shrimp_base,seahorse_base", "manatee_base,turtle_base", "barracuda_anemone2"},
    {LevelTheme::Pier, "fish_base,seahorse_base,shrimp_base", "turtle_base,manatee_base", "greatwhiteshark_ferry1"},
    {LevelTheme::Ice, "fish_base,krill_base,penguin_base", "beluga_base,narwhal_base,bluewhale_base",
     "killerwhale_fighterjet1"},
    {LevelTheme::Treasure, "yellow_base,fish_base,shrimp_base", "turtle_base,spermwhale_base,bluewhale_base",
     "greatwhiteshark_ferry1"},
    {LevelTheme::Shipping, "fish_base,krill_base,squid_base", "bluewhale_base,spermwhale_base,turtle_base",
     "greatwhiteshark_ferry1"},
    {LevelTheme::Home, "fishfood_base,shrimp_base,fish_base", "turtle_base,manatee_base", "barracuda_anemone2"},
    {LevelTheme::River, "fish_base,shrimp_base,frog_base", "manatee_base,turtle_base", "salmon_salmon2a"},
    {LevelTheme::Deep, "krill_base,squid_base,shrimp_base", "spermwhale_base,bluewhale_base,narwhal_base",
     "jumbosquid_moby1"},
    {LevelTheme::Island, "clownfish_base,fish_base,yellow_base", "turtle_base,manatee_base", "greatwhiteshark_ferry1"},
    {LevelTheme::Sky, "fish_base,squid_base,shrimp_base", "bluewhale_base,beluga_base,narwhal_base",
     "killerwhale_fighterjet1"},
    {LevelTheme::Plankton, "krill_base,shrimp_base,fish_base", "bluewhale_base,narwhal_base,beluga_base",
     "krill_plankton1"},
    {LevelTheme::Maze, "fish_base,yellow_base,shrimp_base", "turtle_base,manatee_base", "barracuda_anemone2"},
};

struct FamilyNamesakes {
    const char* family;
    const char* kinds;
};

// The creatures a family's title names, where the catalogue has none named for the family: every
// sub-level of it places them as meals, where the player meets them.
const FamilyNamesakes kNamesakes[] = {
    {"crab1", "crab_normal"},
    {"barnacle2", "barnacle2_base,barnacle4_base"},
    {"coral1", "braincoral1_base,braincoral2_base,pillarcoral1_base,pillarcoral2_base,redcoral1_base,redcoral2_base,"
               "staghorncoral1_base,staghorncoral2_base"},
    {"anemone1", "anemone_base"},
    {"anemone2", "anemone_base"},
    {"clampdown1", "clam_normal"},
    {"clampdown2", "clam_normal"},
    {"clampdown3", "clam_normal"},
    // Barrels are food elsewhere: Barrel Roll's are the barrels themselves, not scenery drawn as them.
    {"barrel1", "woodenbarrel_barrel1small,woodenbarrel_barrel1large"},
};

struct TitleKindRow {
    const char* family;
    const char* kind;
    int count;
    // Sizes against the player's creature as it starts.
    double smallest;
    double largest;
    // Every one of the kind in the level is one of these.
    bool only;
};

// What each title names, in the view of the start of the level's first sub-level: the giants larger
// than the player that it grows up to but never past, the belugas as large as belugas (those that
// bite a smaller player further out), the orcas of Orca Encounter and the lake monster a little
// larger than the player and leaving it alone, and the rest of a size to eat.
const TitleKindRow kTitleKinds[] = {
    {"ducky1", "rubberducky_ducky1", 4, 0.3, 0.6, false},
    {"lobster1", "lobster_lobster1", 3, 0.3, 0.6, false},
    {"paddlers1", "swimmerfemale_base", 2, 0.3, 0.6, false},
    {"paddlers1", "swimmermale_base", 2, 0.3, 0.6, false},
    {"barnacle2", "barnacle2_base", 2, 0.3, 0.6, false},
    {"barnacle2", "barnacle4_base", 2, 0.3, 0.6, false},
    {"crab1", "crab_normal", 3, 0.3, 0.6, false},
    {"scuba1", "scuba_scuba1", 3, 0.4, 0.8, false},
    {"frog1", "frog_base", 3, 0.3, 0.6, false},
    {"moby1", "bluewhale_base", 2, 2.0, 3.0, false},
    {"coral1", "braincoral1_base", 1, 0.3, 0.7, false},
    {"coral1", "redcoral1_base", 1, 0.3, 0.7, false},
    {"coral1", "staghorncoral1_base", 1, 0.3, 0.7, false},
    {"anemone1", "anemone_base", 3, 0.3, 0.6, false},
    {"lifeguard1", "biologist_lifeguard1", 3, 0.3, 0.6, false},
    {"flying1", "floatplane_flying1", 4, 0.3, 0.6, false},
    {"jellyfish1", "jellyfish_jellyfish1", 3, 0.3, 0.6, false},
    {"mermaid1", "mermaid_mermaid1", 2, 0.4, 0.8, false},
    {"clampdown1", "clam_normal", 3, 0.3, 0.6, false},
    {"octopus1", "octopus_octopus1", 2, 0.4, 0.7, false},
    {"squid1", "squid_base", 3, 0.3, 0.6, false},
    {"anemone2", "anemone_base", 3, 0.3, 0.6, false},
    {"clampdown2", "clam_normal", 3, 0.3, 0.6, false},
    {"crocodile1", "crocodile_base", 2, 0.4, 0.7, false},
    {"clampdown3", "clam_normal", 3, 0.3, 0.6, false},
    {"ferry1", "ferry_ferry1", 2, 0.3, 0.6, false},
    {"iceburg1", "iceburg_iceburg1", 2, 0.4, 0.8, false},
    {"iceburg3", "iceburg_iceburg3", 2, 0.4, 0.8, false},
    {"iceburg2", "iceburg_iceburg2", 2, 0.4, 0.8, false},
    {"flying2", "floatplane_flying2", 4, 0.3, 0.6, false},
    {"orca1", "killerwhale_moby1", 2, 1.2, 1.6, false},
    {"lochness1", "lochness_base", 1, 1.6, 2.2, false},
    {"flying3", "beluga_iceburg3", 2, 1.2, 1.8, false},
    {"flying3", "beluga_flying3", 2, 1.2, 1.8, true},
    {"manatee1", "manatee_manatee1", 4, 2.2, 3.0, true},
    {"manatee2", "manatee_manatee1", 4, 2.2, 3.0, true},
};

struct TitleNames {
    const char* family;
    const char* kinds;
};

// What the titles of a family's levels name besides what the tables above place for them, by the
// part of an entry's name before its first '_'.
const TitleNames kTitleNames[] = {
    {"plankton1", "plankton1,plankton2,plankton3,phytoplankton1,phytoplankton2,krill"},
};

const char* namesakesOf(const SubLevelFamily& family)
{
    for (const FamilyNamesakes& entry : kNamesakes) {
        if (family.base == std::string(entry.family))
            return entry.kinds;
    }
    return "";
}

// The kinds the titles of the family's levels name: what the tables above place for them by name.
std::vector<std::string> namedKindsOf(const SubLevelFamily& family)
{
    std::vector<std::string> names;
    auto add = [&](const std::string& kinds) {
        for (const std::string& kind : CatalogueNotation::splitTopLevel(kinds, ","))
            names.push_back(kind.substr(0, kind.find('_')));
    };
    add(namesakesOf(family));
    for (const TitleKindRow& row : kTitleKinds) {
        if (family.base == std::string(row.family))
            add(row.kind);
    }
    for (const TitleNames& row : kTitleNames) {
        if (family.base == std::string(row.family))
            add(row.kinds);
    }
    return names;
}

// The families whose tips send a player leaping out of the water after what flies: there the meals
// that fly keep over the water, plainly above the surface as a player swimming there sees it and
// where a leap reaches them, instead of resting on the surface.
const std::set<std::string> kLeapingFamilies = {"jump1"};

// The share of its gold time a level where a hurt ends it is paced for, against one where it does not.
constexpr double kDeadlyLevelCare = 0.75;

// How many levels at the head of the list a new player plays before meeting what fires at it.
constexpr int kFirstLevels = 10;

struct StandIn {
    const char* kind;
    const char* standIn;
};

// What goes for a player in a way a new player cannot yet escape, and the same creature that leaves
// it alone, which takes its place in the first levels: the toys that fire at a player, and the
// killer whale that hunts it as fast as it swims.
const StandIn kStandIns[] = {
    {"destroyer_sink1", "destroyer_sink2"},
    {"nuclearsubmarine_sink1", "nuclearsubmarine_sink2"},
    // The killer whale that leaves a player alone would be a giant hunter that never threatens.
    {"killerwhale_sink1b", ""},
};

struct Lesson {
    const char* level;
    const char* sort;
};

// The hunter the tip of each of the first levels warns of, and of the later levels whose tips warn of
// one, by the part of its entry's name before the first '_'. A player meets it on the way out before
// it can win there; where a first level's tip names none, the first hunter of the level serves.
const Lesson kLessons[] = {
    {"ducky1", "fish"},    {"lobster1", "lobster"}, {"jump1", "sealion"}, {"sink1part2", "sealion"},
    {"paddlers1", "barracuda"}, {"crab1", "barracuda"}, {"grass1", "fish"},
    {"torpedo1", "jumbosquid"}, {"plankton1part1", "plankton2"},
};

// The hunter the tip of a later level that collects things warns of, by sort: it lies on the way past
// what the level collects, where a player meets it.
const Lesson kWarnedHunters[] = {{"junk1", "greatwhiteshark"}};

const char* lessonSortOf(const std::string& level)
{
    for (const Lesson& lesson : kLessons) {
        if (level == lesson.level)
            return lesson.sort;
    }
    return "";
}

// The figures drawn in the water, by skeleton: a lifeguard treading it, a fisherman in his boat. Their
// waterline is on their origin.
const std::set<std::string> kTreadingFigures = {"lifeguard", "fishermanboat"};

// Kinds that lie in wait and hurt what touches them.
const std::set<std::string> kHazardKinds = {"mine"};

// Kinds that the catalogue steers but that stay where the level puts them, and kinds that drift
// with the water for want of a way to steer.
const std::set<std::string> kStationaryKinds = {"iceburg", "oilplatform"};
const std::set<std::string> kDriftingKinds = {"jellyfish"};

// The narrowest a kind that floats upright on a keel hung far below its middle is laid, in level
// units. The oil platform's lifts ride a band of surface a few units deep whatever its size: from
// about 22 to 32 units wide they hold it on its back once a bump turns it over, and under about 75
// it rides the slopes of the crests the waves raise round a player's view (up to some 60 units tall
// over 120 across) far from upright, for seconds after it has righted itself. The ducks, whose lifts
// lie further below their middle, come at sizes at which they float upright.
const std::map<std::string, double> kLeastWidthsAfloat = {{"oilplatform", 80.0}};

// Shots are fired by the creatures that carry them, never placed on their own.
const std::set<std::string> kProjectileKinds = {"missile", "bullet", "torpedo"};

// A count goal asks for about one special per few seconds of the gold time.
constexpr int kFewestSpecials = 6;
constexpr int kMostSpecials = 10;
constexpr double kGoldSecondsPerSpecial = 4.0;
constexpr int kSpecialCountUntimed = 8;
// The difficulty whose medal times the multi-level files carry.
constexpr int kMedalDifficulty = 2;
constexpr double kChainScaleStep = 1.5;
// How large the player creature starts, as its width in level units.
constexpr double kStartWidth = 110.0;
// How long the player creature is in real life as the first sub-level of its family starts, in
// metres, by kind (0 dolphin, 1 shark, 2 goldfish). Young creatures: a later stretch of a chain
// starts as large as the stretch before it ended, and must still be a size the creature reaches.
constexpr double kStartMetres[] = {1.6, 1.5, 0.03};

struct FamilyStart {
    const char* family;
    double metres;
};

// A goldfish fry among the plankton: the last stretch of that chain starts 25 times longer.
const FamilyStart kFamilyStarts[] = {{"plankton1", 0.01}};

std::string kindBase(const std::string& name)
{
    return name.substr(0, name.find('_'));
}

Habitat habitatOf(const std::string& name)
{
    const std::string base = kindBase(name);
    if (kAirKinds.count(base))
        return Habitat::Air;
    if (kSurfaceKinds.count(base))
        return Habitat::Surface;
    if (kBottomKinds.count(base))
        return Habitat::Bottom;
    return Habitat::Water;
}

// True when the kind eats, or may bite to death, a player or any creature: a hunter however small
// it is placed, which would clear the level of what the player needs.
bool huntsSmaller(const InteractionRuleLists* rules)
{
    if (!rules)
        return false;
    const int player = InteractionRule::getPlayerTypeId();
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if ((rule->any || rule->typeId == player) && (rule->code == InteractionRule::kEat || rule->deadlyFlag))
                return true;
        }
    }
    return false;
}

// Whether the named kind is a creature: something that lives and moves, not a plant or a thing.
bool isACreature(const std::string& name)
{
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    return prototype && !prototype->isInanimate() && !prototype->getPlantSway();
}

bool isHarmfulCode(int code)
{
    return code == InteractionRule::kEat || code == InteractionRule::kDamage || code == InteractionRule::kDamageAndDie;
}

// True when the rules eat or bite another creature, or a player, at some size.
bool eatsCreatures(const InteractionRuleLists* rules)
{
    if (!rules)
        return false;
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if (isHarmfulCode(rule->code) &&
                (rule->any || rule->typeId == InteractionRule::getPlayerTypeId() || isACreature(rule->targetName)))
                return true;
        }
    }
    return false;
}

// True when the first rule that meets a player half its size, in either list, bites or eats it.
bool bitesSmallerPlayer(const InteractionRuleLists* rules)
{
    if (!rules)
        return false;
    const int player = InteractionRule::getPlayerTypeId();
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if ((rule->any || rule->typeId == player) && compareSizeValues(rule->sizeCondition, 2.0, 1.0)) {
                if (isHarmfulCode(rule->code))
                    return true;
                break;
            }
        }
    }
    return false;
}

// True when touching it, its attack, or the shots it fires can cost a player some of its size, or
// when it goes for a player at all: at any size, for a player grows and shrinks. Shots are followed
// a few firings deep.
bool hurtsPlayer(const ElementEntity& prototype, int shotsDeep = 3)
{
    const int player = InteractionRule::getPlayerTypeId();
    if (const InteractionRuleLists* rules = prototype.getInteractionRules()) {
        for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
            for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
                const bool harmful = rule->code == InteractionRule::kEat || rule->code == InteractionRule::kDamage ||
                                     rule->code == InteractionRule::kDamageAndDie;
                if ((rule->any || rule->typeId == player) && harmful)
                    return true;
            }
        }
    }
    for (int i = 0; i < prototype.getControllerCount(); ++i) {
        const EntityController& controller = *prototype.getController(i);
        if (controller.getTypeId() != EntityController::kAttack)
            continue;
        for (const std::shared_ptr<AffectEntity>& affect : controller.getAffectList()) {
            if (affect->affect && (affect->all || affect->name == "player"))
                return true;
        }
        // Shots fired at something else still hit a player in their way.
        const auto* attack = dynamic_cast<const ControllerAttack*>(&controller);
        const ElementEntity* shot =
            attack && !attack->getProjectileName().empty()
                ? ElementEntityDefs::getInstance()->getDefinitionPointer(attack->getProjectileName())
                : nullptr;
        if (shot && shotsDeep > 0 && hurtsPlayer(*shot, shotsDeep - 1))
            return true;
    }
    return false;
}

// True when it fires shots that can hurt a player.
bool firesAtPlayers(const ElementEntity& prototype)
{
    for (int i = 0; i < prototype.getControllerCount(); ++i) {
        const auto* attack = dynamic_cast<const ControllerAttack*>(prototype.getController(i).get());
        const ElementEntity* shot =
            attack && !attack->getProjectileName().empty()
                ? ElementEntityDefs::getInstance()->getDefinitionPointer(attack->getProjectileName())
                : nullptr;
        if (shot && hurtsPlayer(*shot))
            return true;
    }
    return false;
}

// True when it can hurt a player larger than itself: a bite or a sting that needs no smaller
// player, or shots, which hit whatever they meet.
bool hurtsLargerPlayer(const ElementEntity& prototype)
{
    const int player = InteractionRule::getPlayerTypeId();
    if (const InteractionRuleLists* rules = prototype.getInteractionRules()) {
        for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
            for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
                const bool harmful = rule->code == InteractionRule::kEat || rule->code == InteractionRule::kDamage ||
                                     rule->code == InteractionRule::kDamageAndDie;
                const bool anySize = rule->sizeCondition == SizeCondition::kAll ||
                                     rule->sizeCondition == SizeCondition::kLarger ||
                                     rule->sizeCondition == SizeCondition::kLargerEqual;
                if ((rule->any || rule->typeId == player) && harmful && anySize)
                    return true;
            }
        }
    }
    return firesAtPlayers(prototype);
}

// The most that value reads of the kind's controllers of that type which react to a player (or,
// for prey, to anything else); 0 when none does.
template <class Value>
double mostOfControllers(const ElementEntity& prototype, int controllerType, bool towardPlayer, Value value)
{
    double most = 0.0;
    for (int i = 0; i < prototype.getControllerCount(); ++i) {
        const EntityController& controller = *prototype.getController(i);
        if (controller.getTypeId() != controllerType)
            continue;
        for (const std::shared_ptr<AffectEntity>& affect : controller.getAffectList()) {
            if (affect->affect && (affect->all || (affect->name == "player") == towardPlayer))
                most = std::max(most, value(controller));
        }
    }
    return most;
}

// How far, edge to edge, a controller of that type of the kind reacts to a player.
double playerReachOf(const ElementEntity& prototype, int controllerType)
{
    return mostOfControllers(prototype, controllerType, true, [](const EntityController& controller) {
        return std::max(controller.getAffectDist(), controller.getFirstAffectDist());
    });
}

// How near a player comes, edge to edge, before the kind flees it; 0 when it never does.
double shyReachOf(const ElementEntity& prototype) { return playerReachOf(prototype, EntityController::kEvade); }

// How far away an attack of the kind notices a player, edge to edge; 0 when none goes for one.
double playerChaseReachOf(const ElementEntity& prototype)
{
    return playerReachOf(prototype, EntityController::kAttack);
}

// How fast the kind's fastest attack on a player goes, in its own widths a second; 0 when none does.
double playerChaseSpeedOf(const ElementEntity& prototype)
{
    return mostOfControllers(prototype, EntityController::kAttack, true,
                             [](const EntityController& controller) { return controller.getMaxSpeed(); });
}

Motion motionOf(const ElementEntity& prototype, const std::string& base)
{
    if (prototype.isInanimate() || kStationaryKinds.count(base))
        return Motion::None;
    if (prototype.getSteerFlag())
        return Motion::Propelled;
    return kDriftingKinds.count(base) ? Motion::Drifts : Motion::None;
}

// The types the kind's attacks go for besides the player, and whether one goes for any creature.
void preyOf(const ElementEntity& prototype, std::vector<int>& typeIds, bool& any)
{
    typeIds.clear();
    any = false;
    for (int i = 0; i < prototype.getControllerCount(); ++i) {
        const EntityController& controller = *prototype.getController(i);
        if (controller.getTypeId() != EntityController::kAttack)
            continue;
        for (const std::shared_ptr<AffectEntity>& affect : controller.getAffectList()) {
            if (!affect->affect || affect->name == "player")
                continue;
            if (affect->all)
                any = true;
            else
                typeIds.push_back(EntityAICategories::getInstance()->find(affect->name));
        }
    }
}

// The reach of an attack that goes for creatures other than the player.
double preyReachOf(const ElementEntity& prototype)
{
    return mostOfControllers(prototype, EntityController::kAttack, false,
                             [](const EntityController& controller) { return controller.getAffectDist(); });
}

// The picture cells the game draws the kind from: its own cell, a swaying plant's, and every bone's
// of its skeleton.
std::vector<std::string> picturesOf(const ElementEntity& prototype)
{
    std::map<ImageMapCellRef*, int> uses;
    ElementEntity copy(prototype);
    copy.countImageMapUse(uses);
    if (const Skeleton* skeleton = prototype.getSkeleton())
        skeleton->countImageMapUses(uses);
    std::vector<std::string> cells;
    for (const auto& use : uses) {
        const std::string name = ImageMaps::getInstance()->getCellName(use.first);
        if (!name.empty())
            cells.push_back(name);
    }
    return cells;
}

bool bySize(const CreatureKind& a, const CreatureKind& b)
{
    if (a.naturalArea != b.naturalArea)
        return a.naturalArea < b.naturalArea;
    return a.name < b.name;
}

// The player creatures by kind: 0 dolphin, 1 shark, 2 goldfish.
const char* const kPlayerKinds[] = {"dolphin", "shark", "goldfish"};

// The catalogue as the layouts see it; the session measures what the catalogue does not know yet.
class Catalogue {
public:
    explicit Catalogue(EntityGeometryMeasurer& session) : m_session(session)
    {
        // A copy is drawn as the kind it copies, but for one drawn with a skeleton of its own: one
        // measurement of the lengths for every type and skeleton.
        std::map<std::pair<int, std::string>, DrawnLengths> lengthsByLook;
        auto lengthsPerRootArea = [&](const std::string& name, const ElementEntity& prototype) {
            const std::pair<int, std::string> look(
                prototype.getTypeId(), prototype.getSkeleton() ? prototype.getSkeleton()->getName() : std::string());
            const auto known = lengthsByLook.find(look);
            if (known != lengthsByLook.end())
                return known->second;
            DrawnLengths lengths;
            if (!session.measureDrawnLengths(name, lengths))
                lengths = DrawnLengths();
            lengthsByLook[look] = lengths;
            return lengths;
        };
        for (std::size_t index = 0; index < std::size(kPlayerKinds); ++index) {
            DrawnLengths lengths;
            if (session.measureDrawnLengths(kPlayerKinds[index], lengths))
                m_playerLengths[index] = lengths;
        }
        for (const auto& entry : ElementEntityDefs::getInstance()->getDefinitions()) {
            const ElementEntity& prototype = *entry.second;
            if (prototype.isPlayer() || kProjectileKinds.count(kindBase(entry.first)))
                continue;
            CreatureKind kind;
            kind.name = entry.first;
            kind.naturalArea = prototype.areaFromWidth(prototype.getNaturalWidth());
            kind.edible = prototype.getEatenDefIndex() != -1;
            kind.predator = huntsSmaller(prototype.getInteractionRules());
            kind.hurtsPlayer = hurtsPlayer(prototype);
            kind.hurtsLargerPlayer = kind.hurtsPlayer && hurtsLargerPlayer(prototype);
            kind.playerChaseReach = kind.hurtsPlayer ? playerChaseReachOf(prototype) : 0.0;
            kind.playerChaseSpeed = kind.hurtsPlayer ? playerChaseSpeedOf(prototype) : 0.0;
            kind.shyReach = shyReachOf(prototype);
            kind.shoots = firesAtPlayers(prototype);
            kind.hazard = kHazardKinds.count(kindBase(entry.first)) != 0;
            kind.walks = prototype.walksUnderWater();
            kind.habitat = kind.walks ? Habitat::Bottom : habitatOf(entry.first);
            kind.motion = motionOf(prototype, kindBase(entry.first));
            kind.preyReach = preyReachOf(prototype);
            kind.typeId = prototype.getTypeId();
            preyOf(prototype, kind.preyTypeIds, kind.preysOnAny);
            kind.eatsCreatures = eatsCreatures(prototype.getInteractionRules());
            kind.hurtsSmallerPlayer = bitesSmallerPlayer(prototype.getInteractionRules()) || kind.shoots;
            const DrawnLengths lengths = lengthsPerRootArea(entry.first, prototype);
            kind.shortestLengthPerRootArea = lengths.shortest;
            kind.longestLengthPerRootArea = lengths.longest;
            kind.foodValue = prototype.getExtraValue();
            kind.pictures = picturesOf(prototype);
            kind.treadsWater = prototype.getSkeleton() && kTreadingFigures.count(prototype.getSkeleton()->getName());
            kind.restsAfloat = contentgen::restsAfloat(entry.first);
            const double width = prototype.widthFromArea(1.0);
            if (width > 0.0)
                kind.widthPerRootArea = width;
            // At the proportions the geometry file gives it, as the game sizes it.
            const auto leastAfloat = kLeastWidthsAfloat.find(kindBase(entry.first));
            EntityGeometry afloat;
            if (leastAfloat != kLeastWidthsAfloat.end() && session.measure(entry.first, afloat))
                kind.leastArea = leastAfloat->second * leastAfloat->second * afloat.coverage * afloat.aspectRatio;
            // Without a measured outline the diameter reads 1, far too small to trust.
            if (prototype.getNaturalWidth() > 0 && width > 0.0 && prototype.getNaturalDiameter() > 1.0)
                kind.reachPerRootArea = 0.5 * prototype.getNaturalDiameter() * width / prototype.getNaturalWidth();
            // What walks the floor, or sits on it, stands on its feet, the lowest point of its
            // picture, as the geometry file will give it.
            EntityGeometry geometry;
            if (kind.habitat == Habitat::Bottom && kind.motion != Motion::Drifts && width > 0.0 &&
                session.measure(entry.first, geometry) && geometry.retBottom > 0.0) {
                kind.feetPerRootArea = geometry.retBottom * width;
                const double proportions = geometry.coverage * geometry.aspectRatio;
                kind.drawnFeetPerRootArea =
                    proportions > 0.0 ? geometry.retBottom / std::sqrt(proportions) : kind.feetPerRootArea;
            }
            m_kinds[entry.first] = kind;
        }
    }

    // How long the player creature of that kind (0 dolphin, 1 shark, 2 goldfish) is drawn per square
    // root of its area, at rest and over its poses; 0 when unknown.
    DrawnLengths playerLengths(int playerKind) const
    {
        return playerKind >= 0 && playerKind <= 2 ? m_playerLengths[playerKind] : DrawnLengths();
    }

    const CreatureKind* find(const std::string& name) const
    {
        auto found = m_kinds.find(name);
        return found == m_kinds.end() ? nullptr : &found->second;
    }

    // The entries named for a family: those ending in "_" + base go to every sub-level (general),
    // those ending in "_" + base + letter to that sub-level.
    void familyKinds(const SubLevelFamily& family, std::vector<CreatureKind>& general,
                     std::vector<std::vector<CreatureKind>>& perSubLevel) const
    {
        perSubLevel.assign(static_cast<std::size_t>(family.count), {});
        const std::string base = family.base;
        for (const auto& entry : m_kinds) {
            const std::string& name = entry.first;
            const std::size_t underscore = name.rfind('_');
            if (underscore == std::string::npos)
                continue;
            const std::string suffix = name.substr(underscore + 1);
            if (suffix == base) {
                general.push_back(entry.second);
            } else if (suffix.size() == base.size() + 1 && suffix.compare(0, base.size(), base) == 0 &&
                       suffix.back() >= 'a' && suffix.back() <= 'z') {
                const int letter = suffix.back() - 'a';
                if (letter < family.count)
                    perSubLevel[static_cast<std::size_t>(letter)].push_back(entry.second);
                else
                    general.push_back(entry.second);
            }
        }
        std::sort(general.begin(), general.end(), bySize);
    }

    std::vector<CreatureKind> listed(const std::string& names, bool edibleOnly) const
    {
        std::vector<CreatureKind> kinds;
        for (const std::string& name : CatalogueNotation::splitTopLevel(names, ",")) {
            const CreatureKind* kind = find(name);
            if (kind && (!edibleOnly || kind->edible))
                kinds.push_back(*kind);
        }
        return kinds;
    }

    // The edible entries whose names start with one of the prefixes, preferring the given kinds.
    std::vector<CreatureKind> specials(const std::string& prefixes, const std::vector<CreatureKind>& preferred) const
    {
        std::vector<CreatureKind> found;
        for (const std::string& prefix : CatalogueNotation::splitTopLevel(prefixes, ",")) {
            const CreatureKind* choice = nullptr;
            for (const CreatureKind& kind : preferred) {
                if (kind.edible && kindBase(kind.name) == prefix) {
                    choice = find(kind.name);
                    break;
                }
            }
            if (!choice) {
                const CreatureKind* base = find(prefix + "_base");
                if (base && base->edible)
                    choice = base;
            }
            if (!choice) {
                for (const auto& entry : m_kinds) {
                    if (entry.second.edible && kindBase(entry.first) == prefix) {
                        choice = &entry.second;
                        break;
                    }
                }
            }
            if (choice)
                found.push_back(*choice);
        }
        return found;
    }

    // How the kind reads at a glance, drawn at rest; a look drawn nowhere where it cannot be drawn.
    const DrawnLook& lookOf(const std::string& name) const
    {
        const auto known = m_looks.find(name);
        if (known != m_looks.end())
            return known->second;
        DrawnLook look;
        int width = 0;
        int height = 0;
        std::vector<unsigned> pixels;
        if (m_session.drawKind(name, width, height, pixels))
            look = drawnLookOf(pixels.data(), width, height);
        return m_looks[name] = look;
    }

    // Whether a player takes one kind for the other: drawn from the same pictures, or alike to look at.
    bool looksAlike(const CreatureKind& a, const CreatureKind& b) const
    {
        std::vector<std::string> first = a.pictures;
        std::vector<std::string> second = b.pictures;
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        return (!first.empty() && first == second) || contentgen::looksAlike(lookOf(a.name), lookOf(b.name));
    }

private:
    EntityGeometryMeasurer& m_session;
    std::map<std::string, CreatureKind> m_kinds;
    mutable std::map<std::string, DrawnLook> m_looks;
    DrawnLengths m_playerLengths[3];
};

const ThemeCreatures& themeCreatures(LevelTheme theme)
{
    for (const ThemeCreatures& creatures : kThemeCreatures) {
        if (creatures.theme == theme)
            return creatures;
    }
    return kThemeCreatures[0];
}

std::uint32_t seedFor(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

double startAreaFor(int playerKind)
{
    const char* name = kPlayerKinds[playerKind >= 0 && playerKind <= 2 ? playerKind : 1];
    const ElementEntity* player = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    const double area = player ? player->areaFromWidth(kStartWidth) : 0.0;
    return area > 1.0 ? std::floor(area) : 3000.0;
}

// The general kinds of a family spread over its sub-levels by size, with one kind of overlap, so
// that later sub-levels meet larger creatures.
std::vector<CreatureKind> generalShare(const std::vector<CreatureKind>& general, int index, int count)
{
    if (count <= 1 || general.empty())
        return general;
    const int size = static_cast<int>(general.size());
    const int low = std::max(0, index * size / count - 1);
    const int high = std::min(size, std::max(low + 2, ((index + 1) * size + count - 1) / count + 1));
    return std::vector<CreatureKind>(general.begin() + low, general.begin() + high);
}

const LevelDefinition* definitionFor(const std::string& name)
{
    LevelDefinitions* definitions = LevelDefinitions::getInstance();
    const LevelDefinition* found = definitions->findLevel(name, 1, false);
    return found ? found : definitions->findLevel(name, 1, true);
}

// The gold time of the level that plays the whole family, shared evenly by its sub-levels.
double goldSecondsPerSubLevel(const SubLevelFamily& family)
{
    for (const MultiLevelPlan& plan : multiLevelPlans()) {
        if (std::string(plan.family) != family.base || plan.firstSub != 0 || plan.subCount != family.count)
            continue;
        const LevelDefinition* definition = definitionFor(plan.name);
        if (!definition || family.count <= 0)
            return 0.0;
        return definition->getGoldTime(kMedalDifficulty) / static_cast<double>(family.count);
    }
    return 0.0;
}

int specialCountFor(double goldSeconds)
{
    if (goldSeconds <= 0.0)
        return kSpecialCountUntimed;
    const int count = static_cast<int>(std::lround(goldSeconds / kGoldSecondsPerSpecial));
    return std::max(kFewestSpecials, std::min(kMostSpecials, count));
}

// The trigger area of a plan's sub-levels as a multiple of the start area. A chain grows its scale
// by half from one sub-level to the next, so a creature that has grown to 2.25 times its start
// area enters the next one at its start size. A single sub-level asks for as much growth as its
// gold time allows.
double triggerGrowth(const MultiLevelPlan& plan, const SubLevelFamily& family)
{
    if (plan.victoryType == 1)
        return 100.0;
    if (family.count > 1)
        return kChainScaleStep * kChainScaleStep;
    const LevelDefinition* definition = definitionFor(plan.name);
    const int gold = definition ? definition->getGoldTime(kMedalDifficulty) : 60;
    return std::max(1.6, std::min(2.8, 1.0 + gold / 25.0));
}

struct SubLevelResult {
    double startArea = 0.0;
    int specials = 0;
};

// The level a new player meets first: the first of the one-player list. Null when no plan makes it.
const MultiLevelPlan* firstLevelPlan()
{
    const LevelDefinitionList& list = LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer);
    if (list.empty())
        return nullptr;
    for (const MultiLevelPlan& plan : multiLevelPlans()) {
        if (list.front()->name == plan.name)
            return &plan;
    }
    return nullptr;
}

// Whether the level is one of the first of the one-player list, which a new player plays first.
bool isAFirstLevel(const MultiLevelPlan& plan)
{
    const LevelDefinitionList& list = LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer);
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kFirstLevels); ++i) {
        if (list[i]->name == plan.name)
            return true;
    }
    return false;
}

// A chain draws what it carries on, the player too, smaller about the point on the surface line
// above (or level with) the player's start, so that every stretch of it is entered from its left
// like the first, and what lay out of a player's reach before lies out of it still.
Vector2 chainAnchor(const SubLevelFamily& family)
{
    return Vector2(LevelLayout::playerStart(family, StartDepth::Middle).x, 0.0);
}

Vector2 carriedOn(const SubLevelFamily& family, const Vector2& at)
{
    const Vector2 anchor = chainAnchor(family);
    return anchor + (at - anchor) * (1.0 / kChainScaleStep);
}

// Whether the level plays that sub-level of the family.
bool playsSubLevel(const MultiLevelPlan& plan, const SubLevelFamily& family, int index)
{
    return family.base == std::string(plan.family) && index >= plan.firstSub && index < plan.firstSub + plan.subCount;
}

// Where the levels that play the sub-level bring a player into it as they start: the start where a
// level starts there, else where the start of a level that starts earlier in the chain is carried.
std::vector<Vector2> entrancesOf(const SubLevelFamily& family, int index, StartDepth depth,
                                 bool firstLevelsOnly = false)
{
    std::vector<Vector2> entrances;
    for (const MultiLevelPlan& plan : multiLevelPlans()) {
        if (!playsSubLevel(plan, family, index) || (firstLevelsOnly && !isAFirstLevel(plan)))
            continue;
        Vector2 at = LevelLayout::playerStart(family, depth);
        for (int passed = plan.firstSub; passed < index; ++passed)
            at = carriedOn(family, at);
        if (std::none_of(entrances.begin(), entrances.end(),
                         [&](const Vector2& known) { return (known - at).length() < 1.0; }))
            entrances.push_back(at);
    }
    if (entrances.empty() && !firstLevelsOnly)
        entrances.push_back(LevelLayout::playerStart(family, depth));
    return entrances;
}

// Whether a level plays the sub-level after this one of the chain straight after it.
bool carriesOnFrom(const SubLevelFamily& family, int index)
{
    return std::any_of(multiLevelPlans().begin(), multiLevelPlans().end(), [&](const MultiLevelPlan& plan) {
        return playsSubLevel(plan, family, index) && playsSubLevel(plan, family, index + 1);
    });
}

// Whether a level of the list starts at the sub-level.
bool startsALevel(const SubLevelFamily& family, int index)
{
    return std::any_of(multiLevelPlans().begin(), multiLevelPlans().end(), [&](const MultiLevelPlan& plan) {
        return family.base == std::string(plan.family) && plan.firstSub == index;
    });
}

// Whether one of the first levels of the one-player list plays the sub-level: there a new player,
// whichever way it swims, meets nothing that fires at it from afar.
bool playedByTheFirstLevels(const SubLevelFamily& family, int index)
{
    return std::any_of(multiLevelPlans().begin(), multiLevelPlans().end(), [&](const MultiLevelPlan& plan) {
        return isAFirstLevel(plan) && playsSubLevel(plan, family, index);
    });
}

// How far toward the most of the shares below a sub-level's pace lies, on a ratio scale.
constexpr double kMostShareWeight = 0.25;

// The gold time a first level gives each of its sub-levels; 0 where no first level plays it.
double firstLevelsShare(const SubLevelFamily& family, int index)
{
    double least = 0.0;
    for (const MultiLevelPlan& plan : multiLevelPlans()) {
        const LevelDefinition* definition = definitionFor(plan.name);
        if (!definition || plan.subCount <= 0 || !isAFirstLevel(plan) || !playsSubLevel(plan, family, index))
            continue;
        const double share = definition->getGoldTime(kPacedDifficulty) / static_cast<double>(plan.subCount);
        if (least <= 0.0 || share < least)
            least = share;
    }
    return least;
}

// The share of a level's gold time that falls to each of its sub-levels that no first level plays. A
// chain played whole that starts with the first levels' sub-levels passes them about as soon as those
// levels are won (`kSoonestShareOfGold` of their time): they keep the quick pace they teach at, and the
// paced sub-levels after them have the rest of the level's time.
double pacedShareOf(const MultiLevelPlan& plan, const SubLevelFamily& family, double gold)
{
    const double even = gold / static_cast<double>(plan.subCount);
    double firstLevelsTake = 0.0;
    int paced = 0;
    for (int index = plan.firstSub; index < plan.firstSub + plan.subCount; ++index) {
        const double first = firstLevelsShare(family, index);
        firstLevelsTake += kSoonestShareOfGold * first;
        paced += first > 0.0 ? 0 : 1;
    }
    const double left = gold - firstLevelsTake / kPacedShareOfGold;
    return paced > 0 && left > 0.0 ? std::max(even, left / paced) : even;
}

// The gold time that falls to a sub-level that no first level plays: each level that plays it shares
// its own evenly among its sub-levels, and the sub-level takes a share between the least and the most
// of those: a chain played whole has more time a sub-level than a part of it played alone, and paced
// for the least alone, the whole chain ended sooner than its pace. It lies nearer the least, as a
// sub-level paced slower than the steady player's model takes it far longer than in proportion (it
// grows slower and stays longer among what hunts it), and one paced quicker ends only a little sooner.
// 0 where a first level plays it, which keeps the pace it has.
double pacedGoldSeconds(const SubLevelFamily& family, int index)
{
    if (playedByTheFirstLevels(family, index))
        return 0.0;
    double least = 0.0;
    double most = 0.0;
    for (const MultiLevelPlan& plan : multiLevelPlans()) {
        const LevelDefinition* definition = definitionFor(plan.name);
        if (!definition || plan.subCount <= 0 || !playsSubLevel(plan, family, index))
            continue;
        // Where a hurt ends the level, a player keeps further from what hunts it, and takes longer.
        const double care = definition->deadly ? kDeadlyLevelCare : 1.0;
        const double share = care * pacedShareOf(plan, family, definition->getGoldTime(kPacedDifficulty));
        if (least <= 0.0 || share < least)
            least = share;
        most = std::max(most, share);
    }
    return std::pow(least, 1.0 - kMostShareWeight) * std::pow(most, kMostShareWeight);
}

// Under a surface the player starts where what the title names lives: near the surface for what
// floats or flies, near the floor for what lives on it.
StartDepth startDepthOf(const Catalogue& catalogue, const SubLevelFamily& family)
{
    for (const TitleKindRow& row : kTitleKinds) {
        const CreatureKind* kind = family.base == std::string(row.family) ? catalogue.find(row.kind) : nullptr;
        if (!kind || !family.sideScroll)
            continue;
        if (kind->habitat == Habitat::Surface || kind->habitat == Habitat::Air)
            return StartDepth::NearSurface;
        if (kind->habitat == Habitat::Bottom)
            return StartDepth::NearFloor;
    }
    return StartDepth::Middle;
}

// Whether the kind can hunt a player as a sub-level's something to flee: it can hurt a player, but
// none larger than itself, so that a player may outgrow it; it fires nothing and lies in wait for
// nothing; it swims under its own power, in open water or near the floor, and never walks the floor;
// and it notices a player only within a view. Unless mayHuntPrey (a level's own kind where its goal
// counts nothing), it also goes for no creature but the player: a hunter after other creatures
// follows them where it pleases, up to where a player comes in, and drives off what a goal counts.
bool huntsAsItShould(const CreatureKind& kind, bool mayHuntPrey)
{
    return kind.hurtsPlayer && !kind.hurtsLargerPlayer && !kind.shoots && !kind.hazard && !kind.walks &&
           kind.motion == Motion::Propelled && (kind.habitat == Habitat::Water || kind.habitat == Habitat::Bottom) &&
           kind.playerChaseReach <= LevelLayout::kStartViewWidth && (mayHuntPrey || kind.preyReach <= 0.0);
}

// Whether the kind notices a player from beyond the view of the start and goes for it.
bool chasesFromAfar(const CreatureKind& kind)
{
    return kind.hurtsPlayer && kind.playerChaseReach > LevelLayout::kStartViewWidth;
}

// A hunter for any water that goes for nothing but the player.
constexpr const char* kPlainHunter = "barracuda_anemone2";
// Beside the round goldfish a slender hunter looks far longer than its bite says, and still longer
// than the player once outgrown: the goldfish's hunter is a fish of about its shape.
constexpr const char* kGoldfishHunter = "fish_plankton1a";
constexpr int kGoldfishPlayer = 2;

// The level's own kinds that hunt as they should, else the setting's hunter (a goldfish's own one),
// else the plain one; none that `refused` turns down.
std::vector<CreatureKind> huntersFor(const Catalogue& catalogue, const SubLevelFamily& family,
                                     const std::vector<CreatureKind>& ownKinds, const ThemeCreatures& creatures,
                                     const std::function<bool(const CreatureKind&)>& refused)
{
    const bool countGoal = family.specials[0] != '\0';
    std::vector<CreatureKind> hunters;
    std::copy_if(ownKinds.begin(), ownKinds.end(), std::back_inserter(hunters),
                 [&](const CreatureKind& kind) { return huntsAsItShould(kind, !countGoal) && !refused(kind); });
    const char* settingHunter = family.playerKind == kGoldfishPlayer ? kGoldfishHunter : creatures.hunter;
    for (const char* name : {settingHunter, kPlainHunter}) {
        const CreatureKind* hunter = catalogue.find(name);
        if (hunters.empty() && hunter && huntsAsItShould(*hunter, false) && !refused(*hunter))
            hunters.push_back(*hunter);
    }
    return hunters;
}

// The hunter of that sort a tip warns of: of the chain's kinds, else of the settings' hunters, one that
// goes for nothing but the player, from the least far. One after other creatures would chase them out
// of the way past what the level collects, where the tip sends a player to meet it.
const CreatureKind* warnedHunterFor(const Catalogue& catalogue, const std::string& sort,
                                    const std::vector<CreatureKind>& general,
                                    const std::vector<std::vector<CreatureKind>>& perSubLevel)
{
    std::vector<const CreatureKind*> candidates;
    for (const CreatureKind& kind : general)
        candidates.push_back(&kind);
    for (const std::vector<CreatureKind>& own : perSubLevel) {
        for (const CreatureKind& kind : own)
            candidates.push_back(&kind);
    }
    for (const ThemeCreatures& creatures : kThemeCreatures)
        candidates.push_back(catalogue.find(creatures.hunter));
    const CreatureKind* hunter = nullptr;
    for (const CreatureKind* kind : candidates) {
        if (kind && kindBase(kind->name) == sort && huntsAsItShould(*kind, false) &&
            (!hunter || kind->playerChaseReach < hunter->playerChaseReach))
            hunter = kind;
    }
    return hunter;
}

// How fast the player creature of that kind swims without a boost at that area, by its own steering.
double cruiseSpeedFor(int playerKind, double area)
{
    const char* name = kPlayerKinds[playerKind >= 0 && playerKind <= 2 ? playerKind : 1];
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(name);
    if (!prototype)
        return 0.0;
    ElementEntity creature(*prototype);
    creature.setArea(area);
    ControllerGreyGoo steering;
    steering.setEntity(&creature);
    double accel = 0.0;
    double speed = 0.0;
    steering.getSteeringLimits(accel, speed);
    return speed;
}

const char* standInFor(const std::string& kind)
{
    for (const StandIn& standIn : kStandIns) {
        if (kind == standIn.kind)
            return standIn.standIn;
    }
    return nullptr;
}

// What the family's chain may place: its own kinds, the setting's creatures and hunters, and what
// its title names; but for what stands in for its own kinds.
std::vector<CreatureKind> chainKinds(const Catalogue& catalogue, const SubLevelFamily& family,
                                     const std::vector<CreatureKind>& general,
                                     const std::vector<std::vector<CreatureKind>>& perSubLevel,
                                     const ThemeCreatures& creatures)
{
    std::vector<CreatureKind> kinds = general;
    for (const std::vector<CreatureKind>& own : perSubLevel)
        kinds.insert(kinds.end(), own.begin(), own.end());
    std::vector<std::string> names;
    for (const char* listed : {creatures.food, creatures.threats, namesakesOf(family)}) {
        for (const std::string& name : CatalogueNotation::splitTopLevel(listed, ","))
            names.push_back(name);
    }
    names.push_back(family.playerKind == kGoldfishPlayer ? kGoldfishHunter : creatures.hunter);
    names.push_back(kPlainHunter);
    for (const TitleKindRow& row : kTitleKinds) {
        if (family.base == std::string(row.family))
            names.push_back(row.kind);
    }
    for (const std::string& name : names) {
        if (const CreatureKind* kind = catalogue.find(name))
            kinds.push_back(*kind);
    }
    return kinds;
}

// The sorts of which a creature the family's chain may place eats or bites a player or another
// creature, or fires at a player. What stands in for its own kinds leaves a player alone.
std::set<std::string> harmingSorts(const std::vector<CreatureKind>& chain)
{
    std::set<std::string> sorts;
    for (const CreatureKind& kind : chain) {
        if (kind.eatsCreatures || kind.hurtsPlayer)
            sorts.insert(kindBase(kind.name));
    }
    return sorts;
}

// What the family's chain may place with what stands in for its kinds, and what its count goal may
// collect.
std::vector<CreatureKind> withStandIns(const Catalogue& catalogue, const std::vector<CreatureKind>& chain)
{
    std::vector<CreatureKind> kinds = chain;
    for (const CreatureKind& kind : chain) {
        const char* standIn = standInFor(kind.name);
        if (const CreatureKind* found = standIn && *standIn ? catalogue.find(standIn) : nullptr)
            kinds.push_back(*found);
    }
    return kinds;
}

std::vector<CreatureKind> collectedIn(const Catalogue& catalogue, const SubLevelFamily& family,
                                      const std::vector<CreatureKind>& chain)
{
    std::vector<CreatureKind> kinds;
    if (family.specials[0] != '\0') {
        for (const std::vector<CreatureKind>& preferred : {chain, std::vector<CreatureKind>()}) {
            const std::vector<CreatureKind> specials = catalogue.specials(family.specials, preferred);
            kinds.insert(kinds.end(), specials.begin(), specials.end());
        }
    }
    return kinds;
}

// The pictures of every kind of the chain a player may eat: those it may place, what stands in for
// them, and what its count goal may take.
std::set<std::string> mealPictures(const Catalogue& catalogue, const SubLevelFamily& family,
                                   const std::vector<CreatureKind>& chain)
{
    std::vector<CreatureKind> kinds = withStandIns(catalogue, chain);
    const std::vector<CreatureKind> collected = collectedIn(catalogue, family, chain);
    kinds.insert(kinds.end(), collected.begin(), collected.end());
    std::set<std::string> pictures;
    for (const CreatureKind& kind : kinds) {
        if (kind.edible)
            pictures.insert(kind.pictures.begin(), kind.pictures.end());
    }
    return pictures;
}

// The pictures of every kind that acts in a level of the lists: what a player may eat there, what can
// hurt it, and what a count goal collects. A player who has eaten a rubber duck in one level swims to
// the next it sees, and one hurt by a mine keeps away from every mine after it, so no decoration of
// any level wears one of them.
std::set<std::string> actingPictures(const Catalogue& catalogue)
{
    std::set<std::string> pictures;
    for (const SubLevelFamily& family : subLevelFamilies()) {
        const bool listed =
            std::any_of(multiLevelPlans().begin(), multiLevelPlans().end(),
                        [&](const MultiLevelPlan& plan) { return family.base == std::string(plan.family); });
        if (!listed)
            continue;
        std::vector<CreatureKind> general;
        std::vector<std::vector<CreatureKind>> perSubLevel;
        catalogue.familyKinds(family, general, perSubLevel);
        const std::vector<CreatureKind> chain =
            chainKinds(catalogue, family, general, perSubLevel, themeCreatures(family.theme));
        for (const CreatureKind& kind : withStandIns(catalogue, chain)) {
            if (kind.edible || kind.hurtsPlayer)
                pictures.insert(kind.pictures.begin(), kind.pictures.end());
        }
        for (const CreatureKind& kind : collectedIn(catalogue, family, chain))
            pictures.insert(kind.pictures.begin(), kind.pictures.end());
    }
    return pictures;
}

// acting: the pictures of every kind that acts in a level of the lists, which no sub-level wears.
bool writeFamily(Output& output, const Catalogue& catalogue, const SubLevelFamily& family, const StonePictures& stones,
                 const std::set<std::string>& acting, std::map<std::string, SubLevelResult>& results)
{
    const MultiLevelPlan* first = firstLevelPlan();
    std::vector<CreatureKind> general;
    std::vector<std::vector<CreatureKind>> perSubLevel;
    catalogue.familyKinds(family, general, perSubLevel);
    const ThemeCreatures& creatures = themeCreatures(family.theme);
    const std::vector<CreatureKind> chain = chainKinds(catalogue, family, general, perSubLevel, creatures);
    const std::set<std::string> harming = harmingSorts(chain);
    const std::set<std::string> meals = mealPictures(catalogue, family, chain);
    bool ok = true;
    std::vector<PlacedThreat> carried;
    // The family's own kinds that the first level leaves out, by the sub-level that takes them up.
    std::vector<std::vector<CreatureKind>> deferred(static_cast<std::size_t>(family.count));
    int deferredCount = 0;
    double chainPacedSeconds = 0.0;
    for (int index = 0; index < family.count; ++index)
        chainPacedSeconds = std::max(chainPacedSeconds, pacedSeconds(pacedGoldSeconds(family, index)));
    for (int index = 0; index < family.count; ++index) {
        // The first level a player meets holds nothing that can hurt it or go for it: a new player
        // learns to eat before it learns to flee. What it leaves out comes later in the chain.
        const bool firstLevel = first && family.base == std::string(first->family) && index >= first->firstSub &&
                                index < first->firstSub + first->subCount;
        auto hurts = [](const CreatureKind& kind) { return kind.hurtsPlayer; };
        SubLevelSettings settings;
        settings.family = &family;
        settings.index = index;
        settings.ownKinds = generalShare(general, index, family.count);
        for (const CreatureKind& kind : perSubLevel[static_cast<std::size_t>(index)])
            settings.ownKinds.push_back(kind);
        for (const CreatureKind& kind : deferred[static_cast<std::size_t>(index)]) {
            if (std::none_of(settings.ownKinds.begin(), settings.ownKinds.end(),
                             [&](const CreatureKind& own) { return own.name == kind.name; }))
                settings.ownKinds.push_back(kind);
        }
        if (firstLevel) {
            // One each to the sub-levels after the first level in turn, so that none is crowded.
            const int after = first->firstSub + first->subCount;
            for (const CreatureKind& kind : settings.ownKinds) {
                if (!hurts(kind) || after >= family.count ||
                    std::any_of(deferred.begin(), deferred.end(), [&](const std::vector<CreatureKind>& kinds) {
                        return std::any_of(kinds.begin(), kinds.end(),
                                           [&](const CreatureKind& other) { return other.name == kind.name; });
                    }))
                    continue;
                const int later = after + deferredCount++ % (family.count - after);
                deferred[static_cast<std::size_t>(later)].push_back(kind);
            }
            settings.ownKinds.erase(std::remove_if(settings.ownKinds.begin(), settings.ownKinds.end(), hurts),
                                    settings.ownKinds.end());
        } else if (playedByTheFirstLevels(family, index)) {
            // What fires at a player, or hunts it too fast to flee, comes in a later stretch of the
            // chain, beyond the first levels; the same creature that leaves a player alone takes its
            // place here.
            std::vector<int> later;
            for (int next = index + 1; next < family.count; ++next) {
                if (!playedByTheFirstLevels(family, next))
                    later.push_back(next);
            }
            std::vector<CreatureKind> standIns;
            auto shoots = [&](const CreatureKind& kind) {
                return (kind.shoots || standInFor(kind.name)) && !later.empty();
            };
            for (const CreatureKind& kind : settings.ownKinds) {
                if (!shoots(kind))
                    continue;
                std::vector<CreatureKind>& kinds =
                    deferred[static_cast<std::size_t>(later[static_cast<std::size_t>(deferredCount++) % later.size()])];
                if (std::none_of(kinds.begin(), kinds.end(), [&](const CreatureKind& other) { return other.name == kind.name; }))
                    kinds.push_back(kind);
                const char* standIn = standInFor(kind.name);
                const CreatureKind* found = standIn && *standIn ? catalogue.find(standIn) : nullptr;
                if (found && !found->hurtsPlayer)
                    standIns.push_back(*found);
            }
            settings.ownKinds.erase(std::remove_if(settings.ownKinds.begin(), settings.ownKinds.end(), shoots),
                                    settings.ownKinds.end());
            settings.ownKinds.insert(settings.ownKinds.end(), standIns.begin(), standIns.end());
        }
        // One kind in a sub-level notices a player from beyond the view and goes for it: two of them
        // close in on a player from two sides, and one that flees the first swims into the second.
        // None does where a level starts, so that a player meets it on a later stretch, not in its
        // first minute. The others come one to each later sub-level of the chain.
        std::sort(settings.ownKinds.begin(), settings.ownKinds.end(), bySize);
        bool roomForAChaser = !startsALevel(family, index);
        for (auto kind = settings.ownKinds.begin(); kind != settings.ownKinds.end();) {
            const int later = family.count - index - 1;
            if (!chasesFromAfar(*kind) || later <= 0 || roomForAChaser) {
                roomForAChaser = roomForAChaser && !chasesFromAfar(*kind);
                ++kind;
                continue;
            }
            deferred[static_cast<std::size_t>(index + 1 + deferredCount++ % later)].push_back(*kind);
            kind = settings.ownKinds.erase(kind);
        }
        settings.themeFood = catalogue.listed(creatures.food, true);
        settings.themeThreats = catalogue.listed(creatures.threats, false);
        settings.namesakes = catalogue.listed(namesakesOf(family), true);
        const bool listed = std::any_of(multiLevelPlans().begin(), multiLevelPlans().end(),
                                        [&](const MultiLevelPlan& plan) { return playsSubLevel(plan, family, index); });
        if (listed && !firstLevel)
            settings.hunters = huntersFor(catalogue, family, settings.ownKinds, creatures,
                                          [](const CreatureKind&) { return false; });
        if (const CreatureKind* plain = catalogue.find(kPlainHunter);
            plain && huntsAsItShould(*plain, false) && !firstLevel)
            settings.standInHunters.push_back(*plain);
        // The first sub-level of the family, where its levels start, shows what the title names.
        for (const TitleKindRow& row : kTitleKinds) {
            const CreatureKind* kind = family.base == std::string(row.family) ? catalogue.find(row.kind) : nullptr;
            if (!kind)
                continue;
            if (index == 0)
                settings.titleKinds.push_back({*kind, row.count, row.smallest, row.largest});
            if (row.only) {
                auto same = [&](const CreatureKind& other) { return other.name == kind->name; };
                settings.ownKinds.erase(std::remove_if(settings.ownKinds.begin(), settings.ownKinds.end(), same),
                                        settings.ownKinds.end());
            }
        }
        if (family.specials[0] != '\0') {
            settings.specials = catalogue.specials(family.specials, settings.ownKinds);
            if (settings.specials.empty() && !settings.themeFood.empty())
                settings.specials.push_back(settings.themeFood.front());
            // What counts looks unlike everything else there: a player who eats one of the same look,
            // the counted kind itself among them, sees the counter stay where it was.
            auto countedLookAlike = [&](const CreatureKind& kind) {
                return std::any_of(settings.specials.begin(), settings.specials.end(),
                                   [&](const CreatureKind& counted) { return catalogue.looksAlike(kind, counted); });
            };
            const bool hunted = !settings.hunters.empty();
            for (std::vector<CreatureKind>* kinds : {&settings.ownKinds, &settings.themeFood, &settings.themeThreats,
                                                     &settings.namesakes, &settings.hunters, &settings.standInHunters})
                kinds->erase(std::remove_if(kinds->begin(), kinds->end(), countedLookAlike), kinds->end());
            settings.titleKinds.erase(std::remove_if(settings.titleKinds.begin(), settings.titleKinds.end(),
                                                     [&](const TitleKind& title) { return countedLookAlike(title.kind); }),
                                      settings.titleKinds.end());
            if (hunted && settings.hunters.empty())
                settings.hunters = huntersFor(catalogue, family, settings.ownKinds, creatures, countedLookAlike);
        }
        settings.startArea = startAreaFor(family.playerKind);
        settings.startWidth = kStartWidth;
        settings.startCruiseSpeed = cruiseSpeedFor(family.playerKind, settings.startArea);
        settings.goldSeconds = goldSecondsPerSubLevel(family);
        settings.pacedSeconds = pacedSeconds(pacedGoldSeconds(family, index));
        settings.chainPacedSeconds = chainPacedSeconds;
        if (!settings.specials.empty())
            settings.specialCount = settings.pacedSeconds > 0.0
                                        ? LevelLayout::pacedSpecialCount(settings.pacedSeconds, settings.startCruiseSpeed,
                                                                         family.theme == LevelTheme::Maze && !family.sideScroll)
                                        : specialCountFor(settings.goldSeconds);
        // Every plan of a family asks for the same growth of a sub-level.
        for (const MultiLevelPlan& plan : multiLevelPlans()) {
            if (family.base == std::string(plan.family)) {
                settings.triggerArea = triggerGrowth(plan, family) * settings.startArea;
                break;
            }
        }
        const std::string name = subLevelName(family, index);
        settings.seed = seedFor(name);
        settings.carriedThreats = carried;
        settings.startDepth = startDepthOf(catalogue, family);
        settings.entrances = entrancesOf(family, index, settings.startDepth);
        settings.headingEntrances = entrancesOf(family, index, settings.startDepth, true);
        settings.carriedCloser = carriesOnFrom(family, index) ? kChainScaleStep : 1.0;
        settings.mealsFlyLow = kLeapingFamilies.count(family.base) != 0;
        // A first level after the first, and a later one whose tip warns of a hunter, shows a player the
        // hunter its tip warns of in the stretch where it starts: one of the hunters there of that sort,
        // else the one of the chain's kinds of that sort that hunts as it should and goes for a player
        // from the least far.
        for (const MultiLevelPlan& plan : multiLevelPlans()) {
            if (&plan == first || (!isAFirstLevel(plan) && *lessonSortOf(plan.name) == '\0') ||
                plan.firstSub != index || family.base != std::string(plan.family))
                continue;
            const std::string sort = lessonSortOf(plan.name);
            auto teaches = [&](const CreatureKind& kind) { return sort.empty() || kindBase(kind.name) == sort; };
            if (std::none_of(settings.hunters.begin(), settings.hunters.end(), teaches)) {
                std::vector<CreatureKind> chain = general;
                for (const std::vector<CreatureKind>& own : perSubLevel)
                    chain.insert(chain.end(), own.begin(), own.end());
                const CreatureKind* hunter = nullptr;
                for (const CreatureKind& kind : chain) {
                    if (teaches(kind) && huntsAsItShould(kind, family.specials[0] == '\0') &&
                        (!hunter || kind.playerChaseReach < hunter->playerChaseReach))
                        hunter = &kind;
                }
                if (hunter)
                    settings.hunters.insert(settings.hunters.begin(), *hunter);
            }
            settings.lesson = true;
            settings.lessonSort = sort;
        }
        if (firstLevel) {
            for (std::vector<CreatureKind>* kinds :
                 {&settings.themeFood, &settings.themeThreats, &settings.specials, &settings.namesakes})
                kinds->erase(std::remove_if(kinds->begin(), kinds->end(), hurts), kinds->end());
        }
        for (const Lesson& warned : kWarnedHunters) {
            if (std::none_of(multiLevelPlans().begin(), multiLevelPlans().end(), [&](const MultiLevelPlan& plan) {
                    return plan.name == std::string(warned.level) && plan.firstSub == index &&
                           family.base == std::string(plan.family);
                }))
                continue;
            settings.warnedSort = warned.sort;
            if (const CreatureKind* found = warnedHunterFor(catalogue, warned.sort, general, perSubLevel)) {
                const CreatureKind hunter = *found;
                settings.hunters.erase(std::remove_if(settings.hunters.begin(), settings.hunters.end(),
                                                      [&](const CreatureKind& kind) { return kind.name == hunter.name; }),
                                       settings.hunters.end());
                settings.hunters.insert(settings.hunters.begin(), hunter);
            }
        }
        settings.stones = &stones;
        settings.namedKinds = namedKindsOf(family);
        settings.harmingKinds = harming;
        settings.chainMealPictures = meals;
        settings.actingPictures = acting;
        const DrawnLengths playerLengths = catalogue.playerLengths(family.playerKind);
        settings.playerLengthPerRootArea = playerLengths.rest;
        settings.playerLengths = {playerLengths.shortest, playerLengths.longest};
        settings.truthfulLengths = playedByTheFirstLevels(family, index);

        // Where the layout leaves the view of a place the first levels bring a player in without a
        // meal, it is made again with spots kept for meals there.
        std::unique_ptr<LevelWriter> writer;
        std::unique_ptr<LevelLayout> layout;
        bool built = false;
        for (int attempt = 0; attempt < 2; ++attempt) {
            writer = std::make_unique<LevelWriter>();
            layout = std::make_unique<LevelLayout>(settings);
            built = layout->build(*writer);
            if (!built || !layout->leavesAViewWithoutMeals())
                break;
            settings.keepMealsInView = true;
        }
        ok = built && ok;
        ok = writer->write(output, name) && ok;
        results[name] = {settings.startArea, layout->specialsPlaced()};
        // The game carries what is left of a sub-level into the next one, drawn smaller by the step
        // of the chain.
        carried.clear();
        for (const PlacedThreat& threat : layout->threats()) {
            const double ratio = 1.0 / kChainScaleStep;
            carried.push_back(
                {carriedOn(family, threat.at), threat.area * ratio * ratio, threat.reachPerRootArea, threat.hurts});
        }
    }
    return ok;
}

double chainScale(int index)
{
    double scale = 1.0;
    for (int i = 0; i < index; ++i)
        scale *= kChainScaleStep;
    return scale;
}

// A scale as the multi-level file writes it: mantissa x 10^exponent.
struct Scale {
    double mantissa = 1.0;
    int exponent = 0;
};

// The scale of a family's first sub-level: as many metres a unit as make the heads-up display give
// the player creature its real-life length at the start, to two digits so that the files read
// plainly. The later sub-levels of a chain multiply the mantissa.
Scale familyScale(const SubLevelFamily& family)
{
    const int kind = family.playerKind >= 0 && family.playerKind <= 2 ? family.playerKind : 1;
    double metres = kStartMetres[kind];
    for (const FamilyStart& start : kFamilyStarts) {
        if (family.base == std::string(start.family))
            metres = start.metres;
    }
    const double units = LevelStatus::shownSize(startAreaFor(kind), kind, 1.0);
    Scale scale;
    if (units <= 0.0)
        return scale;
    double mantissa = metres / units;
    while (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++scale.exponent;
    }
    while (mantissa < 1.0) {
        mantissa *= 10.0;
        --scale.exponent;
    }
    scale.mantissa = std::round(mantissa * 10.0) / 10.0;
    if (scale.mantissa >= 10.0) {
        scale.mantissa /= 10.0;
        ++scale.exponent;
    }
    return scale;
}

// Every digit of a chain's mantissa, so that its sub-levels keep the exact step between them.
std::string exactNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string multiLevelXml(const MultiLevelPlan& plan, const SubLevelFamily& family,
                          const std::map<std::string, SubLevelResult>& results)
{
    const LevelDefinition* definition = definitionFor(plan.name);
    const int difficulty = kMedalDifficulty;
    const int gold = definition ? definition->getGoldTime(difficulty) : 60;
    const int silver = definition ? definition->getSilverTime(difficulty) : 80;
    const int bronze = definition ? definition->getBronzeTime(difficulty) : 100;
    const int limit = definition ? definition->getTimeLimit(difficulty) : 120;
    const bool chain = family.count > 1;
    const double growth = triggerGrowth(plan, family);
    const Scale scale = familyScale(family);

    int specials = 0;
    std::ostringstream levels;
    for (int i = 0; i < plan.subCount; ++i) {
        const int index = plan.firstSub + i;
        const std::string name = subLevelName(family, index);
        const auto found = results.find(name);
        const SubLevelResult result = found == results.end() ? SubLevelResult() : found->second;
        specials += result.specials;
        const double trigger = growth * result.startArea;
        const double mantissa = scale.mantissa * (chain ? chainScale(index) : 1.0);
        // The offset of what the game carries on out of this sub-level, about the chain's anchor.
        const Vector2 offset = chain ? chainAnchor(family) * (1.0 - 1.0 / kChainScaleStep) : Vector2();
        levels << "    <level name=\"" << name << "\" mantissa=\"" << exactNumber(mantissa) << "\" exponent=\""
               << scale.exponent << "\" posx=\"" << exactNumber(offset.x) << "\" posy=\"" << exactNumber(offset.y)
               << "\" triggerarea=\"" << static_cast<long long>(trigger) << "\" triggerspecial=\"-1\" />\n";
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<multilevel timelimit=\"" << limit << "\" victorytype=\"" << plan.victoryType
        << "\" numspecialentities=\"" << std::max(1, specials) << "\" goldtime=\"" << gold << "\" silvertime=\""
        << silver << "\" bronzetime=\"" << bronze << "\"";
    for (const LevelTip& tip : levelTips()) {
        if (std::string(tip.level) == plan.name)
            xml << " tipscriptfunction=\"" << tipFunction(tip.level) << "\"";
    }
    xml << comicAttributes(plan.name);
    xml << " levelmusicscript=\"" << musicFunction(family.theme) << "\">\n";
    xml << levels.str();
    xml << "</multilevel>\n";
    return xml.str();
}

// Water of every climate to look at side by side: one short sub-level each, chained in a level of
// their own that the level lists leave out.
const SubLevelFamily kClimateFamilies[] = {
    {"climatetrop", 1, LevelTheme::Reef, 1, true, ""},
    {"climatetemp", 1, LevelTheme::Kelp, 1, true, ""},
    {"climatearct", 1, LevelTheme::Ice, 1, true, ""},
};

bool writeClimateShowcase(Output& output, const Catalogue& catalogue, const StonePictures& stones,
                          const std::set<std::string>& acting)
{
    std::map<std::string, SubLevelResult> results;
    bool ok = true;
    std::ostringstream levels;
    int index = 0;
    const Scale scale = familyScale(kClimateFamilies[0]);
    for (const SubLevelFamily& family : kClimateFamilies) {
        ok = writeFamily(output, catalogue, family, stones, acting, results) && ok;
        // Scaled as a chain, so that the creature enters each sub-level at its start size.
        const std::string name = subLevelName(family, 0);
        levels << "    <level name=\"" << name << "\" mantissa=\"" << exactNumber(scale.mantissa * chainScale(index++))
               << "\" exponent=\"" << scale.exponent << "\" posx=\"0\" posy=\"0\" triggerarea=\""
               << static_cast<long long>(kChainScaleStep * kChainScaleStep * results[name].startArea)
               << "\" triggerspecial=\"-1\" />\n";
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<multilevel timelimit=\"600\" victorytype=\"0\" numspecialentities=\"1\" goldtime=\"120\" "
           "silvertime=\"240\" bronzetime=\"360\" levelmusicscript=\""
        << musicFunction(LevelTheme::Reef) << "\">\n"
        << levels.str() << "</multilevel>\n";
    return output.writeFile(std::string(Output::kMultiLevels) + "waterclimates.xml",
                            xml.str()) &&
           ok;
}

} // namespace

bool generateLevels(Output& output)
{
    EntityGeometryMeasurer session(output.folder());
    if (!session.open())
        return false;
    // The rocks are shaped by the stones drawn over them, what lies on the rocks behind the creatures
    // rests on their distant pictures, and what stands on the seabed rests there on its foot, as the
    // game draws them.
    StonePictures stones;
    if (!stones.read(LevelLayout::picturesReadBack())) {
        session.close();
        return false;
    }
    bool ok = true;
    {
        const Catalogue catalogue(session);
        std::map<std::string, SubLevelResult> results;
        const std::set<std::string> acting = actingPictures(catalogue);
        for (const SubLevelFamily& family : subLevelFamilies())
            ok = writeFamily(output, catalogue, family, stones, acting, results) && ok;
        for (const MultiLevelPlan& plan : multiLevelPlans()) {
            const SubLevelFamily* family = findFamily(plan.family);
            if (!family) {
                std::fprintf(stderr, "contentgen: level '%s' names no sub-level family\n", plan.name);
                ok = false;
                continue;
            }
            ok = output.writeFile(std::string(Output::kMultiLevels) + MultiLevelDef::getFileName(plan.name) + ".xml",
                                  multiLevelXml(plan, *family, results)) &&
                 ok;
        }
        ok = writeClimateShowcase(output, catalogue, stones, acting) && ok;
    }
    LevelDefinitions::deleteInstance();
    session.close();
    return ok;
}

} // namespace contentgen
