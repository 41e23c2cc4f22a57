#include "game/controllers/EntityController.h"

#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <cstring>
#include <vector>

namespace {

// Speed and acceleration factors written instead of the controller's own for a creature of a level;
// typeId -1 matches every controller, and the rows of one pair are tried in order.
struct SpeedOverride {
    const char* level;
    const char* entity;
    int typeId;
    double speed;
    double accel;
};

const SpeedOverride kSpeedOverrides[] = {
    {"lab2a", "frog_lab1", EntityController::kEvade, 0.8, 3.6},
    {"lab2a", "frog_lab1", -1, 0.5, 2.0},
    {"dino4", "bambiraptor_dino1", EntityController::kAttack, 1.0, 4.0},
    {"dino4", "bambiraptor_dino1", -1, 0.9, 3.8},
    {"dinotrex1a", "tyrannosaurus_dino2", -1, 0.65, 2.4},
    {"dinotrex1a", "struthiomimus_dino3", -1, 1.5, 6.0},
};

// Records an avoid controller of a creature gets on the way out for a level, each with size
// condition "all".
struct FixedAddition {
    const char* level;
    const char* entity;
    bool affect;
    std::vector<const char*> names;
};

const FixedAddition kFixedAdditions[] = {
    {"lab1b",
     "rat_lab1",
     false,
     {"candy_pink", "candy_purple", "candy_orange", "candy_yellow", "candy_brown", "candy_blue", "candy_green",
      "candy_red"}},
    {"dino3", "cimolestes_dino1", false, {"greygoo"}},
    {"dinotrex1a", "tyrannosaurus_dino2", true, {"tree_birch"}},
};

// Target renames. Rows of one chain are tried in order and the first match ends the chain; the
// chains run one after the other on the renamed text. A null replacement drops the record.
struct NameRule {
    const char* level; // empty: every level
    int chain;
    bool exact;
    const char* text;
    const char* replacement;
};

const NameRule kNameRules[] = {
    {"", 0, true, "goo", "greygoo"},
    {"lab1c", 1, false, "rat", "rat_lab1"},
    {"lab1c", 1, false, "simon", "simon_lab1"},
    {"dino3", 2, false, "larva", "larva_dino1"},
    {"dino3", 2, false, "grasshopper", "grasshopper_dino2"},
    {"dino3", 2, false, "shrew", "cimolestes_dino1"},
    {"dino3", 2, true, "feather2", nullptr},
    {"dino3", 2, true, "leaf", nullptr},
    {"dino4", 3, false, "bambiraptor", "bambiraptor_dino1"},
    {"dino4", 4, false, "shrew_base", "cimolestes_dino2"},
    {"dino4", 5, false, "butterfly1", nullptr},
    {"dino4", 5, false, "butterfly2", nullptr},
    {"dino4", 5, false, "dragonfly", nullptr},
    {"dinotrex1a", 6, false, "tyrannosaurus", "tyrannosaurus_dino2"},
    {"dino6", 7, false, "bambiraptor", nullptr},
    {"dino6", 7, false, "nothronychus", nullptr},
    {"dino6", 7, false, "sheddedskin1", nullptr},
    {"dino6", 7, false, "nanotyrannus", nullptr},
    {"dino6", 7, false, "styracosaurus", "styracosaurus_dino1"},
};

constexpr int kNameRuleChains = 8;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// False when the record is not written on that level.
bool renameForLevel(std::string& name, const std::string& level)
{
    bool chainDone[kNameRuleChains] = {};
    for (const NameRule& rule : kNameRules) {
        if (chainDone[rule.chain] || (*rule.level && level != rule.level))
            continue;
        const bool matches = rule.exact ? name == rule.text : startsWith(name, rule.text);
        if (!matches)
            continue;
        chainDone[rule.chain] = true;
        if (!rule.replacement)
            return false;
        name = rule.replacement;
    }
    return true;
}

} // namespace

void EntityController::writeXml(XmlElement& element, const std::string& levelName) const
{
    const double width = m_entity ? m_entity->getWidth() : 0.0;
    const std::string entityName = m_entity ? m_entity->getName() : std::string();
    double speed = m_maxSpeed;
    double accel = m_accel;
    for (const SpeedOverride& row : kSpeedOverrides) {
        if (levelName == row.level && entityName == row.entity && (row.typeId < 0 || row.typeId == getTypeId())) {
            speed = row.speed;
            accel = row.accel;
            break;
        }
    }
    element.setDouble("updateperiod", m_thinkPeriod);
    element.setDouble("speed", speed * width);
    element.setDouble("accel", accel * width);
    element.setDouble("affectdist", m_affectDist);
    element.setDouble("firstaffectdist", m_firstAffectDist);
    element.setDouble("priority", m_priority);
    element.setDouble("firstpriority", m_firstPriority);
    writeAffectXml(element, levelName);
}

void EntityController::writeAffectXml(XmlElement& element, const std::string& levelName) const
{
    // The additions go to a copy: exporting twice must write the same records, and a level's
    // controller must not change because it was written out.
    std::vector<std::shared_ptr<AffectEntity>> records = m_affects;
    if (getTypeId() == kAvoid && m_entity) {
        for (const FixedAddition& addition : kFixedAdditions) {
            if (levelName != addition.level || m_entity->getName() != addition.entity)
                continue;
            for (const char* name : addition.names) {
                auto record = std::make_shared<AffectEntity>();
                record->name = name;
                record->affect = addition.affect;
                records.push_back(record);
            }
        }
    }
    for (const std::shared_ptr<AffectEntity>& record : records) {
        XmlElement child(record->affect ? "affect" : "dontaffect");
        if (record->all) {
            child.setBool("all", true);
        } else {
            std::string name = record->name;
            if (!renameForLevel(name, levelName))
                continue;
            child.setString("entitydef", name);
        }
        child.setString("condition", sizeConditionName(record->sizeCondition));
        element.addChild(child);
    }
}

bool EntityController::exportXmlFile(const std::string& path, const std::string& levelName) const
{
    XmlElement root("controller");
    writeXml(root, levelName);
    XmlDocument document;
    document.setRootElement(root);
    if (document.saveFile(path))
        return true;
    KEngine::logMessage("%s", ("controller export: cannot write '" + path + "'").c_str());
    return false;
}
