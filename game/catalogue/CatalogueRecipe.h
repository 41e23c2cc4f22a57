#pragma once

#include <memory>
#include <string>
#include <vector>

class ElementEntity;
class ElementEntityDefs;
class EntityController;

// The one routine that turns the catalogue's tables into prototypes. A row names an entry, its
// base (none for a new entry) and, in the tables' own notation, its settings, interaction rules,
// controllers and edible kind; the recipe applies them in the catalogue's fixed order.
//
// Settings are separated by ';' or ',' outside brackets and quotes, and are written either as an
// entity operation with its literal arguments ("setUprightTurn(true, 45)", "createRepulsor",
// "AirBubbleEmitter::setRates(0.001, 0.003, 5, 2)") or as one of the tables' short forms ("damage
// 75", "low 0.2 at 50", "growth x3", "edges block", "buoyancy centre (3000, -300)", "pass", "any
// cond 1 code 5 list 0", "\"player\" cond 2 code 3 flag list 1", "evade (4, 0.75, 20)").
// Rules are "list:target:condition:code" with ":d" for the deadly flag and "any" for every type;
// "(emptied)" clears both lists first. Controllers are "Kind(affects; maxspeed/accel; dist D;
// priority P; horizontal; fires P: speed S, width ratio R, min width M, period T, offset (x, y),
// angle A, limit N)". Numbers are read exactly as written, in the C locale.
//
// Text the recipe cannot read is a defect of the built-in tables: it asserts, logs one line naming
// the entry and skips that item.
class CatalogueRecipe {
public:
    // One catalogue entry in the tables' notation. Empty texts mean nothing of that kind.
    struct Row {
        const char* name;
        // Empty for a new entry with a type of its own; else the registered entry it copies.
        const char* base;
        // Empty: a new entry shows its stem (the name without "_base", "_slider" or "_kill")
        // followed by "_disp"; a copy keeps its base's key.
        const char* displayKey;
        const char* settings;
        const char* rules;
        const char* controllers;
        // "own", "own, as K" (a kind of its own under the literal K), "as K" (counts as kind K),
        // "no alias" or empty (no kind).
        const char* edibleKind;
    };

    // R1 and R2: a new entry named with a type of its own, or a copy of a registered base that
    // keeps its base's type. Null (with a log line) when the base is not registered.
    static std::shared_ptr<ElementEntity> create(const ElementEntityDefs& registry, const std::string& name,
                                                 const std::string& base);
    // R1 to R7 for a whole row: create, settings, rules, controllers, (for a new entry) the
    // sprite, the edible kind, registration. False when the row's base is missing.
    static bool build(ElementEntityDefs& registry, const Row& row);

    // The row parts on their own, for the hand-written entries.
    static void applySettings(ElementEntity& entity, const std::string& settings);
    static void applyRules(ElementEntity& entity, const std::string& rules);
    static void applyControllers(ElementEntity& entity, const std::string& controllers);
    static void queueEdibleKind(const std::shared_ptr<ElementEntity>& entity, const std::string& edibleKind);

    // R5 for a new entry: the display sprite from its look.
    static void createSprite(ElementEntity& entity);

    // The settings of a text, split where the recipe splits them.
    static std::vector<std::string> splitSettings(const std::string& settings);

    // The size condition of a name ("none", "all", "smaller", "smallerequal", "larger",
    // "largerequal"), or -1.
    static int sizeConditionFromName(const std::string& name);
};
