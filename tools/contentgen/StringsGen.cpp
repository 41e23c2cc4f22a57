/*
 * Collects the game's English texts in one map from key to text and writes them as a spreadsheet
 * in XML. The texts come from the tables here, from the unit converter's names, and from the menu,
 * play and tip sources. Level titles are checked both ways against the level catalogue, and a
 * mismatch stops the file from being written. The assignments made here replace an earlier text
 * under the same key without a message, so the order of the steps in collectTexts() matters.
 */
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/LevelScripts.h"
#include "tools/contentgen/MenuStrings.h"

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/levels/UnitConverter.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace contentgen {

namespace {

// A row of the tables below. In most of them `key` is the lookup key or level name, but in
// kUnitTexts it holds the abbreviation that is shown.
struct Text {
    const char* key;
    const char* text;
};

// Keys the game asks for by name. The start-up text is drawn in the title font, which has only
// capital letters and the space.
const Text kCommonTexts[] = {
    {"ok", "OK"},
    {"yes", "Yes"},
    {"no", "No"},
    {"startgameloading", "LOADING"},
    {"windowtitle", "Zolvane"},
    {"windowtitleasciisafe", "Zolvane"},
    {"player1name", "Player 1"},
    {"digitgroupseparator", ","},
    {"numfrancssingular", "%1% franc"},
    {"numfrancsplural", "%1% francs"},
    // Level titles read "Title%1%%2%": these two follow the title when a screen marks them.
    {"deadlyname", " (Deadly)"},
    {"twoplayername", " (2 Players)"},
};

// Unit names for the size display, in the converter's order: abbreviation, then full name.
const Text kUnitTexts[UnitConverter::kUnitCount] = {
    {"pm", "picometers"},
    {"nm", "nanometers"},
    {"\xC2\xB5m", "micrometers"},
    {"mm", "millimeters"},
    {"cm", "centimeters"},
    {"m", "meters"},
    {"km", "kilometers"},
    {"Mm", "megameters"},
    {"Gm", "gigameters"},
    {"AU", "astronomical units"},
    {"kAU", "thousand astronomical units"},
    {"pc", "parsecs"},
    {"kpc", "kiloparsecs"},
    {"Mpc", "megaparsecs"},
    {"Gpc", "gigaparsecs"},
    {"Tpc", "teraparsecs"},
    {"Ppc", "petaparsecs"},
    {"Epc", "exaparsecs"},
};

// The names the player sees for every creature and thing of the catalogue (gallery, messages), and
// the player creatures' names inside a sentence.
const Text kDisplayNames[] = {
    {"aircraftcarrier_disp", "Aircraft Carrier"},
    {"aluminumfishingboat_disp", "Aluminum Fishing Boat"},
    {"anchor_disp", "Anchor"},
    {"anemone_disp", "Anemone"},
    {"aquariumbuilding_disp", "Aquarium"},
    {"armour_breastplate_disp", "Breastplate"},
    {"armour_gauntlet_disp", "Gauntlet"},
    {"armour_helmet_disp", "Knight Helmet"},
    {"attackhelicopter_disp", "Attack Helicopter"},
    {"barnacle_disp", "Barnacle"},
    {"barracuda_disp", "Barracuda"},
    {"beachball_disp", "Beach Ball"},
    {"beerbottle_disp", "Bottle"},
    {"beluga_disp", "Beluga"},
    {"biologist_disp", "Marine Biologist"},
    {"bluewhale_disp", "Blue Whale"},
    {"bottlecap_disp", "Bottle Cap"},
    {"braincoral_disp", "Brain Coral"},
    {"bucket_disp", "Bucket"},
    {"bullet_disp", "Bullet"},
    {"buoy_disp", "Buoy"},
    {"canoe_disp", "Canoe"},
    {"clam_disp", "Clam"},
    {"coconut_disp", "Coconut"},
    {"crab_disp", "Crab"},
    {"crocodile_disp", "Crocodile"},
    {"cruise_disp", "Cruise Ship"},
    {"crust_disp", "Crust"},
    {"cutlass_disp", "Cutlass"},
    {"destroyer_disp", "Destroyer"},
    {"dolphin_disp", "Dolphin"},
    {"dolphin_lower", "dolphin"},
    {"doubloon_disp", "Doubloon"},
    {"earthchunk_disp", "Chunk of Earth"},
    {"ferry_disp", "Ferry"},
    {"fighterjet_disp", "Fighter Jet"},
    {"fish_disp", "Fish"},
    {"fisherman_disp", "Fisherman"},
    {"fishfood_disp", "Fish Food"},
    {"floatplane_disp", "Floatplane"},
    {"frog_disp", "Frog"},
    {"goldbar_disp", "Gold Bar"},
    {"goldfish_disp", "Goldfish"},
    {"goldfish_lower", "goldfish"},
    {"greatwhiteshark_disp", "Great White Shark"},
    {"helicopter_disp", "Helicopter"},
    {"helmet_disp", "Helmet"},
    {"house_disp", "House"},
    {"hovercraft_disp", "Hovercraft"},
    {"humanskull_disp", "Skull"},
    {"iceburg_disp", "Iceberg"},
    {"innercore_disp", "Inner Core"},
    {"jellyfish_disp", "Jellyfish"},
    {"jetski_disp", "Jet Ski"},
    {"jumbojet_disp", "Jumbo Jet"},
    {"jumbosquid_disp", "Jumbo Squid"},
    {"jump_hoop_disp", "Hoop"},
    {"kayak_disp", "Kayak"},
    {"kid_disp", "Kid"},
    {"killerwhale_disp", "Killer Whale"},
    {"kraken_disp", "Kraken"},
    {"krill_disp", "Krill"},
    {"lifeguard_disp", "Lifeguard"},
    {"lifeguardtower_disp", "Lifeguard Tower"},
    {"lifering_disp", "Life Ring"},
    {"lifevest_disp", "Life Vest"},
    {"lighthouse_disp", "Lighthouse"},
    {"lobster_disp", "Lobster"},
    {"lochness_disp", "Lake Monster"},
    {"log_disp", "Log"},
    {"mackerel_disp", "Mackerel"},
    {"manatee_disp", "Manatee"},
    {"mantle_disp", "Mantle"},
    {"mermaid_disp", "Mermaid"},
    {"merman_disp", "Merman"},
    {"mine_disp", "Mine"},
    {"missile_disp", "Missile"},
    {"moon_disp", "Moon"},
    {"narwhal_disp", "Narwhal"},
    {"nuclearsubmarine_disp", "Nuclear Submarine"},
    {"octopus_disp", "Octopus"},
    {"oilplatform_disp", "Oil Platform"},
    {"oiltanker_disp", "Oil Tanker"},
    {"outercore_disp", "Outer Core"},
    {"oyster_disp", "Oyster"},
    {"palmtree_disp", "Palm Tree"},
    {"pearl_disp", "Pearl"},
    {"pelican_disp", "Pelican"},
    {"penguin_disp", "Penguin"},
    {"personalsubmarine_disp", "Mini Submarine"},
    {"phytoplankton_disp", "Phytoplankton"},
    {"pier_disp", "Pier"},
    {"pillarcoral_disp", "Pillar Coral"},
    {"polarbear_disp", "Polar Bear"},
    {"popcan_disp", "Pop Can"},
    {"puffin_disp", "Puffin"},
    {"raft_disp", "Raft"},
    {"redcoral_disp", "Red Coral"},
    {"rowboat_disp", "Rowboat"},
    {"rubberducky_disp", "Rubber Duck"},
    {"sailboat_disp", "Sailboat"},
    {"salmon_disp", "Salmon"},
    {"scuba_disp", "Scuba Diver"},
    {"seagull_disp", "Seagull"},
    {"seahorse_disp", "Seahorse"},
    {"sealion_disp", "Sea Lion"},
    {"seaweed_disp", "Seaweed"},
    {"shark_disp", "Shark"},
    {"shark_lower", "shark"},
    {"shrimp_disp", "Shrimp"},
    {"snorkle_disp", "Snorkeler"},
    {"spermwhale_disp", "Sperm Whale"},
    {"squid_disp", "Squid"},
    {"staghorncoral_disp", "Staghorn Coral"},
    {"starfish_disp", "Starfish"},
    {"steamboat_disp", "Steamboat"},
    {"sunkenpiratesship_disp", "Sunken Pirate Ship"},
    {"swimmer_female_disp", "Swimmer"},
    {"swimmer_male_disp", "Swimmer"},
    {"swordfish_disp", "Swordfish"},
    {"tallship_disp", "Tall Ship"},
    {"torpedo_disp", "Torpedo"},
    {"treasurechest_disp", "Treasure Chest"},
    {"tricorn_disp", "Pirate Hat"},
    {"turtle_disp", "Turtle"},
    {"underwatercar_disp", "Underwater Car"},
    {"walrus_disp", "Walrus"},
    {"whitetipshark_disp", "Whitetip Shark"},
    {"windsurfer_disp", "Windsurfer"},
    {"woodenbarrel_disp", "Barrel"},
    {"woodencrate_disp", "Crate"},
    {"yacht_disp", "Yacht"},
    {"zooplankton_disp", "Zooplankton"},
};

// The title of every level of the catalogue, by level name. A title names only what its level shows.
const Text kLevelTitles[] = {
    {"sink1part1", "Down the Drain Stage One"},
    {"ducky1", "Rubber Duck Pond"},
    {"lobster1", "Lobster Lane"},
    {"jump1", "Leap of Faith"},
    {"sink1part2", "Down the Drain Stage Two"},
    {"paddlers1", "Paddle Party"},
    {"barnacle2", "Barnacle Bay"},
    {"pier2", "Under the Pier"},
    {"crab1", "Crab Crossing"},
    {"grass1", "Seagrass Meadow"},
    {"scuba1", "Scuba School"},
    {"grass2", "Seagrass Maze"},
    {"frog1", "Frog Pond"},
    {"sink1part3", "Down the Drain Stage Three"},
    {"attackhelicopter1", "Rotor Trouble"},
    {"salmon2", "Salmon Run"},
    {"fisherman1", "Gone Fishing"},
    {"moby1", "Whale of a Time"},
    {"sink1", "Down the Drain All the Way"},
    {"dolphin2part1", "Dolphin Dash Stage One"},
    {"coral1", "Coral Garden"},
    {"treasure2", "Scattered Treasure"},
    {"anemone1", "Anemone Alley"},
    {"coconut1", "Coconut Cove"},
    {"lifeguard1", "Lifeguard on Duty"},
    {"flying1", "Floatplane Frenzy"},
    {"jellyfish1", "Jelly Bloom"},
    {"mermaid1", "Mermaid Lagoon"},
    {"clampdown1", "Clam Country Stage One"},
    {"octopus1", "Eight Arms"},
    {"dolphin2part2", "Dolphin Dash Stage Two"},
    {"anemone2", "Anemone Forest"},
    {"treasure1", "Treasure Trench"},
    {"clampdown2", "Clam Country Stage Two"},
    {"crocodile1", "Crocodile Creek"},
    {"barrel1", "Barrel Roll"},
    {"aircraftcarrier1", "Flight Deck"},
    {"mines1", "Minefield"},
    {"clampdown3", "Clam Country Stage Three"},
    {"fighterjet2", "Jet Stream"},
    {"ferry1", "Ferry Crossing"},
    {"traffic1", "Rush Hour"},
    {"dolphin2", "Dolphin Dash All the Way"},
    {"plankton1part1", "Plankton Soup Stage One"},
    {"icecrate1", "Ice Crates"},
    {"slideeasy1", "Gentle Slide"},
    {"plankton1part2", "Plankton Soup Stage Two"},
    {"garbage1", "Rubbish Reef"},
    {"iceburg1", "Iceberg Ahead"},
    {"fighterjet1", "Top Speed"},
    {"plankton1part3", "Plankton Soup Stage Three"},
    {"iceburg3", "Iceberg Cavern"},
    {"hoopcourse1", "Open Water"},
    {"iceburg2", "Iceberg Drift"},
    {"slidehard2", "Steep Slide"},
    {"plankton1", "Plankton Soup All the Way"},
    {"flying2", "Floatplanes Return"},
    {"pac1", "Fish Maze One"},
    {"pac2", "Fish Maze Two"},
    {"torpedo1", "Submarine Alley"},
    {"squid1", "Squid Ink"},
    {"pier1", "Pier Pressure"},
    {"orca1", "Orca Encounter"},
    {"salmon1", "Upstream"},
    {"lochness1", "The Lake Monster"},
    {"coconut2", "Coconut Island"},
    {"junk1", "Junk Drifter"},
    {"manatee1", "Gentle Giants"},
    {"manatee2", "Gentle Giants Again"},
    {"flying3", "Beluga Bay"},
    {"skullhoop1", "Skull Waters"},
    {"slideeasy2", "Long Slide"},
    {"slidehard1", "Sheer Drop"},
};

// Collects every key and text; false (with a message) when the catalogue and the titles disagree.
bool collectTexts(std::map<std::string, std::string>& texts)
{
    for (const Text& entry : kCommonTexts)
        texts[entry.key] = entry.text;
    // Names and texts are paired by index alone, so kUnitTexts has to follow the converter's
    // order; a swapped row would label sizes wrongly without any error. A row left out at the end
    // would leave null pointers, which must not be assigned to a string.
    for (int i = 0; i < UnitConverter::kUnitCount; ++i) {
        const std::string unit = UnitConverter::getUnitName(i);
        // For index 3 the unit's name with _abr gets "mm", and with _full it gets "millimeters".
        texts[unit + "_abr"] = kUnitTexts[i].key;
        texts[unit + "_full"] = kUnitTexts[i].text;
    }
    addMenuTexts(texts);
    // The tips that the level scripts show.
    for (const LevelTip& tip : levelTips()) {
        // Every variant gets its own pair of keys. The title is the same for all variants of a tip
        // and is repeated under each, so a caller that knows the variant's key can find both texts
        // from it.
        for (const TipVariant& variant : tipVariants(tip)) {
            texts[variant.key + "_title"] = tip.title;
            texts[variant.key + "_text"] = variant.text;
        }
    }
    addPlayTexts(texts);
    // These two tips are fetched on their own but use the same key endings as the loop above, so a
    // change to the endings has to be made in both places. The list holds addresses, which needs
    // both functions to return references to tips that outlive the loop.
    for (const LevelTip* tip : {&boostTip(), &grownTip()}) {
        for (const TipVariant& variant : tipVariants(*tip)) {
            texts[variant.key + "_title"] = tip->title;
            texts[variant.key + "_text"] = variant.text;
        }
    }

    // Titles are held apart from the texts because their rows are keyed by bare level name. They
    // reach the texts only under the name with _level added, and only for levels that the
    // catalogue holds.
    std::map<std::string, std::string> titles;
    for (const Text& entry : kDisplayNames)
        texts[entry.key] = entry.text;
    for (const Text& entry : kLevelTitles)
        titles[entry.key] = entry.text;
    // Gathers the names over all lists for the reverse check below. A level that stands in more
    // than one list is harmless: the set keeps one copy, and the same text is stored again.
    std::set<std::string> catalogued;
    // A mismatch clears this flag instead of returning, so one run reports all of them.
    bool ok = true;
    const LevelDefinitions* levels = LevelDefinitions::getInstance();
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& level : levels->getList(list)) {
            // Entered before the title is looked up, so that a level without a title still counts
            // as known.
            catalogued.insert(level->name);
            const auto title = titles.find(level->name);
            if (title == titles.end()) {
                std::fprintf(stderr, "contentgen: level '%s' has no title\n", level->name.c_str());
                ok = false;
                // There is no title to read here, and going on would dereference the end of the
                // map.
                continue;
            }
            // The two placeholders stay in the stored text to be filled in later: ducky1_level
            // becomes "Rubber Duck Pond%1%%2%".
            texts[level->name + "_level"] = title->second + "%1%%2%";
        }
    }
    // `levels` must not be used after this. The loop below needs just the names, which the set
    // holds as its own copies.
    LevelDefinitions::deleteInstance();
    // The other direction: a title whose level is not in the catalogue. A misspelt name in
    // kLevelTitles therefore gives two messages, one here for the wrong name and one above for the
    // level left without a title.
    for (const auto& title : titles) {
        if (catalogued.count(title.first) == 0) {
            std::fprintf(stderr, "contentgen: title for unknown level '%s'\n", title.first.c_str());
            ok = false;
        }
    }
    // The map has been filled even when this is false, so the caller has to look at the result
    // before using it.
    return ok;
}

// Builds one spreadsheet cell: a Cell element around a Data element that holds the text.
XmlElement dataCell(const std::string& value)
{
    XmlElement cell("Cell");
    XmlElement data("Data");
    // Every value is marked as a string, so that a reader of the spreadsheet does not take a text
    // such as "," or one made of digits for a number.
    data.setString("Type", "String");
    // The text node goes in through TinyXML itself. LinkEndChild takes ownership of the node, so
    // it must not be deleted here. TinyXML escapes characters such as & and < when it prints the
    // node, so the value is passed in plain and must not be escaped beforehand.
    data.getTiXmlElement()->LinkEndChild(new TiXmlText(value));
    cell.addChild(data);
    return cell;
}

} // namespace

bool generateStrings(Output& output)
{
    std::map<std::string, std::string> texts;
    // Nothing has been written at this point, so a failed check leaves the output without a new
    // strings file.
    if (!collectTexts(texts))
        return false;

    // Spreadsheet XML, one row per key in key order: the key in the first cell, the text in the second.
    XmlElement workbook("Workbook");
    // The nesting is Workbook, Worksheet, Table, Row, Cell, Data. It is put together from the
    // inside out: an element gets its attributes and children before it is added to its parent,
    // and that order should be kept when something is added.
    XmlElement worksheet("Worksheet");
    worksheet.setString("Name", "English");
    XmlElement table("Table");
    // The map is sorted and holds a key once, so the rows do not depend on the order in which the
    // texts were collected, and adding a text elsewhere does not shuffle them.
    for (const auto& entry : texts) {
        XmlElement row("Row");
        XmlElement key = dataCell(entry.first);
        XmlElement text = dataCell(entry.second);
        // The order of these two calls decides the columns: key first, text second.
        row.addChild(key);
        row.addChild(text);
        table.addChild(row);
    }
    worksheet.addChild(table);
    workbook.addChild(worksheet);
    XmlDocument document;
    document.setRootElement(workbook);
    // The declaration is put in front by hand and names UTF-8. Texts in the tables have to be
    // UTF-8 bytes to match it, as the micro sign in kUnitTexts is with its two bytes C2 B5.
    return output.writeFile(std::string(Output::kStrings) + "english_strings.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + document.toText());
}

} // namespace contentgen
