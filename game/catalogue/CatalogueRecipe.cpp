/*
 * Turns one table row into a registered prototype. build gets an entity from create, then applies
 * the row's parts to it one after another, and each step works on what the earlier ones left. A
 * copy is made from a base looked up in the registry, so the base's row must be built first. A
 * missing base gives up the whole row, whereas an unreadable rule or edible kind costs only that
 * item.
 */
#include "game/catalogue/CatalogueRecipe.h"

#include "game/catalogue/CatalogueNotation.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"

#include <cassert>
#include <cstring>
#include <memory>

using namespace CatalogueNotation;

std::shared_ptr<ElementEntity> CatalogueRecipe::create(const ElementEntityDefs& registry, const std::string& name,
                                                       const std::string& base)
{
    if (base.empty()) {
        auto entity = std::make_shared<ElementEntity>();
        // The flag makes the name the entry's type as well; a copy passes false and keeps the type
        // of its base.
        entity->setName(name, true);
        return entity;
    }
    const ElementEntity* prototype = registry.getDefinitionPointer(base);
    if (!prototype) {
        // The negated literal is always false, so this stops builds with asserts on; in the others
        // the log line and the null result take over.
        assert(!"catalogue entry copies an unregistered base");
        logFault(name, "its base '" + base + "' is not registered; entry left out");
        return nullptr;
    }
    auto entity = std::make_shared<ElementEntity>(*prototype);
    entity->setName(name, false);
    return entity;
}

bool CatalogueRecipe::build(ElementEntityDefs& registry, const Row& row)
{
    // A std::string must not be built from a null pointer, so absent texts become empty ones. The
    // name has no such fallback and must be set.
    const std::string base = row.base ? row.base : "";
    std::shared_ptr<ElementEntity> entity = create(registry, row.name, base);
    if (!entity)
        return false;

    std::string key = row.displayKey ? row.displayKey : "";
    if (key.empty() && base.empty()) {
        std::string stem = row.name;
        // At most one ending is removed: "crab_base" gives "crab_disp", and "crab_base_kill" gives
        // "crab_base_disp". A name that is nothing but an ending is kept whole.
        for (const char* ending : {"_base", "_slider", "_kill"}) {
            const std::size_t length = std::strlen(ending);
            if (stem.size() > length && stem.compare(stem.size() - length, length, ending) == 0) {
                stem.erase(stem.size() - length);
                break;
            }
        }
        key = stem + "_disp";
    }
    // Runs before the row's own settings, so a display key among those is applied after this one.
    if (!key.empty())
        applySettings(*entity, "setDisplayNameKey(\"" + key + "\")");

    applySettings(*entity, row.settings ? row.settings : "");
    // Has to follow the settings, because the sprite is made from the look they give the entity.
    if (base.empty())
        createSprite(*entity);
    applyRules(*entity, row.rules ? row.rules : "");
    applyControllers(*entity, row.controllers ? row.controllers : "");
    queueEdibleKind(entity, row.edibleKind ? row.edibleKind : "");
    // Registered last, so that a later row copying this entry finds its settings, rules and
    // controllers in place.
    registry.addDefinition(entity);
    return true;
}

void CatalogueRecipe::applyRules(ElementEntity& entity, const std::string& rules)
{
    // Empty items are already dropped, so a trailing semicolon does no harm and item[0] below has
    // a character to read.
    for (const std::string& item : splitTopLevel(rules, ";")) {
        // Takes effect where it stands, so rules written before it in the same text are lost.
        if (item == "(emptied)") {
            entity.createInteractionRules();
            continue;
        }
        // The short forms of rules ("pass", "\"player\" cond 2 code 1 list 0", ...) are settings.
        if (item.find(':') == std::string::npos || item[0] == '"') {
            applySettings(entity, item);
            continue;
        }
        // "1:player:smaller:3:d" becomes list 1, target "player", condition 2, code 3, deadly. An
        // empty field is dropped by the split, which leaves too few parts and makes the rule
        // unreadable.
        const std::vector<std::string> parts = splitTopLevel(item, ":");
        double list = -1.0;
        double code = -1.0;
        const int condition = parts.size() >= 4 ? sizeConditionFromName(parts[2]) : -1;
        // The part count is tested first, so the later tests index only parts that exist. The
        // starting values of -1 lie outside both ranges.
        const bool readable = (parts.size() == 4 || (parts.size() == 5 && parts[4] == "d")) &&
                              parseNumber(parts[0], list) && parseNumber(parts[3], code) && condition >= 0 &&
                              (list == 0.0 || list == 1.0) && code >= 0.0 && code <= 5.0;
        if (!readable) {
            assert(!"catalogue rule the recipe cannot read");
            logFault(entity.getName(), "cannot read the rule '" + item + "'");
            continue;
        }
        if (parts[1] == "any")
            entity.addInteractionRuleAny(condition, static_cast<int>(code), static_cast<int>(list));
        else
            entity.addInteractionRule(parts[1], condition, static_cast<int>(code), parts.size() == 5,
                                      static_cast<int>(list));
    }
}

void CatalogueRecipe::queueEdibleKind(const std::shared_ptr<ElementEntity>& entity, const std::string& edibleKind)
{
    auto unquote = [](std::string text) {
        text = trim(text);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        return text;
    };
    const std::string kind = trim(edibleKind);
    if (kind.empty() || kind == "no alias" || kind == "none")
        return;
    EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
    if (kind == "own") {
        // The same shared pointer that build registers is handed over, not a new entity.
        kinds->addEatenEntity(entity->getName(), entity);
    } else if (kind.compare(0, 8, "own, as ") == 0) {
        // The 8 skips the prefix, so own, as "crab" files the entity under crab; the 3 below does
        // the same for the alias form.
        kinds->addEatenEntity(unquote(kind.substr(8)), entity);
    } else if (kind.compare(0, 3, "as ") == 0) {
        kinds->addEatenEntityAlias(unquote(kind.substr(3)), entity);
    } else {
        assert(!"catalogue edible kind the recipe cannot read");
        logFault(entity->getName(), "cannot read the edible kind '" + kind + "'");
    }
}

void CatalogueRecipe::createSprite(ElementEntity& entity) { entity.createImageSprite(); }

int CatalogueRecipe::sizeConditionFromName(const std::string& name)
{
    // The position is the condition number handed to the rules ("smaller" is 2), so reordering the
    // names would change the meaning of existing rules. The match is exact, including case.
    static const char* const kNames[] = {"none", "all", "smaller", "smallerequal", "larger", "largerequal"};
    for (int i = 0; i < 6; ++i) {
        if (name == kNames[i])
            return i;
    }
    return -1;
}
