/*
 * Builds creature, vessel and projectile definitions from constant tables and hands them one after
 * another to the catalogue recipe. The row table holds what sets an entry apart, the group table
 * what its kind shares, and a separate name list fixes the order of building. For a name in that
 * list the row is looked up, its group's settings and its own are merged into one comma-separated
 * text, and the result goes to the recipe with the display key and edible kind. Names and group
 * numbers are the only links between the tables, so they must agree. Item order in the merged text
 * matters, because a row overrides its group by coming later.
 */
#include "game/catalogue/CatalogueRecipe.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"

#include <cassert>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One creature of the first builder, by the columns of its group's table. Empty texts: nothing
// of that kind (an empty display key is the stem followed by "_disp").
struct CreatureRow {
    // Lookup key as well as the name handed to the recipe. It must be spelled exactly as in
    // kRegistrationOrder, because findRow compares whole texts with case.
    const char* name;
    // Index into kGroupSettings, used without a range check, so it must be 0 to 8 for the nine
    // texts there. A group inserted between existing ones shifts the later indices, and the rows
    // that use them must then be renumbered.
    int group;
    // Passed on unchanged, and rows may share one: clownfish_base, dory_base and yellow_base all
    // carry fish_disp.
    const char* displayKey;
    // One text that may hold several comma-separated items. The nuclear submarine has four of
    // them: eaten, loop, fourth and death. settingsOf puts the text at the very front of the
    // merged settings.
    const char* sounds;
    // Written complete with its leading words, skeleton or image map, since settingsOf adds none.
    // The picture need not match the row's name: torpedo_base and torpedo_kill both use the image
    // map "missile".
    const char* look;
    // One quoted value, or two with a slash between them. The word "colours" is left out here
    // because settingsOf writes it, and only when this text is not empty.
    const char* colours;
    // A number kept as text, since it is only pasted behind the word "blood" and never calculated
    // with here. settingsOf writes that word unconditionally, so an empty text would leave it
    // without a value; write 0 instead, as the plankton3_base row does.
    const char* blood;
    // Goes to the recipe as a separate argument, not inside the settings text. Rows use "own", a
    // reference such as as "fish_base", or nothing, as kid_base and the projectiles do. In
    // kRegistrationOrder the rows with a reference come directly after the row they refer to.
    const char* edibleKind;
    // Beyond the group's settings. "X instead of (..)" replaces a group setting by applying X
    // after it; "without NAME" leaves the group's NAME out.
    const char* other;
};

// What every member of a group does, in order; "(per entry)" is where a row's own settings go
// when they must come between (buoyancy points are kept in the order added).
const char* const kGroupSettings[] = {
    // 0 People on foot.
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), setBodyOption(true), setSteerFlags(true, true), "
    "setSplashesOnWaterCrossing(false), setBuoyancyOnWaves(true), setFriction(0.5), setUprightTurn(true, 0), "
    "(per entry), addBuoyancyPoint(3500, -3500), setSteerSpeedLimit(300), setSteerForceLimit(1200), "
    "setDrawParam(0.35)",
    // 1 Swimmers.
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), createSwimBiteAnim, addBuoyancyPoint(3500, 0), "
    "setSteerSpeedLimit(300), setSteerForceLimit(1200), setDrawParam(0.35)",
    // 2 Air-breathing swimmers: the swimmers' settings and a bubble trail from the bone "airbubble".
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), createSwimBiteAnim, addBuoyancyPoint(3500, 0), "
    "setSteerSpeedLimit(300), setSteerForceLimit(1200), setDrawParam(0.35), "
    "createAirBubbleEmitter, AirBubbleEmitter::setBoneName(\"airbubble\"), "
    "AirBubbleEmitter::setRates(0.001, 0.003, 5, 2)",
    // 3 Powered underwater craft: the swimmers' settings and a bubble trail from a fixed point.
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), createSwimBiteAnim, addBuoyancyPoint(3500, 0), "
    "setSteerSpeedLimit(300), setSteerForceLimit(1200), setDrawParam(0.35), "
    "createAirBubbleEmitter, AirBubbleEmitter::setRates(0.001, 0.003, 5, 2)",
    // 4 Surface vessels and floating objects.
    "applyWalkerPreset",
    // 5 Piers.
    "(per entry), setSplashesOnWaterCrossing(false), setBuoyancyOnWaves(true), setFriction(0.2)",
    // 6 Swimmers at the surface.
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), setSteerFlagC(true), setUprightTurn(true, 0), "
    "addBuoyancyPointAt(0, 0.1, 0, -2000), addBuoyancyPointAt(-0.5, 0, 0, 3300), "
    "addBuoyancyPointAt(0.5, 0, 0, 3300), addBuoyancyPoint(3500, -3500), setSteerSpeedLimit(300), "
    "setSteerForceLimit(1200), setDrawParam(0.35)",
    // 7 Birds and aircraft.
    "setUpright(true), setSteerFlag(true), setSteerFlag2(false), setSteerFlagB(true), setSteerFlagD(true), "
    "setUprightTurn(true, 30), setAirLinearDamping(0.3), addBuoyancyPoint(3500, 0), setSteerSpeedLimit(300), "
    "setSteerForceLimit(1200), setDrawParam(0.35)",
    // 8 Projectiles: no edible kind, no eaten sound, a limited life, death on a wall.
    "setAngularDamping(0), setLinearDamping(0), addBuoyancyPoint(3500, 0), setSteerSpeedLimit(300), "
    "setSteerForceLimit(1200), setDrawParam(0.35)",
};

// Rows are filled by position, and all fields but the group are plain texts, so a column left out
// in the middle can still compile: the later texts move up one field and the last becomes null.
// Neighbouring literals are joined as they stand, so a piece that continues on the next line must
// end with its own separator. A raw literal ends at the first closing parenthesis followed
// directly by a quote, so that pair cannot occur inside one. Row order has no effect on
// registration.
const CreatureRow kCreatures[] = {
    // 0 People on foot
    {"biologist_base", 0, "", R"(eaten "death")", R"(skeleton "biologist")", R"("e3edf8" / "45721b")", "1", "own",
     "addBuoyancyPointAt(0, -0.35, 0, 5000)"},
    {"kid_base", 0, "", R"(eaten "death")", R"(skeleton "kid")", R"("e3edf8" / "45721b")", "1", "",
     "addBuoyancyPointAt(0, -0.35, 0, 5000)"},
    {"fisherman_base", 0, "", R"(eaten "death")", R"(skeleton "fisherman")", R"("f2d862" / "acb06c")", "1", "own",
     "addBuoyancyPointAt(0, -0.215, 0, 5000)"},
    // 1 Swimmers
    {"clownfish_base", 1, "fish_disp", R"(eaten "fish")", R"(skeleton "clownfish")", R"("dc9045" / "faf9f8")", "1",
     "own", ""},
    {"barracuda_base", 1, "", R"(eaten "fish")", R"(skeleton "barracuda")", R"("cfdae2" / "7e92b7")", "1", "own", ""},
    {"greatwhiteshark_base", 1, "", R"(eaten "fish")", R"(skeleton "greatwhiteshark")", R"("9c9999")", "1", "own", ""},
    {"whitetipshark_base", 1, "", R"(eaten "fish")", R"(skeleton "whitetipshark")", R"("9f9a97")", "1", "own", ""},
    {"fish_base", 1, "", R"(eaten "fish")", R"(skeleton "fish")", R"("d3d4d6")", "1", "own", ""},
    {"fish_slider", 1, "", R"(eaten "fish")", R"(skeleton "fish" (own copy))", R"("d3d4d6")", "1", R"(as "fish_base")",
     ""},
    {"goldfish_base", 1, "", R"(eaten "goodie1")", R"(skeleton "goldfish" (own copy))", R"("f38515")", "1", "own",
     "setAnimSpeedThresholds(0.8, 0.25, 3); createEyes(2); setFastUpdate(true)"},
    {"dolphin_base", 1, "", R"(eaten "dolphindie")", R"(skeleton "dolphin" (own copy))", R"("52add9")", "1", "own",
     R"(createBloodyMouth("jaw_top", "jaw_bottom", "dolphin_head_blood", "dolphin_jawlower_blood"); setAnimSpeedThresholds(0.8, 0.25, 3); createAirBubbleEmitter; AirBubbleEmitter::setBoneName("airbubble"); createEyes(1); setFastUpdate(true))"},
    {"salmon_base", 1, "", R"(eaten "fish")", R"(skeleton "salmon")", R"("933e2a")", "1", "own", ""},
    {"plankton1_base", 1, "zooplankton_disp", R"(eaten "fish")", R"(skeleton "plankton1")", R"("6ac4b5" / "6f2f44")",
     "0.05", "own", "setUpright(false) instead of (true)"},
    {"plankton2_base", 1, "zooplankton_disp", R"(eaten "fish")", R"(skeleton "plankton2")", R"("c643c0")", "0.1", "own",
     ""},
    {"plankton3_base", 1, "zooplankton_disp", R"(eaten "fish")", R"(skeleton "plankton3")", R"("86a5ab")", "0", "own",
     "setUpright(false) instead of (true)"},
    {"phytoplankton1_base", 1, "phytoplankton_disp", R"(eaten "fish")", R"(image map "phytoplankton1")",
     R"("79a1c1" / "4b7c7e")", "0", "own",
     "setUpright(false) instead of (true); without setSteerFlag; setSpareByte(true)"},
    {"phytoplankton2_base", 1, "phytoplankton_disp", R"(eaten "fish")", R"(image map "phytoplankton2")",
     R"("79a1c1" / "e3eeac")", "0", "own",
     "setUpright(false) instead of (true); without setSteerFlag; setSpareByte(true)"},
    {"krill_base", 1, "", R"(eaten "crunchsquish")", R"(skeleton "krill")", R"("93b3bc" / "bd7d46")", "0.15", "own",
     ""},
    {"shrimp_base", 1, "", R"(eaten "crunchsquish")", R"(skeleton "shrimp")", R"("b57b63")", "0.25", "own", ""},
    {"lobster_base", 1, "", R"(eaten "crunchsquish")", R"(skeleton "lobster")", R"("603a27")", "0.35", "own", ""},
    {"jumbosquid_base", 1, "", R"(eaten "largesquish")", R"(skeleton "jumbosquid")", R"("c8cacb")", "1", "own", ""},
    {"kraken_base", 1, "", R"(eaten "crocodile")", R"(skeleton "kraken")", R"("7d8548")", "1", "own", ""},
    {"jellyfish_base", 1, "", R"(eaten "squish")", R"(skeleton "jellyfish")", R"("976699" / "d971b8")", "0", "own",
     "setSteerFlag(false) instead of (true); setScriptDamageFlag(true)"},
    {"octopus_base", 1, "", R"(eaten "largesquish")", R"(skeleton "octopus")", R"("e09541")", "1", "own", ""},
    {"squid_base", 1, "", R"(eaten "squish")", R"(skeleton "squid")", R"("c3612e")", "1", "own", ""},
    {"dory_base", 1, "fish_disp", R"(eaten "fish")", R"(skeleton "dory")", R"("434f99" / "e3e172")", "1", "own", ""},
    {"seahorse_base", 1, "", R"(eaten "horse")", R"(skeleton "seahorse")", R"("a88ea5")", "1", "own", ""},
    {"swordfish_base", 1, "", R"(eaten "sword")", R"(skeleton "swordfish")", R"("8498a3")", "1", "own", ""},
    {"yellow_base", 1, "fish_disp", R"(eaten "fish")", R"(skeleton "yellow")", R"("e6d539")", "1", "own", ""},
    // 2 Air-breathing swimmers
    {"crocodile_base", 2, "", R"(eaten "crocodile")", R"(skeleton "crocodile")", R"("7e8243")", "1", "own",
     "setUprightTurn(true, 45)"},
    {"killerwhale_base", 2, "", R"(eaten "orca")", R"(skeleton "killerwhale")", R"("2a2e31" / "f8f8f9")", "1", "own",
     ""},
    {"spermwhale_base", 2, "", R"(eaten "spermwhale")", R"(skeleton "spermwhale")", R"("929298")", "1", "own", ""},
    {"spermwhale_slider", 2, "", R"(eaten "spermwhale")", R"(skeleton "spermwhale" (own copy))", R"("929298")", "1",
     R"(as "spermwhale_base")", ""},
    {"bluewhale_base", 2, "", R"(eaten "bluewhale")", R"(skeleton "bluewhale")", R"("4c629d" / "8ba5d0")", "1", "own",
     ""},
    {"bluewhale_slider", 2, "", R"(eaten "bluewhale")", R"(skeleton "bluewhale" (own copy))", R"("4c629d" / "8ba5d0")",
     "1", R"(as "bluewhale_base")", ""},
    {"turtle_base", 2, "", R"(eaten "crunchsquish")", R"(skeleton "turtle")", R"("a9b361" / "666037")", "1", "own", ""},
    {"frog_base", 2, "", R"(eaten "frog")", R"(skeleton "frog")", R"("81904b" / "c8cdaf")", "1", "own",
     "setAnimSpeedThresholds(0.5, 0.2, 4)"},
    {"walrus_base", 2, "", R"(eaten "walrus")", R"(skeleton "walrus")", R"("83693b")", "1", "own", ""},
    {"polarbear_base", 2, "", R"(eaten "bear")", R"(skeleton "polarbear")", R"("e2e4e1")", "1", "own", ""},
    {"sealion_base", 2, "", R"(eaten "seal")", R"(skeleton "sealion")", R"("a8a7a4")", "1", "own", ""},
    {"beluga_base", 2, "", R"(eaten "beluga")", R"(skeleton "beluga")", R"("dbdcd9")", "1", "own", ""},
    {"beluga_slider", 2, "", R"(eaten "beluga")", R"(skeleton "beluga" (own copy))", R"("dbdcd9")", "1",
     R"(as "beluga_base")", ""},
    {"lochness_base", 2, "", R"(eaten "crocodile")", R"(skeleton "lochness")", R"("756e5d")", "1", "own", ""},
    {"manatee_base", 2, "", R"(eaten "fish")", R"(skeleton "manatee")", R"("a7a6a5")", "1", "own", ""},
    {"penguin_base", 2, "", R"(eaten "penguin")", R"(skeleton "penguin")", R"("524f4e" / "f9f9f9")", "1", "own", ""},
    {"penguin_slider", 2, "", R"(eaten "penguin")", R"(skeleton "penguin" (own copy))", R"("524f4e" / "f9f9f9")", "1",
     R"(as "penguin_base")", ""},
    {"mermaid_base", 2, "", R"(eaten "ladydeath")", R"(skeleton "mermaid")", R"("748952" / "e3d79b")", "1", "own", ""},
    {"merman_base", 2, "", R"(eaten "death")", R"(skeleton "merman")", R"("858f5f" / "68501e")", "1", "own", ""},
    {"narwhal_base", 2, "", R"(eaten "smallwhalesqueal")", R"(skeleton "narwhal")", R"("5c6163")", "1", "own", ""},
    {"scuba_base", 2, "", R"(eaten "death", eaten 2 "scuba")", R"(skeleton "scuba")", R"("405fa3" / "dfae31")", "1",
     "own",
     "AirBubbleEmitter::setRates(0.001, 0.03, 1, 200) instead of (0.001, 0.003, 5, 2); setUprightTurn(true, 30); "
     "setAnimSpeedThresholds(0.5, 0.2, 4)"},
    // 3 Powered underwater craft
    {"underwatercar_base", 3, "", R"(eaten "metalcrunch", death "explosion", loop "carloop1")",
     R"(image map "underwatercar")", R"("b51614" / "333333")", "0.1", "own",
     "AirBubbleEmitter::setOffset(0.15, -0.08)"},
    {"personalsubmarine_base", 3, "", R"(eaten "metalcrunch", death "explosion", loop "carloop1")",
     R"(image map "personalsubmarine")", R"("e7bd51")", "0.2", "own", "AirBubbleEmitter::setOffset(0.4, -0.175)"},
    {"nuclearsubmarine_base", 3, "", R"(eaten "metalcrunch", loop "submarine", fourth "torpedo", death "explosion")",
     R"(image map "nuclearsubmarine")", R"("898988" / "b49505")", "0.1", "own",
     "AirBubbleEmitter::setOffset(0.2, -0.07); setDeathEffectBurst"},
    // 4 Surface vessels and floating objects
    {"aircraftcarrier_base", 4, "", R"(eaten "hugemetal", death "explosion", loop "largeboat")",
     R"(image map "aircraftcarrier")", R"("878889" / "5b1514")", "0.1", "own",
     "addBuoyancyTriangle(0.4, 0.02, 0.2); setDeathEffectBurst"},
    {"destroyer_base", 4, "", R"(eaten "hugemetal", death "explosion", fourth "torpedo", loop "largeboat")",
     R"(image map "destroyer")", R"("7e7f81" / "6f383f")", "0.1", "own",
     "addBuoyancyTriangle(0.4, 0.02, 0.2); setDeathEffectBurst"},
    {"tallship_base", 4, "", R"(eaten "tallship", death "explosion")", R"(image map "tallship")",
     R"("614f12" / "ededed")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.2, 0.2); setDeathEffectBurst"},
    {"yacht_base", 4, "", R"(eaten "metalcrunch", death "explosion", loop "smallboat")", R"(image map "yacht")",
     R"("c8cdcf" / "2c6c82")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.08, 0.2); setDeathEffectBurst"},
    {"ferry_base", 4, "", R"(eaten "metalcrunch", death "explosion", loop "largeboat")", R"(image map "ferry")",
     R"("cbced4" / "132f69")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.07, 0.2); setDeathEffectBurst"},
    {"steamboat_base", 4, "", R"(eaten "steamboat", death "explosion", loop "largeboat")", R"(skeleton "steamboat")",
     R"("6f7647" / "ebe9d9")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.05, 0.2); setDeathEffectBurst"},
    // The platform's keel hangs at the foot of its legs and weighs out of the water as in it, as the
    // buoy's does. Level with the lifts and weighing only under water, it left the deck above them
    // the heaviest part: the platform turned deck down, whatever its body, and stayed so.
    {"oilplatform_base", 4, "", R"(eaten "metalcrunch", death "explosion")", R"(image map "oilplatform")",
     R"("9e3612" / "514b44")", "0.1", "own",
     "addBuoyancyPointAt(0, 1, 4000, -4000); addBuoyancyPointAt(-0.4, 0.2, 0, 4000); "
     "addBuoyancyPointAt(0.4, 0.2, 0, 4000); addBuoyancyPoint(3500, 0); setDeathEffectBurst"},
    {"oiltanker_base", 4, "", R"(eaten "hugemetal", death "explosion", loop "largeboat")", R"(image map "oiltanker")",
     R"("a09c9d" / "74240f")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.05, 0.2); setDeathEffectBurst"},
    {"cruise_base", 4, "", R"(eaten "hugemetal", death "explosion", loop "largeboat")", R"(image map "cruise")",
     R"("ecebeb" / "9f2424")", "0.05", "own", "addBuoyancyTriangle(0.5, 0.055, 0.2)"},
    {"rowboat_base", 4, "", R"(eaten "woodlarge", eaten 2 "death")", R"(skeleton "rowboat")", R"("7b9e1b" / "2e5bcd")",
     "0.15", "own", "addBuoyancyTriangle(0.35, 0.08, 0.5)"},
    {"canoe_base", 4, "", R"(eaten "woodlarge", eaten 2 "death")", R"(skeleton "canoe")", R"("a33d2c" / "d6781c")",
     "0.15", "own", "addBuoyancyTriangle(0.5, 0.13, 0.4)"},
    {"kayak_base", 4, "", R"(eaten "ladydeath", eaten 2 "plasticlarge", eaten 2 volume 1.6)", R"(skeleton "kayak")",
     R"("e5c422" / "d0771c")", "0.15", "own", "setAnimSpeedThresholds(0.5, 0.2, 4); addBuoyancyTriangle(0.5, 0, 0.2)"},
    {"aluminumfishingboat_base", 4, "", R"(eaten "metalcrunch", eaten 2 "death", loop "tinyboat")",
     R"(image map "aluminumfishingboat")", R"("e8e8e9" / "ca6e16")", "0.1", "own",
     "addBuoyancyTriangle(0.5, 0.02, 0.4)"},
    {"sailboat_base", 4, "", R"(eaten "woodlarge", eaten 2 "ladydeath")", R"(image map "sailboat")",
     R"("d88c11" / "ecebe3")", "0.1", "own", "addBuoyancyTriangle(0.4, 0.03, 0.4)"},
    {"hovercraft_base", 4, "", R"(eaten "metalcrunch", death "explosion", loop "jetboat")", R"(image map "hovercraft")",
     R"("eac236" / "525a63")", "0.1", "own", "addBuoyancyTriangle(0.5, 0.15, 0.45)"},
    {"windsurfer_base", 4, "", R"(eaten "ladydeath", eaten 2 "windsurfer")", R"(image map "windsurfer")",
     R"("f3d042" / "323768")", "0.15", "own", "addBuoyancyTriangle(0.5, 0.5, 1.3)"},
    {"iceburg_base", 4, "", R"(eaten "iceburg")", R"(image map "iceburg")", R"("d6e1ea")", "0", "own",
     "addBuoyancyTriangle(0.35, -0.3, 0.2); setDensity(1)"},
    {"raft_base", 4, "", R"(eaten "raft")", R"(image map "raft")", R"("e9ca48")", "0", "own",
     "addBuoyancyTriangle(0.45, 0.05, 0.3)"},
    {"jetski_base", 4, "", R"(eaten "metalcrunch", death "explosion")", R"(image map "jetski")",
     R"("7da2b9" / "9b8ba7")", "0", "own", "addBuoyancyTriangle(0.45, 0.08, 0.3)"},
    // 5 Piers
    {"pier_boardwalk1_base", 5, "pier_disp", R"(eaten "woodlarge")", R"(image map "pier_boardwalk1")", R"("644f2b")",
     "0", "own", "addBuoyancyPointAt(-0.5, 0, 1000, 1000); addBuoyancyPointAt(0.5, 0, 1000, 1000)"},
    {"pier_post2_base", 5, "pier_disp", R"(eaten "woodlarge")", R"(image map "pier_post2")", R"("644f2b")", "0", "own",
     "addBuoyancyPointAt(-0.5, 0, 1000, 200); addBuoyancyPointAt(0.5, 0, 1000, 100)"},
    // 6 Swimmers at the surface
    {"swimmermale_base", 6, "swimmer_male_disp", R"(eaten "death")", R"(skeleton "swimmermale")",
     R"("dabf84" / "bc2423")", "1", "own", "createRepulsor"},
    {"swimmerfemale_base", 6, "swimmer_female_disp", R"(eaten "ladydeath")", R"(skeleton "swimmerfemale")",
     R"("c093d0" / "b5691e")", "1", "own", "createRepulsor"},
    {"snorkle_base", 6, "", R"(eaten "death")", R"(skeleton "snorkle")", R"("cfb27b" / "5681be")", "1", "own", ""},
    // 7 Birds and aircraft
    {"seagull_base", 7, "", R"(eaten "seagull")", R"(skeleton "seagull")", R"("eaeae9")", "1", "own",
     "setAnimSpeedThresholds(0.5, 0.2, 4)"},
    {"puffin_base", 7, "", R"(eaten "bird")", R"(skeleton "puffin")", R"("60647a" / "dbdbdf")", "1", "own",
     "setAnimSpeedThresholds(0.5, 0.2, 4)"},
    {"pelican_base", 7, "", R"(eaten "bird")", R"(skeleton "pelican")", R"("dad5c8" / "cf6c19")", "1", "own",
     "setAnimSpeedThresholds(0.5, 0.2, 4)"},
    {"floatplane_base", 7, "", R"(eaten "metalcrunch", eaten 2 "planecrash", death "explosion", loop "prop")",
     R"(image map "floatplane")", R"("a2201f" / "8a8a8a")", "0.1", "own", ""},
    {"jumbojet_base", 7, "", R"(eaten "metalcrunch", eaten 2 "jumbojetcrash", death "explosion", loop "jet")",
     R"(image map "jumbojet")", R"("9fbb6a" / "9fbb6a")", "0.1", "own", "setKeepsAloft(true)"},
    {"fighterjet_base", 7, "",
     R"(eaten "metalcrunch", eaten 2 "fighterjetcrash", death "explosion", loop "jet", fourth "bullet")",
     R"(image map "fighterjet")", R"("90928c")", "0.1", "own", "setDeathEffectBurst; setKeepsAloft(true)"},
    {"helicopter_base", 7, "",
     R"(eaten "metalcrunch", eaten 2 "helicoptercrash", death "explosion", loop "helicopter")",
     R"(skeleton "helicopter")", R"("b10f11" / "6c6e71")", "0.1", "own", "setDeathEffectBurst; setKeepsAloft(true)"},
    {"attackhelicopter_base", 7, "",
     R"(eaten "metalcrunch", eaten 2 "helicoptercrash", death "explosion", loop "helicopter", fourth "missile")",
     R"(skeleton "attackhelicopter")", R"("6b6935" / "8e8f8d")", "0.1", "own",
     "setDeathEffectBurst; setDamageScale(0.025); setKeepsAloft(true)"},
    // 8 Projectiles
    {"missile_base", 8, "missile_disp", R"(death "explosion")", R"(image map "missile")", R"("bebebe" / "a91d1d")", "0",
     "",
     "setSmallObjectHighlight(true), setUpright(true), setSteerFlag(true), setSteerFlag2(false), setSteerFlagB(true), "
     "setSteerFlagD(true), setLifetime(10), setDeathEffectBurst, setDiesOnWall"},
    {"bullet_base", 8, "bullet_disp", "", R"(image map "bullet")", R"("cbcbcb")", "0", "",
     "setSmallObjectHighlight(true), setUpright(true), setSteerFlag(true), setSteerFlag2(false), setSteerFlagB(true), "
     "setSteerFlagD(true), setUprightTurn(true, 30), setLifetime(5), setDiesOnWall"},
    {"torpedo_base", 8, "torpedo_disp", R"(death "explosion")", R"(image map "missile")", R"("c7c7c7" / "ce3736")", "0",
     "",
     "setSmallObjectHighlight(true), setUpright(true), setSteerFlag(true), setSteerFlag2(false), setLifetime(10), "
     "createAirBubbleEmitter, AirBubbleEmitter::setOffset(-0.4, 0), AirBubbleEmitter::setRates(0.1, 8, 0.05, 500), "
     "AirBubbleEmitter::setLifetimeRange(1.5, 2.5), setDeathEffectBurst, setDiesOnWall"},
    {"torpedo_kill", 8, "torpedo_disp", R"(death "explosion")", R"(image map "missile")", R"("c7c7c7" / "ce3736")", "0",
     "",
     "setSmallObjectHighlight(true), setUpright(true), setSteerFlag(true), setSteerFlag2(false), setLifetime(10), "
     "createAirBubbleEmitter, AirBubbleEmitter::setOffset(-0.4, 0), AirBubbleEmitter::setRates(0.1, 8, 0.05, 500), "
     "AirBubbleEmitter::setLifetimeRange(1.5, 2.5), setDeathEffectBurst, setDiesOnWall"},
};

// The registration order, which gives the type ids and the edible kinds their numbers.
const char* const kRegistrationOrder[] = {
    "biologist_base",
    "kid_base",
    "fisherman_base",
    "clownfish_base",
    "barracuda_base",
    "greatwhiteshark_base",
    "whitetipshark_base",
    "fish_base",
    "fish_slider",
    "goldfish_base",
    "dolphin_base",
    "salmon_base",
    "crocodile_base",
    "killerwhale_base",
    "spermwhale_base",
    "spermwhale_slider",
    "bluewhale_base",
    "bluewhale_slider",
    "turtle_base",
    "frog_base",
    "walrus_base",
    "polarbear_base",
    "sealion_base",
    "beluga_base",
    "beluga_slider",
    "underwatercar_base",
    "phytoplankton1_base",
    "phytoplankton2_base",
    "plankton1_base",
    "plankton2_base",
    "plankton3_base",
    "krill_base",
    "shrimp_base",
    "lobster_base",
    "personalsubmarine_base",
    "jumbosquid_base",
    "kraken_base",
    "lochness_base",
    "jellyfish_base",
    "octopus_base",
    "squid_base",
    "dory_base",
    "manatee_base",
    "penguin_base",
    "penguin_slider",
    "mermaid_base",
    "merman_base",
    "narwhal_base",
    "seahorse_base",
    "swordfish_base",
    "yellow_base",
    "aircraftcarrier_base",
    "destroyer_base",
    "tallship_base",
    "yacht_base",
    "ferry_base",
    "steamboat_base",
    "oilplatform_base",
    "oiltanker_base",
    "nuclearsubmarine_base",
    "cruise_base",
    "rowboat_base",
    "canoe_base",
    "kayak_base",
    "aluminumfishingboat_base",
    "sailboat_base",
    "hovercraft_base",
    "windsurfer_base",
    "iceburg_base",
    "raft_base",
    "pier_boardwalk1_base",
    "pier_post2_base",
    "jetski_base",
    "swimmermale_base",
    "swimmerfemale_base",
    "snorkle_base",
    "scuba_base",
    "seagull_base",
    "puffin_base",
    "pelican_base",
    "floatplane_base",
    "fighterjet_base",
    "attackhelicopter_base",
    "helicopter_base",
    "missile_base",
    "bullet_base",
    "torpedo_base",
    "torpedo_kill",
    "jumbojet_base",
};

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or null
// when no row has the name. It links the two orders: the table is sorted by group, while
// registration mixes groups, with crocodile_base of group 2 coming right after salmon_base of
// group 1.
const CreatureRow* findRow(const char* name)
{
    // A linear search is run for every registered name. If two rows had the same name, the first
    // would win and the second could never be reached.
    for (const CreatureRow& row : kCreatures) {
        // The names are C strings, so their characters must be compared; == would compare
        // addresses, which need not be equal for equal literals in two tables.
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    // Reached when the order list names something that has no row, for example after a row was
    // renamed in one place only. The caller has to test for it.
    return nullptr;
}

// Reduces a setting to the bare name that a "without" item gives, so that the two can be compared
// whatever arguments the group passes. For example setSteerFlag(true) becomes setSteerFlag, and
// AirBubbleEmitter::setOffset(0.15, -0.08) keeps its qualifier and becomes
// AirBubbleEmitter::setOffset.
std::string operationName(const std::string& item)
{
    // A setting without arguments, such as createSwimBiteAnim, has neither character. The search
    // then gives npos, and substr takes the text to its end, so the whole item is the name. An
    // empty item gives an empty name.
    const std::size_t end = item.find_first_of("( ");
    return item.substr(0, end);
}

// The group's settings with the row's own in their place, in the recipe's notation.
std::string settingsOf(const CreatureRow& row)
{
    // The row's extra column is sorted into two heaps before the group is read: names to leave out
    // and settings to add. For phytoplankton1_base, omitted becomes setSteerFlag, and own becomes
    // "setUpright(false), setSpareByte(true)".
    std::vector<std::string> omitted;
    std::string own;
    // The item is taken by value because the "instead of" note is cut off it below.
    for (std::string item : CatalogueRecipe::splitSettings(row.other)) {
        // The 8 is the length of "without " with its blank and must match the substr below. An
        // item shorter than that simply compares unequal.
        if (item.compare(0, 8, "without ") == 0) {
            // What is left must be the bare operation name, with no arguments, because it is
            // compared with the result of operationName.
            omitted.push_back(item.substr(8));
            continue;
        }
        // The part after "instead of" only tells the reader which group value is replaced; it is
        // not checked against the group. "setUpright(false) instead of (true)" is cut to
        // "setUpright(false)". The group's setUpright(true) stays in the text, and the row's value
        // takes effect by following it. This can work only for settings that stand before the
        // row's own, so in groups 0 and 5 not for those after the "(per entry)" mark.
        const std::size_t instead = item.find(" instead of ");
        if (instead != std::string::npos)
            item.erase(instead);
        // Joins with a comma whatever separator the table used, so the row's settings read like
        // the group's. The separator is left out before the first item.
        own += (own.empty() ? "" : ", ") + item;
    }

    std::string group;
    // Records that the group had a "(per entry)" mark, even if the row had nothing to put there,
    // so that the row's settings are not added a second time at the end.
    bool placed = false;
    for (std::string item : CatalogueRecipe::splitSettings(kGroupSettings[row.group])) {
        // The mark must be an item of its own in the group text, spelled exactly like this.
        // Otherwise it would stay in the settings as if it were an operation, and the row's
        // settings would move to the end.
        if (item == "(per entry)") {
            // All of the row's settings go in here as one piece. For biologist_base,
            // addBuoyancyPointAt(0, -0.35, 0, 5000) lands between setUprightTurn(true, 0) and the
            // group's addBuoyancyPoint(3500, -3500), so the row's point is added first.
            item = own;
            placed = true;
        }
        for (const std::string& name : omitted) {
            // Whole names are compared, not beginnings. "without setSteerFlag" therefore removes
            // setSteerFlag(true) from group 1 but keeps setSteerFlag2(false), which a prefix test
            // would drop as well.
            if (operationName(item) == name)
                item.clear();
        }
        // Skips items cleared just above, and a mark replaced by an empty text, so that neither
        // leaves a doubled comma behind.
        if (!item.empty())
            group += (group.empty() ? "" : ", ") + item;
    }
    // Groups without the mark get the row's settings last, which is what lets them override the
    // group. For aircraftcarrier_base the result is "applyWalkerPreset, addBuoyancyTriangle(0.4,
    // 0.02, 0.2), setDeathEffectBurst". For scuba_base the second setRates, with 0.03, 1 and 200,
    // comes after the group's.
    if (!placed && !own.empty())
        group += (group.empty() ? "" : ", ") + own;

    // The first operand must be a std::string, since two plain character pointers cannot be added.
    std::string settings = std::string(row.sounds) + ", " + row.look;
    // Tests the first character, so the field may be empty but not null. Without the test, a row
    // with no colours would get the bare word "colours" in its settings.
    if (*row.colours)
        settings += std::string(", colours ") + row.colours;
    // The operations come after sounds, look, colours and blood. For kid_base the text starts:
    // eaten "death", skeleton "kid", colours "e3edf8" / "45721b", blood 1, setUpright(true).
    return settings + ", blood " + row.blood + ", " + group;
}

} // namespace

// Adds the definitions to this object, which the recipe receives by dereferencing this. Nothing
// here guards against a second call, which would run the recipe again for the same names.
void ElementEntityDefs::addCreatureDefinitions()
{
    // The list drives the loop, not the row table, so a new creature needs an entry in both; a row
    // that the list does not name is never built. Since position decides the numbers, a new name
    // at the end leaves the earlier ones alone, while one in the middle shifts those after it. A
    // name listed twice would be built twice.
    for (const char* name : kRegistrationOrder) {
        const CreatureRow* row = findRow(name);
        // Stops a debug build at a name without a row. With NDEBUG the assert disappears, and the
        // test below skips the name instead of dereferencing null; the entries after it are still
        // built, but one place earlier in the sequence.
        assert(row);
        if (!row)
            continue;
        // Kept in a named variable because the next line passes a bare pointer into it. The text
        // lives until the end of this pass of the loop, so the pointer is valid throughout the
        // call to build but not beyond this pass.
        const std::string settings = settingsOf(*row);
        // The braces fill the recipe's entry by position, so this order must follow the fields of
        // that type. The empty texts hold the places of columns that these tables do not have. The
        // group number is not passed on, as its effect is already contained in the settings text.
        CatalogueRecipe::build(*this, {row->name, "", row->displayKey, settings.c_str(), "", "", row->edibleKind});
    }
}
