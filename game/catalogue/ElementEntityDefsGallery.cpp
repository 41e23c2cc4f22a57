#include "game/catalogue/ElementEntityDefs.h"

#include "game/catalogue/CatalogueNotation.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"

#include <cassert>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// The gallery sorts the edible kinds by picture name, so the kinds' picture names are numbered in
// the order a new player meets them: level by level along the level lists, and inside a level
// sub-level by sub-level, the kinds new in a sub-level by name. The kinds no level lays out come
// last, by name. Page 1 is then the first level, where a new profile's first meals show. A kind
// that a level brings anew takes its place here.
const char* const kGalleryOrder[] = {
    // sink1part1: sink1a, sink1b, sink1c
    "aircraftcarrier_base", "fish_base", "fishfood_base", "house2_base", "house3_base", "house_base", "hovercraft_base",
    "lighthouse_base", "manatee_base", "seagull_base", "shrimp_base", "turtle_base", "jumbojet_base", "sailboat_base",
    // ducky1
    "rubberducky_base",
    // lobster1
    "clownfish_base", "dory_base", "lobster_base", "yellow_base",
    // jump1
    "bluewhale_base", "krill_base", "sealion_base", "spermwhale_base", "squid_base",
    // sink1part2: sink1d, sink1e, sink1f
    "destroyer_base", "nuclearsubmarine_base", "yacht_base", "kayak_base", "floatplane_base", "scuba_base",
    // paddlers1
    "barracuda_base", "swimmerfemale_base", "swimmermale_base",
    // barnacle2
    "barnacle2_base", "barnacle4_base", "seahorse_base",
    // pier2
    "fisherman_base",
    // crab1
    "crab_base",
    // scuba1
    "personalsubmarine_base", "underwatercar_base",
    // grass2
    "biologist_base",
    // frog1
    "frog_base",
    // sink1part3: sink1g, sink1h
    "helicopter_base", "swordfish_base", "attackhelicopter_base", "killerwhale_base",
    // attackhelicopter1
    "beluga_base",
    // salmon2
    "salmon_base",
    // fisherman1: fisherman1a, fisherman1c
    "greatwhiteshark_base", "tallship_base", "kraken_base",
    // moby1
    "jumbosquid_base", "narwhal_base",
    // dolphin2part1: dolphin2a
    "aluminumfishingboat_base", "aquariumbuilding_base", "cruise_base", "fighterjet_base", "whitetipshark_base",
    "windsurfer_base",
    // coral1
    "braincoral1_base", "braincoral2_base", "pillarcoral1_base", "pillarcoral2_base", "redcoral1_base",
    "redcoral2_base", "staghorncoral1_base", "staghorncoral2_base",
    // treasure2
    "doubloon_base", "goldbar_base", "pearl_base",
    // anemone1
    "anemone_base", "octopus_base",
    // lifeguard1: lifeguard1a, lifeguard1b
    "snorkle_base",
    // jellyfish1
    "jellyfish_base",
    // mermaid1
    "mermaid_base", "merman_base",
    // clampdown1
    "clam_base", "oyster_base",
    // treasure1
    "treasurechest",
    // crocodile1
    "crocodile_base",
    // barrel1
    "palmtree_base", "woodenbarrel_base",
    // mines1
    "mine_base",
    // ferry1: ferry1a, ferry1b
    "ferry_base", "jetski_base", "pelican_base",
    // plankton1part1: plankton1a, plankton1b, plankton1c
    "iceburg_base", "oilplatform_base", "oiltanker_base", "penguin_base", "plankton2_base", "plankton3_base",
    "polarbear_base", "puffin_base", "walrus_base", "dolphin_base",
    "plankton1_base", "goldfish_base", "phytoplankton1_base",
    // plankton1part2: plankton1e
    "phytoplankton2_base",
    // garbage1
    "beerbottle_base", "bottlecap_base", "popcan_base",
    // iceburg1
    "raft_base",
    // pier1
    "bucket_base",
    // lochness1
    "lochness_base", "steamboat_base",
    // coconut2
    "log_base",
    // skullhoop1
    "humanskull_base",
    // In no level.
    "anchor_base", "armour_breastplate_base", "armour_gauntlet_base", "armour_helmet_base", "beachball_base",
    "buoy_base", "canoe_base", "coconut_base", "crust1_base", "crust2_base", "cutlass_base", "earthchunk2_base",
    "earthchunk3_base", "helmet_base", "innercore1_base", "jump_hoop_base", "lifeguardtower_base", "lifering_base",
    "lifevest_base", "mackerel_base", "mantle1_base", "moon_base", "outercore1_base", "pier_boardwalk1_base",
    "pier_post2_base", "rowboat_base", "seaweed2_base", "seaweed_base", "starfish_base", "sunkenpiratesship_base",
    "tricorn_base", "woodencrate_base",
};

// "007_fish" for the seventh kind, "fish_base": the place keeps the order, the stem shows the kind.
std::string pictureName(int place, const std::string& kindName)
{
    const std::string suffix = "_base";
    std::string stem = kindName;
    if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        stem.erase(stem.size() - suffix.size());
    char number[16];
    std::snprintf(number, sizeof number, "%03d_", place);
    return number + stem;
}

} // namespace

void ElementEntityDefs::nameGalleryPictures()
{
    std::map<std::string, int> places;
    int place = 0;
    for (const char* kindName : kGalleryOrder)
        places.emplace(kindName, ++place);

    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    for (int index = 0; index < kinds->getDefinitionCount(); ++index) {
        const std::string kindName = kinds->getKindName(index);
        const std::shared_ptr<ElementEntity> entity = kinds->getKindEntity(index);
        const auto found = places.find(kindName);
        if (found == places.end()) {
            assert(!"edible kind without a place in the gallery");
            CatalogueNotation::logFault(kindName, "has no place in the gallery's order");
            continue;
        }
        if (entity)
            entity->setSpriteImageName(pictureName(found->second, kindName));
    }
}
