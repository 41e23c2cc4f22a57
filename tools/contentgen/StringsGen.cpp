#include "tools/contentgen/ContentGenerator.h"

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

// The title of every level of the catalogue, by level name.
const Text kLevelTitles[] = {
    {"sink1part1", "Down the Drain: Stage 1"},
    {"ducky1", "Rubber Duck Pond"},
    {"lobster1", "Lobster Lane"},
    {"jump1", "Leap of Faith"},
    {"sink1part2", "Down the Drain: Stage 2"},
    {"paddlers1", "Paddle Party"},
    {"barnacle2", "Barnacle Bay"},
    {"pier2", "Under the Pier"},
    {"crab1", "Crab Crossing"},
    {"grass1", "Seagrass Meadow"},
    {"scuba1", "Scuba School"},
    {"grass2", "Seagrass Maze"},
    {"frog1", "Frog Pond"},
    {"sink1part3", "Down the Drain: Stage 3"},
    {"attackhelicopter1", "Rotor Trouble"},
    {"salmon2", "Salmon Run"},
    {"fisherman1", "Gone Fishing"},
    {"moby1", "Whale of a Time"},
    {"sink1", "Down the Drain: All the Way"},
    {"dolphin2part1", "Dolphin Dash: Stage 1"},
    {"coral1", "Coral Garden"},
    {"treasure2", "Sunken Chest"},
    {"anemone1", "Anemone Alley"},
    {"coconut1", "Coconut Cove"},
    {"lifeguard1", "Lifeguard on Duty"},
    {"flying1", "Flying Fish"},
    {"jellyfish1", "Jelly Bloom"},
    {"mermaid1", "Mermaid Lagoon"},
    {"clampdown1", "Clam Country: Stage 1"},
    {"octopus1", "Eight Arms"},
    {"dolphin2part2", "Dolphin Dash: Stage 2"},
    {"anemone2", "Anemone Forest"},
    {"treasure1", "Treasure Trench"},
    {"clampdown2", "Clam Country: Stage 2"},
    {"crocodile1", "Crocodile Creek"},
    {"barrel1", "Barrel Roll"},
    {"aircraftcarrier1", "Flight Deck"},
    {"mines1", "Minefield"},
    {"clampdown3", "Clam Country: Stage 3"},
    {"fighterjet2", "Jet Stream"},
    {"ferry1", "Ferry Crossing"},
    {"traffic1", "Rush Hour"},
    {"dolphin2", "Dolphin Dash: All the Way"},
    {"plankton1part1", "Plankton Soup: Stage 1"},
    {"icecrate1", "Ice Crates"},
    {"slideeasy1", "Gentle Slide"},
    {"plankton1part2", "Plankton Soup: Stage 2"},
    {"garbage1", "Rubbish Reef"},
    {"iceburg1", "Iceberg Ahead"},
    {"fighterjet1", "Top Speed"},
    {"plankton1part3", "Plankton Soup: Stage 3"},
    {"iceburg3", "Iceberg Cavern"},
    {"hoopcourse1", "Hoop Course"},
    {"iceburg2", "Iceberg Drift"},
    {"slidehard2", "Steep Slide"},
    {"plankton1", "Plankton Soup: All the Way"},
    {"flying2", "Flying Fish Returns"},
    {"pac1", "Pearl Maze 1"},
    {"pac2", "Pearl Maze 2"},
    {"torpedo1", "Torpedo Alley"},
    {"squid1", "Squid Ink"},
    {"pier1", "Pier Pressure"},
    {"orca1", "Orca Encounter"},
    {"salmon1", "Upstream"},
    {"lochness1", "The Lake Monster"},
    {"coconut2", "Coconut Island"},
    {"junk1", "Junk Drifter"},
    {"manatee1", "Gentle Giants"},
    {"manatee2", "Gentle Giants Again"},
    {"flying3", "Flying Fish Finale"},
    {"skullhoop1", "Skull Hoops"},
    {"slideeasy2", "Long Slide"},
    {"slidehard1", "Sheer Drop"},
};

// Collects every key and text; false (with a message) when the catalogue and the titles disagree.
bool collectTexts(std::map<std::string, std::string>& texts)
{
    for (const Text& entry : kCommonTexts)
        texts[entry.key] = entry.text;
    for (int i = 0; i < UnitConverter::kUnitCount; ++i) {
        const std::string unit = UnitConverter::getUnitName(i);
        texts[unit + "_abr"] = kUnitTexts[i].key;
        texts[unit + "_full"] = kUnitTexts[i].text;
    }

    std::map<std::string, std::string> titles;
    for (const Text& entry : kLevelTitles)
        titles[entry.key] = entry.text;
    std::set<std::string> catalogued;
    bool ok = true;
    const LevelDefinitions* levels = LevelDefinitions::getInstance();
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& level : levels->getList(list)) {
            catalogued.insert(level->name);
            const auto title = titles.find(level->name);
            if (title == titles.end()) {
                std::fprintf(stderr, "contentgen: level '%s' has no title\n", level->name.c_str());
                ok = false;
                continue;
            }
            texts[level->name + "_level"] = title->second + "%1%%2%";
        }
    }
    LevelDefinitions::deleteInstance();
    for (const auto& title : titles) {
        if (catalogued.count(title.first) == 0) {
            std::fprintf(stderr, "contentgen: title for unknown level '%s'\n", title.first.c_str());
            ok = false;
        }
    }
    return ok;
}

XmlElement dataCell(const std::string& value)
{
    XmlElement cell("Cell");
    XmlElement data("Data");
    data.setString("Type", "String");
    data.getTiXmlElement()->LinkEndChild(new TiXmlText(value));
    cell.addChild(data);
    return cell;
}

} // namespace

bool generateStrings(Output& output)
{
    std::map<std::string, std::string> texts;
    if (!collectTexts(texts))
        return false;

    // Spreadsheet XML, one row per key in key order: the key in the first cell, the text in the second.
    XmlElement workbook("Workbook");
    XmlElement worksheet("Worksheet");
    worksheet.setString("Name", "English");
    XmlElement table("Table");
    for (const auto& entry : texts) {
        XmlElement row("Row");
        XmlElement key = dataCell(entry.first);
        XmlElement text = dataCell(entry.second);
        row.addChild(key);
        row.addChild(text);
        table.addChild(row);
    }
    worksheet.addChild(table);
    workbook.addChild(worksheet);
    XmlDocument document;
    document.setRootElement(workbook);
    return output.writeFile(std::string(Output::kStrings) + "english_strings.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + document.toText());
}

} // namespace contentgen
