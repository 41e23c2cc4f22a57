/*
 * Builds the catalogue's base objects and free bodies, and the first set of level variants, from
 * tables of text. Each name in the registration order is looked up among the objects, then among
 * the bodies; its row is joined into one settings string and handed to CatalogueRecipe::build
 * together with the registry. The order of the stages matters: base rows come first, then variants
 * with a picture of their own, then the record of who owns geometry and the reading of the
 * geometry file, and last the other variants, which copy bases whose geometry is settled by then.
 */
#include "game/catalogue/CatalogueRecipe.h"
#include "game/catalogue/ElementEntityDefs.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An object: a static body in the layer's second tree that never threatens a player. Its eaten
// sound is a sound name; its picture an image map, a skeleton or a swaying plant ("sway" and the
// plant's cell, configured by kSways).
struct ObjectRow {
    // Has to be listed in kRegistrationOrder as well, because the table is reached only through
    // that list and an unlisted row is never built.
    const char* name;
    // May be shared between rows: the three houses all use "house_disp".
    const char* displayKey;
    // Written bare; buildObject adds the keyword and the quotes, so ring becomes eaten "ring".
    const char* eatenSound;
    // Already in the recipe's notation, inner quotes included, and passed on unchanged unless it
    // starts with "sway ", in which case pictureOf replaces the whole text.
    const char* picture;
    // One quoted value, or two parted by a slash. Empty leaves the colours setting out altogether,
    // as for "mantle1_base".
    const char* colours;
    // True adds setDrawParam(0.35) to the settings; false adds nothing.
    bool drawParam;
    // After the sprite: the short forms "pass", "solid" and "\"T\" cond c code r list l".
    const char* rules;
    // The open chest is written as its own kind under the name "treasurechest" and the closed
    // chest as that same name, so the two share a kind whose name is neither row's.
    const char* edibleKind;
    // Further settings, placed behind the fixed ones, so the setBloodAmount(0.1) of
    // "starfish_base" comes after the setBloodAmount(0) that all objects are given. Empty when
    // there are none; null is not allowed, since the text is made into a std::string.
    const char* other;
};

// A free body: the crab, the steered bodies, and what floats or sinks.
struct BodyRow {
    // Must not repeat a name from kObjects: the objects are searched first, so a body of the same
    // name would never be found.
    const char* name;
    const char* displayKey;
    const char* eatenSound;
    const char* picture;
    const char* colours;
    // Must not be empty: buildBody puts the word blood in front of it in any case, and an empty
    // text would leave that setting without its number. Bloodless bodies say "0".
    const char* blood;
    // Handed to the recipe apart from the settings. Empty adds no rule text, as for "crab_base".
    const char* rules;
    // A second physical form of a thing names the first form's kind: "popcan_garbage1" counts as
    // "popcan_base", so both add to one counter.
    const char* edibleKind;
    // Holds the draw parameter where one is wanted, since bodies have no separate flag for it as
    // objects do.
    const char* other;
    // Buoyancy points in the order added; dampings; fixtures; the water flags; the steering.
    const char* buoyancy;
    // A term may name the medium it holds in or leave it out: the buoy gives four values, in and
    // out of water for linear and angular each, while the moon gives one linear and one angular
    // value for both.
    const char* damping;
    const char* fixtures;
    // Splash and waves are separate settings; "helmet_base" turns the splash off and says nothing
    // about waves.
    const char* water;
    // One text is a placeholder: "walker (below), passes walls" is compared exactly in buildBody
    // and exchanged for kCrabWalker. Rewording it in the crab's row alone would send the
    // placeholder itself to the recipe. Other texts pass through unchanged.
    const char* steering;
};

// The full configuration behind a "sway" picture, kept apart because an object's row has room for
// the cell alone.
struct SwayRow {
    // The object's name, not the cell's, is the key, so renaming a swaying object means renaming
    // it here too.
    const char* name;
    // This is the cell that reaches the recipe. The one written after "sway " in the object's row
    // is not read, so a change made there alone has no effect.
    const char* cell;
    const char* grid;
    // Pasted into the picture text as it stands, so the commas between the numbers belong to it.
    const char* parameters;
    // A number, unlike the texts beside it, and therefore formatted by pictureOf.
    double anchor;
};

// A copy of a registered base for one level or role: its changes in the order made, in the
// recipe's short forms, and the kind it counts as ("none" for none).
struct VariantRow {
    const char* name;
    // Has to be registered before the variant is built. No row here copies another row of this
    // table; if one did, the two passes of addBaseDefinitions would decide whether its base exists
    // yet.
    const char* base;
    // The order of the changes is kept. A row that clears and then adds rules writes "cleared"
    // ahead of them, as "rubberducky_ducky1" does. A plain copy says "none".
    const char* changes;
    // Names the kind itself, which need not be the base: "humanskull_physic_grownorm" copies
    // "humanskull_physic" but counts as "humanskull_base", because its base has no kind of its own
    // either.
    const char* edibleKind;
};

// The crab's walk, the one walking creature of this builder.
const char* const kCrabWalker = "setUpright(true), setSteerFlag(true), setSteerFlag2(false), "
                                "setSteerFlags(true, false), setSteerFlagD(true), "
                                "setAnimSpeedThresholds(4.0, 0.25, 8.0)";

// A row's position here has no effect, since rows are found by name and kRegistrationOrder sets
// the sequence. Rows may share a picture and differ in tint: "mantle1_base" and "outercore1_base"
// both draw "mantle1", one with colour (1, 0, 0, 1) and the other with (1, 0.7, 0, 1).
const ObjectRow kObjects[] = {
    {"bucket_base", "bucket_disp", "bucket", R"(image map "bucket")", R"("cbcbcb")", false, "pass", "own", ""},
    {"armour_breastplate_base", "armour_breastplate_disp", "ring", R"(image map "armour_breastplate")", R"("b9b9b9")",
     false, "pass", "own", ""},
    {"armour_gauntlet_base", "armour_gauntlet_disp", "ring", R"(image map "armour_gauntlet")", R"("b9b9b9")", false,
     "pass", "own", ""},
    {"armour_helmet_base", "armour_helmet_disp", "ring", R"(image map "armour_helmet")", R"("b9b9b9")", false, "pass",
     "own", ""},
    {"sunkenpiratesship_base", "sunkenpiratesship_disp", "tallship", R"(image map "sunkenpiratesship")", R"("847659")",
     false, "pass", "own", ""},
    {"doubloon_base", "doubloon_disp", "coin", R"(image map "doubloon")", R"("e2ce6f")", false, "", "own", ""},
    {"humanskull_base", "humanskull_disp", "bone", R"(image map "humanskull")", R"("e8e3ce")", false, "", "own", ""},
    {"goldbar_base", "goldbar_disp", "ring", R"(image map "goldbar")", R"("e4d05f")", false, "", "own", ""},
    {"tricorn_base", "tricorn_disp", "hat", R"(image map "tricorn")", R"("866b44")", false, "", "own", ""},
    {"anchor_base", "anchor_disp", "ring", R"(image map "anchor")", R"("b9b5b6")", false, "", "own", ""},
    {"cutlass_base", "cutlass_disp", "sword", R"(image map "cutlass")", R"("dfe0db" / "e3db85")", false, "", "own", ""},
    {"crust1_base", "crust_disp", "stonea", R"(image map "rock_middle1")", R"("bbbbbb")", false, "", "own",
     "setColour(0.8, 0.5, 0.5, 1)"},
    {"crust2_base", "crust_disp", "stonea", R"(image map "rock_middle2")", R"("bbbbbb")", false, "", "own",
     "setColour(0.8, 0.5, 0.5, 1)"},
    {"mantle1_base", "mantle_disp", "stonea", R"(image map "mantle1")", "", false, "", "own", "setColour(1, 0, 0, 1)"},
    {"outercore1_base", "outercore_disp", "stonea", R"(image map "mantle1")", "", false, "", "own",
     "setColour(1, 0.7, 0, 1)"},
    {"innercore1_base", "innercore_disp", "stonea", R"(image map "core")", "", false, "", "own",
     "setColour(1, 1, 1, 1)"},
    {"jump_hoop_base", "jump_hoop_disp", "ring", R"(skeleton "jump_hoop")", R"("abacad")", true, "pass", "own", ""},
    {"jump_hoop_damager", "jump_hoop_disp", "ring", R"(image map "jump_hoop")", R"("abacad")", true,
     R"(pass; "player" cond 1 code 3 list 0; "beachball_base" cond 1 code 1 list 0)", "", "setDamage(160)"},
    {"seaweed_base", "seaweed_disp", "squish", R"(sway "seaweed1")", R"("9cb975")", true, "pass", "own", ""},
    {"seaweed2_base", "seaweed_disp", "squish", R"(sway "seaweed2")", R"("9cb975")", true, "pass", "own", ""},
    {"anemone_base", "anemone_disp", "squish", R"(sway "anemone")", R"("613671" / "e0bed8")", true, "pass", "own", ""},
    {"pillarcoral1_base", "pillarcoral_disp", "stonea", R"(image map "pillarcoral1")", R"("e2b068")", true, "pass",
     "own", ""},
    {"pillarcoral2_base", "pillarcoral_disp", "stonea", R"(image map "pillarcoral2")", R"("e2b068")", true, "pass",
     "own", ""},
    {"redcoral1_base", "redcoral_disp", "stonea", R"(image map "redcoral1")", R"("9e404b")", true, "pass", "own", ""},
    {"redcoral2_base", "redcoral_disp", "stonea", R"(image map "redcoral2")", R"("9e404b")", true, "pass", "own", ""},
    {"braincoral1_base", "braincoral_disp", "stonea", R"(image map "braincoral1")", R"("eadd7d")", true, "pass", "own",
     ""},
    {"braincoral2_base", "braincoral_disp", "stonea", R"(image map "braincoral2")", R"("eadd7d")", true, "pass", "own",
     ""},
    {"staghorncoral1_base", "staghorncoral_disp", "stonea", R"(image map "staghorncoral1")", R"("679795")", true,
     "pass", "own", ""},
    {"staghorncoral2_base", "staghorncoral_disp", "stonea", R"(image map "staghorncoral2")", R"("679795")", true,
     "pass", "own", ""},
    {"pearl_base", "pearl_disp", "bone", R"(image map "pearl")", R"("ecebe2")", true, "pass", "own", ""},
    {"lifeguardtower_base", "lifeguardtower_disp", "woodlarge", R"(image map "lifeguardtower")",
     R"("beb7a9" / "65563e")", true, "pass", "own", ""},
    {"lighthouse_base", "lighthouse_disp", "stonea", R"(image map "lighthouse")", R"("dbdbdb" / "a22d30")", true,
     "pass", "own", ""},
    {"palmtree_base", "palmtree_disp", "tree", R"(sway "palmtree")", R"("8d7b58" / "4d6b1c")", true, "pass", "own", ""},
    {"barnacle2_base", "barnacle_disp", "bone", R"(image map "barnacle_body2")", R"("928ba1")", true, "pass", "own",
     "setDamageScale(0.025)"},
    {"barnacle4_base", "barnacle_disp", "bone", R"(image map "barnacle_body4")", R"("c3b79d" / "5f5362")", true, "pass",
     "own", "setDamageScale(0.025)"},
    {"clam_base", "clam_disp", "crunchsquish", R"(skeleton "clam")", R"("cbc4a5" / "e7d286")", true, "", "own",
     "setAnimBlendTime(0.3)"},
    {"oyster_base", "oyster_disp", "crunchsquish", R"(skeleton "oyster")", R"("a49478" / "efe3d2")", true, "", "own",
     "setAnimBlendTime(0.3)"},
    {"treasurechest_open_base", "treasurechest_disp", "woodlarge", R"(skeleton "treasurechest_open")",
     R"("5a4328" / "9d915a")", true, "", R"(own, as "treasurechest")", "setAnimBlendTime(0.3)"},
    {"treasurechest_close_base", "treasurechest_disp", "woodlarge", R"(skeleton "treasurechest_close")",
     R"("5a4328" / "9d915a")", true, "", R"(as "treasurechest")", "setAnimBlendTime(0.3)"},
    {"woodenbarrel_shadow", "woodenbarrel_disp", "woodlarge", R"(image map "woodenbarrel")", R"("88734c" / "b6b5b3")",
     true, "pass", R"(as "woodenbarrel_base")", "setAnimBlendTime(0.3)"},
    {"popcan_base", "popcan_disp", "popcan", R"(image map "popcan")", R"("c01b1b" / "aeaeae")", false, "pass", "own",
     ""},
    {"beerbottle_base", "beerbottle_disp", "glass", R"(image map "beerbottle")", R"("956733" / "956733")", false,
     "pass", "own", ""},
    {"bottlecap_base", "bottlecap_disp", "coin", R"(image map "bottlecap")", R"("9b9b9b")", false, "pass", "own", ""},
    {"starfish_base", "starfish_disp", "fish", R"(image map "starfish")", R"("e9aa3c")", false, "pass", "own",
     "setBloodAmount(0.1)"},
    {"house_base", "house_disp", "stonea", R"(image map "house")", R"("2d6dce" / "a39fb8")", false, "pass", "own", ""},
    {"house2_base", "house_disp", "stonea", R"(image map "house2")", R"("e2d03e" / "a39fb8")", false, "pass", "own",
     ""},
    {"house3_base", "house_disp", "stonea", R"(image map "house3")", R"("c11831" / "a39fb8")", false, "pass", "own",
     ""},
    {"aquariumbuilding_base", "aquariumbuilding_disp", "stonea", R"(image map "aquariumbuilding")",
     R"("3864b5" / "eaeae7")", false, "pass", "own", ""},
    {"mine_base", "mine_disp", "metalcrunch", R"(image map "mine")", R"("757070")", false, "", "own",
     R"(setDeathSound("explosion"))"},
};

// As with the objects, the position of a row does not matter. Empty columns are dropped when the
// settings are joined, so a body states just what it needs: "goldbar_physic" has a buoyancy
// centre, a density and a friction, but no damping, water flags or steering.
const BodyRow kBodies[] = {
    {"crab_base", "crab_disp", "crunchsquish", R"(skeleton "crab")", R"("98714b")", "0.3", "", "own",
     "setDrawParam(0.35)", "centre (3500, 0)", "", "", "", "walker (below), passes walls"},
    {"beachball_base", "beachball_disp", "beachball", R"(image map "beachball")", R"("fafafa" / "f7d63c")", "0", "",
     "own", "setDrawParam(0.35)", "ring of 10 (500, 1200)", "linear in water 3, linear out of water 1, angular 1",
     "density 0.05, friction 0.5, restitution 0.5, spin range 2", "splash off, waves on", "preset"},
    {"buoy_base", "buoy_disp", "mediummetal", R"(image map "buoy")", R"("af2223")", "0", "", "own",
     "setDrawParam(0.35)", "(0, 1) (4000, -4000); (0, 0.6) (0, 5000); (-0.6, 0.5) (0, 500); (0.6, 0.5) (0, 500)",
     "linear in water 3, linear out of water 0.3, angular in water 3, angular out of water 0.3", "density 0.4",
     "splash off, waves on", "preset"},
    {"mackerel_base", "mackerel_disp", "fish", R"(image map "mackerel")", R"("6f8f75")", "1", "", "own",
     "setDrawParam(0.35)", "(-0.5, 0) (1000, 200); (0.5, 0) (1000, 200)", "linear in water 8, angular out of water 0.1",
     "friction 0.1", "splash on, waves on", "preset, swim-bite animation"},
    {"fishfood_base", "fishfood_disp", "bone", R"(image map "fishfood")", R"("d45f33" / "a92f23")", "0", "", "own", "",
     "", "linear in water 8, angular out of water 0.1", "", "", "preset"},
    {"humanskull_physic", "humanskull_disp", "bone", R"(image map "humanskull")", R"("e8e3ce")", "0", "",
     R"(as "humanskull_base")", "setFoodValue(5)", "centre (3500, -1500)", "linear in water 4",
     "density 0.5, friction 0.2", "", ""},
    {"humanskull_physic_push", "humanskull_disp", "bone", R"(image map "humanskull")", R"("e8e3ce")", "0", "",
     R"(as "humanskull_base")", "setFoodValue(5)", "centre (3500, -500)", "linear in water 4",
     "density 0.25, friction 0.2", "", ""},
    {"goldbar_physic", "goldbar_disp", "ring", R"(image map "goldbar")", R"("e4d05f")", "0", "", R"(as "goldbar_base")",
     "", "centre (3500, -3000)", "", "density 8, friction 0.4", "", ""},
    {"earthchunk2_base", "earthchunk_disp", "stonea", R"(image map "earthchunk2")", R"("d10e0e" / "f0900f")", "0", "",
     "own", "", "", "linear 0.2, angular 0", "", "", ""},
    {"earthchunk3_base", "earthchunk_disp", "stonea", R"(image map "earthchunk3")", R"("f0d03c" / "de7d0b")", "0", "",
     "own", "", "", "linear 0.2, angular 0", "", "", ""},
    {"moon_base", "moon_disp", "stonea", R"(image map "planet_rockey")", R"("a6a5a5")", "0", "", "own", "", "",
     "linear 0.2, angular 0", "", "", ""},
    {"woodenbarrel_base", "woodenbarrel_disp", "woodlarge", R"(image map "woodenbarrel")", R"("88734c" / "b6b5b3")",
     "0", "solid", "own", "", "(0, -0.5) (1000, 1000); (0, 0.5) (1000, 1000)", "", "density 0.5, friction 0.2",
     "splash off, waves on", ""},
    {"woodencrate_base", "woodencrate_disp", "woodlarge", R"(image map "woodencrate")", R"("c2a674")", "0", "solid",
     "own", "", "(-0.5, 0) (1000, 1000); (0.5, 0) (1000, 1000)", "", "density 0.05, friction 0.2",
     "splash off, waves on", ""},
    {"woodencratesquare_base", "woodencrate_disp", "woodlarge", R"(image map "woodencrate")", R"("c2a674")", "0",
     "solid", R"(as "woodencrate_base")", "", "(-0.5, 0) (1000, 1000); (0.5, 0) (1000, 1000)", "", "density 0.05",
     "splash off, waves on", ""},
    // The duck's keel weighs as the buoy's does, out of the water as in it. A keel that pulled only
    // under water left a duck rolled past its side with the keel in the air and its lifts, below its
    // middle, holding it on its back; the world has no gravity, so no body or picture could right it.
    {"rubberducky_base", "rubberducky_disp", "duck", R"(image map "rubberducky")", R"("e7cd5b")", "0", "solid", "own",
     "", "(0, 1) (4000, -4000); (-0.4, 0.3) (0, 4000); (0.4, 0.3) (0, 4000); centre (3500, 0)", "",
     "density 0.3, friction 0.2", "splash off, waves on", ""},
    {"lifering_base", "lifering_disp", "plasticlarge", R"(image map "lifering")", R"("e18b25")", "0", "solid", "own",
     "", "triangle (0.4, 0, 0)", "", "density 0.3, friction 0.2", "splash off, waves on", ""},
    {"lifevest_base", "lifevest_disp", "rip", R"(image map "lifevest")", R"("e5853e")", "0", "solid", "own", "",
     "triangle (0.4, 0, 0)", "", "density 0.3, friction 0.2", "splash off, waves on", ""},
    {"log_base", "log_disp", "tree", R"(image map "log")", R"("8d6e49")", "0", "solid", "own", "",
     "(0, -0.5) (1000, 1000); (0, 0.5) (1000, 1000)", "", "friction 0.2", "splash off, waves on", ""},
    {"helmet_base", "helmet_disp", "metalcrunch", R"(image map "helmet")", R"("b7ae5c" / "b7ccd5")", "0", "pass", "own",
     "", "", "", "", "splash off", ""},
    {"popcan_garbage1", "popcan_disp", "popcan", R"(image map "popcan")", R"("c01b1b" / "aeaeae")", "0", "",
     R"(as "popcan_base")", "", "centre (1000, -300)",
     "linear in water 3, angular out of water 0.001, angular in water 0.6", "density 0.3", "", "preset"},
    {"beerbottle_garbage1", "beerbottle_disp", "glass", R"(image map "beerbottle")", R"("956733" / "956733")", "0", "",
     R"(as "beerbottle_base")", "", "centre (1000, -700)",
     "linear in water 3, angular out of water 0.001, angular in water 0.6", "", "", "preset"},
    {"bottlecap_garbage1", "bottlecap_disp", "coin", R"(image map "bottlecap")", R"("9b9b9b")", "0", "",
     R"(as "bottlecap_base")", "", "centre (1000, -450)",
     "linear in water 3, angular out of water 0.001, angular in water 0.6", "", "", "preset"},
    {"coconut_base", "coconut_disp", "coconut", R"(image map "coconut")", R"("664924")", "0", "solid", "own",
     "setEatenSoundVolume(4)", "centre (2000, 2500)", "linear out of water 0.5, linear in water 3", "friction 0.2",
     "splash off, waves on", ""},
};

// Holds one row for each of the four "sway" pictures in kObjects; a fifth such object needs a row
// here as well.
const SwayRow kSways[] = {
    {"seaweed_base", "seaweed1", "7, 7", "10, 0.1, 5, 13.1, 0.03, 5", 0.1},
    {"seaweed2_base", "seaweed2", "7, 7", "10, 0.07, 5, 13.1, 0.02, 5", 0.1},
    {"anemone_base", "anemone", "7, 7", "10, 0.1, 10, 13.1, 0.03, 10", 0.1},
    {"palmtree_base", "palmtree", "2, 2", "2, 0.1, 5, 13.1, 0.01, 10", 0.05},
};

// The registration order, which gives the type ids and the edible kinds their numbers.
const char* const kRegistrationOrder[] = {
    "crab_base",
    "beachball_base",
    "buoy_base",
    "mackerel_base",
    "fishfood_base",
    "bucket_base",
    "armour_breastplate_base",
    "armour_gauntlet_base",
    "armour_helmet_base",
    "sunkenpiratesship_base",
    "doubloon_base",
    "humanskull_base",
    "humanskull_physic",
    "humanskull_physic_push",
    "goldbar_base",
    "goldbar_physic",
    "tricorn_base",
    "anchor_base",
    "cutlass_base",
    "crust1_base",
    "crust2_base",
    "mantle1_base",
    "outercore1_base",
    "innercore1_base",
    "earthchunk2_base",
    "earthchunk3_base",
    "moon_base",
    "jump_hoop_base",
    "jump_hoop_damager",
    "seaweed_base",
    "seaweed2_base",
    "anemone_base",
    "pillarcoral1_base",
    "pillarcoral2_base",
    "redcoral1_base",
    "redcoral2_base",
    "braincoral1_base",
    "braincoral2_base",
    "staghorncoral1_base",
    "staghorncoral2_base",
    "pearl_base",
    "lifeguardtower_base",
    "lighthouse_base",
    "palmtree_base",
    "barnacle2_base",
    "barnacle4_base",
    "clam_base",
    "oyster_base",
    "treasurechest_open_base",
    "treasurechest_close_base",
    "woodenbarrel_base",
    "woodenbarrel_shadow",
    "woodencrate_base",
    "woodencratesquare_base",
    "rubberducky_base",
    "lifering_base",
    "lifevest_base",
    "log_base",
    "helmet_base",
    "popcan_base",
    "popcan_garbage1",
    "beerbottle_base",
    "beerbottle_garbage1",
    "bottlecap_base",
    "bottlecap_garbage1",
    "starfish_base",
    "house_base",
    "house2_base",
    "house3_base",
    "aquariumbuilding_base",
    "mine_base",
    "coconut_base",
};

// Two rows name a picture of their own, "biologist_lifeguard1" and "fisherman_fisherman1", and
// these are built in the first pass, before "biologist_lab1" although it stands above them. The
// table's order is therefore the order of registration only within each pass, and giving a row a
// picture moves it ahead of all rows without one.
const VariantRow kFirstVariants[] = {
    {"biologist_lab1", "biologist_base", "inanimate, still steering, fast update, pass", R"(as "biologist_base")"},
    {"biologist_lab2", "biologist_base", "pass, evade (4, 0.75, 20)", R"(as "biologist_base")"},
    {"biologist_barrel1", "biologist_base", "fast update, evade (4, 0.1, 1)", R"(as "biologist_base")"},
    {"biologist_grass2", "biologist_base", "inanimate, fast update, pass", R"(as "biologist_base")"},
    {"biologist_lifeguard1", "biologist_base",
     R"(key "lifeguard_disp", skeleton "lifeguard", inanimate, still steering, pass)", R"(as "biologist_base")"},
    {"kid_sink1", "kid_base", "inanimate, fast update, still steering, pass", "none"},
    {"fisherman_fisherman1", "fisherman_base", R"(skeleton "fishermanboat", inanimate, still steering, pass)",
     R"(as "fisherman_base")"},
    {"fisherman_pier1", "fisherman_base", "none", R"(as "fisherman_base")"},
    {"fisherman_pier2", "fisherman_base", "growth x3", R"(as "fisherman_base")"},
    {"bucket_pier1", "bucket_base",
     "animate, density 0.5, buoyancy centre (3000, -300), splash off, waves on, friction 0.2, blood 0, cleared",
     R"(as "bucket_base")"},
    {"woodenbarrel_barrel1small", "woodenbarrel_base", "growth x1", R"(as "woodenbarrel_base")"},
    {"woodenbarrel_barrel1large", "woodenbarrel_base", "growth x2", R"(as "woodenbarrel_base")"},
    {"woodenbarrel_normal", "woodenbarrel_base", "growth x1, inanimate", R"(as "woodenbarrel_base")"},
    {"woodenbarrel_plankton1a", "woodenbarrel_base", "growth x1", R"(as "woodenbarrel_base")"},
    {"woodenbarrel_pier1", "woodenbarrel_base", "growth x1", R"(as "woodenbarrel_base")"},
    {"woodencrate_normal", "woodencrate_base", "growth x1", R"(as "woodencrate_base")"},
    {"woodencratesquare_normal", "woodencratesquare_base", "friction 0.5", R"(as "woodencrate_base")"},
    {"rubberducky_normal", "rubberducky_base", "none", R"(as "rubberducky_base")"},
    {"rubberducky_ducky1", "rubberducky_base", R"(cleared, "player" cond 2 code 1 list 0, pass)",
     R"(as "rubberducky_base")"},
    {"lifering_normal", "lifering_base", "none", R"(as "lifering_base")"},
    {"lifevest_normal", "lifevest_base", "none", R"(as "lifevest_base")"},
    {"log_coconut2", "log_base",
     R"(inanimate, damage 329.2, "player" cond 2 code 3 flag list 1, "coconut_base" cond 1 code 2 list 1)",
     R"(as "log_base")"},
    {"log_static", "log_base", "inanimate, cleared, pass", R"(as "log_base")"},
    {"doubloon_static", "doubloon_base", "inanimate, cleared, pass", R"(as "doubloon_base")"},
    {"humanskull_static", "humanskull_base", "inanimate, cleared, pass", R"(as "humanskull_base")"},
    {"humanskull_physic_grownorm", "humanskull_physic", "growth x1", R"(as "humanskull_base")"},
    {"goldbar_static", "goldbar_base", "inanimate, cleared, pass", R"(as "goldbar_base")"},
    {"fishfood_sink1a", "fishfood_base", "buoyancy centre (2000, -700)", R"(as "fishfood_base")"},
    {"fishfood_sink1b", "fishfood_base", "buoyancy centre (1000, -200)", R"(as "fishfood_base")"},
    {"tricorn_static", "tricorn_base", "inanimate, cleared, pass", R"(as "tricorn_base")"},
    {"anchor_static", "anchor_base", "inanimate, cleared, pass", R"(as "anchor_base")"},
    {"cutlass_static", "cutlass_base", "inanimate, cleared, pass", R"(as "cutlass_base")"},
    {"helmet_static", "helmet_base", "inanimate", R"(as "helmet_base")"},
    {"beerbottle_static", "beerbottle_base", "inanimate", R"(as "beerbottle_base")"},
    {"bottlecap_static", "bottlecap_base", "inanimate", R"(as "bottlecap_base")"},
    {"starfish_static", "starfish_base", "inanimate", R"(as "starfish_base")"},
    {"house_static", "house_base", "inanimate", R"(as "house_base")"},
    {"house2_static", "house2_base", "inanimate", R"(as "house2_base")"},
    {"house3_static", "house3_base", "inanimate", R"(as "house3_base")"},
    {"house_sink1a", "house_base", R"("missile_base" cond 1 code 1 list 0, inanimate)", R"(as "house_base")"},
    {"house2_sink1a", "house2_base", R"("missile_base" cond 1 code 1 list 0, inanimate)", R"(as "house2_base")"},
    {"house3_sink1a", "house3_base", R"("missile_base" cond 1 code 1 list 0, inanimate)", R"(as "house3_base")"},
    {"aquariumbuilding_dolphin2", "aquariumbuilding_base", "inanimate", R"(as "aquariumbuilding_base")"},
    {"popcan_static", "popcan_base", "inanimate", R"(as "popcan_base")"},
    {"mine_mines1", "mine_base", "inanimate, damage 350, burst death, any cond 1 code 5 list 0", R"(as "mine_base")"},
    {"mine_pac1", "mine_base", "inanimate, damage 500, burst death, any cond 1 code 5 list 0", R"(as "mine_base")"},
    {"coconut_1", "coconut_base", "none", R"(as "coconut_base")"},
    {"palmtree_barrel1", "palmtree_base", "growth x2", R"(as "palmtree_base")"},
    {"lifeguardtower_nocollide", "lifeguardtower_base", "none", R"(as "lifeguardtower_base")"},
    {"lifeguardtower_collide", "lifeguardtower_base", R"("player" cond 2 code 1 list 0)",
     R"(as "lifeguardtower_base")"},
    {"lighthouse_collide", "lighthouse_base", R"("player" cond 2 code 1 list 0)", R"(as "lighthouse_base")"},
    {"lighthouse_nocollide", "lighthouse_base", "pass", R"(as "lighthouse_base")"},
    {"lighthouse_sink1a", "lighthouse_base", R"("missile_base" cond 1 code 1 list 0, pass)", R"(as "lighthouse_base")"},
    {"clam_plankton1", "clam_base", "pass", R"(as "clam_base")"},
    {"clam_normal", "clam_base", "pass", R"(as "clam_base")"},
    {"oyster_clampdown1", "oyster_base", "damage 2160, pass", R"(as "oyster_base")"},
    {"oyster_clampdown3", "oyster_base", "damage 130.8, pass", R"(as "oyster_base")"},
    {"treasurechest_open_static", "treasurechest_open_base", "pass", R"(as "treasurechest")"},
    {"treasurechest_open_physic", "treasurechest_open_base", "animate, buoyancy centre (3500, -1500), friction 0.2",
     R"(as "treasurechest")"},
    {"treasurechest_close_static", "treasurechest_close_base", "pass", R"(as "treasurechest")"},
};

// Exact comparison, first match wins. Null is an ordinary answer here: it tells addBaseDefinitions
// to try the bodies.
const ObjectRow* findObject(const char* name)
{
    for (const ObjectRow& row : kObjects) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

// Asked only after findObject has failed, so null here means that the registration order holds a
// name without a row in either table.
const BodyRow* findBody(const char* name)
{
    for (const BodyRow& row : kBodies) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

// The picture in the recipe's notation; a swaying plant with its whole configuration.
std::string pictureOf(const char* name, const std::string& picture)
{
    // Compares at most the first five characters, so a shorter or empty text is simply unequal and
    // is returned as it came, like the image maps and skeletons.
    if (picture.compare(0, 5, "sway ") != 0)
        return picture;
    for (const SwayRow& sway : kSways) {
        if (std::strcmp(sway.name, name) == 0) {
            // Large enough for any finite double: seventeen digits with sign, point and exponent
            // take at most 24 characters and the terminator.
            char anchor[32];
            // Seventeen significant digits are enough to read back the identical double; 0.1 is
            // written as 0.10000000000000001.
            std::snprintf(anchor, sizeof(anchor), "%.17g", sway.anchor);
            // For "palmtree_base" this gives PlantSway("palmtree", 2, 2, 2, 0.1, 5, 13.1, 0.01,
            // 10, 0.050000000000000003).
            return std::string("PlantSway(\"") + sway.cell + "\", " + sway.grid + ", " + sway.parameters + ", " +
                   anchor + ")";
        }
    }
    assert(!"swaying plant without its configuration");
    // Reached when assertions are compiled out: joined drops the empty text, and the object is
    // built without a picture setting.
    return std::string();
}

// Joins the parts with a comma and a blank, leaving empty ones out, so that an unused column does
// not produce an empty setting: "a", "" and "b" give "a, b". With nothing but empty parts the
// result is empty.
std::string joined(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // The separator depends on the text gathered so far, not on the part's position, so empty
        // parts at the front leave no stray comma.
        if (!part.empty())
            text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// Whether the variant is drawn from a picture of its own rather than its base's.
bool wearsAPictureOfItsOwn(const VariantRow& variant)
{
    // Split with the recipe's own function, so that a picture is found wherever it stands in the
    // row; in "biologist_lifeguard1" it is the second change.
    for (const std::string& change : CatalogueRecipe::splitSettings(variant.changes)) {
        // The lengths 9 and 10 include the blank after the keyword and have to change with it. A
        // piece matches only from its first character, so a keyword further inside does not count.
        // Another way of giving a variant its picture would have to be added here too, or its
        // geometry would be taken from the base.
        if (change.compare(0, 9, "skeleton ") == 0 || change.compare(0, 10, "image map ") == 0)
            return true;
    }
    return false;
}

// An empty row gives an empty string, which joined then drops, instead of the bare keyword. The
// quotes are part of the row's text.
std::string coloursOf(const char* colours) { return *colours ? std::string("colours ") + colours : std::string(); }

bool buildObject(ElementEntityDefs& registry, const ObjectRow& row)
{
    // For "bucket_base" this yields: eaten "bucket", setInanimate(true), setBloodAmount(0), image
    // map "bucket", colours "cbcbcb". The unset draw parameter and the empty extra settings leave
    // no trace.
    const std::string settings =
        joined({std::string("eaten \"") + row.eatenSound + "\"", "setInanimate(true), setBloodAmount(0)",
                row.drawParam ? "setDrawParam(0.35)" : "", row.other, pictureOf(row.name, row.picture),
                coloursOf(row.colours)});
    // The empty second field is where a variant names its base; a base row has none and is made
    // new.
    return CatalogueRecipe::build(registry,
                                  {row.name, "", row.displayKey, settings.c_str(), row.rules, "", row.edibleKind});
}

bool buildBody(ElementEntityDefs& registry, const BodyRow& row)
{
    // The walker text has no comma at its end, so the one in front of the wall setting is added
    // here.
    const std::string steering = std::strcmp(row.steering, "walker (below), passes walls") == 0
                                     ? std::string(kCrabWalker) + ", passes walls"
                                     : std::string(row.steering);
    // For "fishfood_base" this yields: eaten "bone", preset, linear in water 8, angular out of
    // water 0.1, blood 0, image map "fishfood", colours "d45f33" / "a92f23". Unlike an object, a
    // body is not given setInanimate(true).
    const std::string settings = joined(
        {std::string("eaten \"") + row.eatenSound + "\"", steering, row.buoyancy, row.fixtures, row.water, row.damping,
         row.other, std::string("blood ") + row.blood, pictureOf(row.name, row.picture), coloursOf(row.colours)});
    return CatalogueRecipe::build(registry,
                                  {row.name, "", row.displayKey, settings.c_str(), row.rules, "", row.edibleKind});
}

} // namespace

void ElementEntityDefs::addBaseDefinitions()
{
    // Objects and bodies are mixed in this list, which is why neither table can be walked on its
    // own. A name inserted in the middle shifts the numbers of those after it; one added at the
    // end leaves the earlier base rows as they are.
    for (const char* name : kRegistrationOrder) {
        if (const ObjectRow* object = findObject(name))
            buildObject(*this, *object);
        else if (const BodyRow* body = findBody(name))
            buildBody(*this, *body);
        else
            assert(!"base definition without a row");
    }
    auto buildVariant = [this](const VariantRow& variant) {
        // The display key and the rules stay empty because a variant carries both among its
        // changes, as "biologist_lifeguard1" does with its key and "log_coconut2" with its rules.
        CatalogueRecipe::build(*this, {variant.name, variant.base, "", variant.changes, "", "", variant.edibleKind});
    };
    // A variant drawn from a picture of its own is given the geometry of that picture, as a new
    // entry is: it is registered before the geometry file is read. Its base's would fit another
    // figure.
    for (const VariantRow& variant : kFirstVariants) {
        if (wearsAPictureOfItsOwn(variant))
            buildVariant(variant);
    }
    // The variants copied from here on carry the measured and overridden geometry of their bases.
    for (const auto& definition : m_definitions)
        m_ownGeometry.insert(definition.first);
    // Nothing may be registered between the loop above and this call: such a definition would be
    // open to the file's geometry while hasGeometryOfItsOwn denied it. The call covers all
    // prototypes registered so far, those of the earlier builder included.
    loadEntityIntersections();
    for (const VariantRow& variant : kFirstVariants) {
        // The exact opposite of the first pass's test, so each row is built once.
        // "woodenbarrel_barrel1large", for example, copies its barrel here, after the file has
        // been applied to it; built earlier, it would have missed the geometry given to its base.
        if (!wearsAPictureOfItsOwn(variant))
            buildVariant(variant);
    }
}
