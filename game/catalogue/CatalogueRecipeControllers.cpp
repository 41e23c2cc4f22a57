/*
 * Builds an entity's controllers from text such as "Evade(player smaller; 120/300)", where the
 * slash pair is the maximum speed and the acceleration. applyControllers splits the text into
 * controllers, parseController fills a fresh ControllerRow from each with the help of parseAffects
 * and parseFiring, and attachController makes the matching controller, copies the row onto it and
 * gives it to the entity. Parsing never touches the entity, so text that fails half way leaves
 * nothing of that controller behind. The failure is logged and the controllers after it are still
 * attached.
 */
#include "game/catalogue/CatalogueRecipe.h"

#include "game/catalogue/CatalogueNotation.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerAvoid.h"
#include "game/controllers/ControllerAvoidWater.h"
#include "game/controllers/ControllerContinueDirection.h"
#include "game/controllers/ControllerEvade.h"
#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"

#include <cassert>
#include <cstring>
#include <memory>

using namespace CatalogueNotation;

namespace {

// One target of a controller. Each kind maps to one add call in attachController; sizeCondition is
// passed on only for kCondition, kAll and kNotCondition, and typeName for the kinds other than
// kAll.
struct AffectRow {
    enum Kind { kCondition, kPlain, kAll, kNot, kNotCondition };
    Kind kind;
    std::string typeName;
    int sizeCondition;
};

// The has flags mark values that the text gave; without the flag the setter isn't called and the
// controller keeps its class default. A firing value with no flag is written whenever a projectile
// is named, so one left out of the text reaches the controller as zero.
struct ControllerRow {
    std::string kind;
    std::vector<AffectRow> affects;
    double maxSpeed = 0.0;
    double accel = 0.0;
    bool hasAffectDist = false;
    double affectDist = 0.0;
    bool hasPriority = false;
    double priority = 0.0;
    bool horizontalOnly = false;
    // Empty: the controller never fires.
    std::string projectileName;
    double projectileSpeed = 0.0;
    double projectileWidthRatio = 0.0;
    bool hasProjectileMinWidth = false;
    double projectileMinWidth = 0.0;
    double firePeriod = 0.0;
    double launchOffsetX = 0.0;
    double launchOffsetY = 0.0;
    double fireAngle = 0.0;
    bool hasProjectileLimit = false;
    int projectileLimit = 0;
};

bool parseAffects(const std::string& text, std::vector<AffectRow>& affects)
{
    // A lone dash means no targets. That is a valid result with an empty list, not a failure.
    if (trim(text) == "-")
        return true;
    for (const std::string& item : splitTopLevel(text, ",")) {
        std::vector<std::string> words = splitTopLevel(item, " ");
        // "not" is taken off first, so the rest has the same form as a plain target: "not shark
        // larger" leaves "shark larger" and becomes kNotCondition, while "not shark" becomes kNot.
        const bool negated = !words.empty() && words[0] == "not";
        if (negated)
            words.erase(words.begin());
        if (words.empty() || words.size() > 2)
            return false;
        // The 1 for a target without a condition only has to pass the negative check below, as
        // kPlain and kNot never hand it to the controller.
        const int condition = words.size() == 2 ? CatalogueRecipe::sizeConditionFromName(words[1]) : 1;
        if (condition < 0)
            return false;
        AffectRow affect{AffectRow::kPlain, words[0], condition};
        if (negated)
            affect.kind = words.size() == 2 ? AffectRow::kNotCondition : AffectRow::kNot;
        else if (words[0] == "any")
            affect.kind = AffectRow::kAll;
        else if (words.size() == 2)
            affect.kind = AffectRow::kCondition;
        // "any" needs a condition and can't be negated: "any smaller" passes, but "any" and "not
        // any smaller" fail.
        if (words[0] == "any" && (negated || words.size() != 2))
            return false;
        affects.push_back(affect);
    }
    return true;
}

// "fires P: speed S, width ratio R, min width M, period T, offset (x, y), angle A, limit N".
bool parseFiring(const std::string& text, ControllerRow& row)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    // The caller has matched "fires " already, so the name starts at 6 and the colon can't come
    // before it. In "fires dart: speed 400" the colon is at 10 and the four characters from 6 give
    // "dart".
    row.projectileName = trim(text.substr(6, colon - 6));
    for (const std::string& item : splitTopLevel(text.substr(colon + 1), ",")) {
        std::vector<Arg> args;
        // Matches a leading word followed by exactly one number. On failure out keeps its value,
        // so the chain below can try one word after another; args is cleared because the attempts
        // share it.
        auto one = [&](const char* word, double& out) {
            if (item.compare(0, std::strlen(word), word) != 0)
                return false;
            args.clear();
            if (!parseArgs(item.substr(std::strlen(word)), args) || args.size() != 1 || args[0].isText)
                return false;
            out = args[0].number;
            return true;
        };
        double limit = 0.0;
        if (one("speed", row.projectileSpeed) || one("width ratio", row.projectileWidthRatio) ||
            one("period", row.firePeriod) || one("angle", row.fireAngle))
            continue;
        if (one("min width", row.projectileMinWidth)) {
            row.hasProjectileMinWidth = true;
            continue;
        }
        if (one("limit", limit)) {
            row.hasProjectileLimit = true;
            row.projectileLimit = static_cast<int>(limit);
            continue;
        }
        args.clear();
        if (item.compare(0, 6, "offset") == 0 && parseArgs(item.substr(6), args) && args.size() == 2) {
            row.launchOffsetX = args[0].number;
            row.launchOffsetY = args[1].number;
            continue;
        }
        return false;
    }
    return !row.projectileName.empty();
}

bool parseController(const std::string& text, ControllerRow& row)
{
    const std::size_t open = text.find('(');
    // The search comes first because an empty text has no bracket and returns before back() is
    // called on it.
    if (open == std::string::npos || text.back() != ')')
        return false;
    row.kind = trim(text.substr(0, open));
    // Keep this list in step with newController: a kind known only here would parse, then be
    // dropped by attachController without a log entry.
    static const char* const kKinds[] = {"Attack", "Evade", "Avoid", "AvoidWater", "ContinueDirection"};
    bool known = false;
    for (const char* kind : kKinds)
        known = known || row.kind == kind;
    const std::vector<std::string> parts = splitTopLevel(text.substr(open + 1, text.size() - open - 2), ";");
    if (!known || parts.size() < 2 || !parseAffects(parts[0], row.affects))
        return false;
    std::vector<Arg> speeds;
    if (!parseArgs(parts[1], speeds) || speeds.size() != 2 || speeds[0].isText || speeds[1].isText)
        return false;
    row.maxSpeed = speeds[0].number;
    row.accel = speeds[1].number;
    // Options after the targets and speeds may come in any order. "fires" is accepted for Attack
    // only, and parseFiring fills the row inside the condition, which is why that branch has no
    // body.
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::vector<Arg> args;
        if (part == "horizontal") {
            row.horizontalOnly = true;
        } else if (part.compare(0, 5, "dist ") == 0 && parseArgs(part.substr(5), args) && args.size() == 1) {
            row.hasAffectDist = true;
            row.affectDist = args[0].number;
        } else if (part.compare(0, 9, "priority ") == 0 && parseArgs(part.substr(9), args) && args.size() == 1) {
            row.hasPriority = true;
            row.priority = args[0].number;
        } else if (part.compare(0, 6, "fires ") == 0 && row.kind == "Attack" && parseFiring(part, row)) {
        } else {
            return false;
        }
    }
    return true;
}

// A new controller of the kind with its class defaults.
std::shared_ptr<EntityController> newController(const std::string& kind)
{
    if (kind == "Attack")
        return std::make_shared<ControllerAttack>();
    if (kind == "Evade")
        return std::make_shared<ControllerEvade>();
    if (kind == "Avoid")
        return std::make_shared<ControllerAvoid>();
    if (kind == "AvoidWater")
        return std::make_shared<ControllerAvoidWater>();
    if (kind == "ContinueDirection")
        return std::make_shared<ControllerContinueDirection>();
    return nullptr;
}

void configureKind(EntityController& controller, const ControllerRow& row)
{
    // The cast gives null for a controller of another class, and the flag then has no effect.
    if (row.horizontalOnly) {
        if (auto* keeper = dynamic_cast<ControllerContinueDirection*>(&controller))
            keeper->setHorizontalOnly(true);
    }
    auto* attack = dynamic_cast<ControllerAttack*>(&controller);
    if (!attack || row.projectileName.empty())
        return;
    attack->setProjectileName(row.projectileName);
    attack->setProjectileSpeed(row.projectileSpeed);
    attack->setProjectileWidthRatio(row.projectileWidthRatio);
    if (row.hasProjectileMinWidth)
        attack->setProjectileMinWidth(row.projectileMinWidth);
    attack->setFirePeriod(row.firePeriod);
    attack->setLaunchOffset(row.launchOffsetX, row.launchOffsetY);
    attack->setFireAngle(row.fireAngle);
    if (row.hasProjectileLimit)
        attack->setProjectileLimit(row.projectileLimit);
}

void attachController(ElementEntity& entity, const ControllerRow& row)
{
    std::shared_ptr<EntityController> controller = newController(row.kind);
    if (!controller)
        return;
    // Targets are added in the order the text lists them.
    for (const AffectRow& affect : row.affects) {
        switch (affect.kind) {
        case AffectRow::kCondition:
            controller->addAffectCondition(affect.typeName, affect.sizeCondition);
            break;
        case AffectRow::kPlain:
            controller->addAffect(affect.typeName);
            break;
        case AffectRow::kAll:
            controller->addAffectAll(affect.sizeCondition);
            break;
        case AffectRow::kNot:
            controller->addDontAffect(affect.typeName);
            break;
        case AffectRow::kNotCondition:
            controller->addDontAffectCondition(affect.typeName, affect.sizeCondition);
            break;
        }
    }
    controller->setMaxSpeed(row.maxSpeed);
    controller->setAccel(row.accel);
    if (row.hasAffectDist)
        controller->setAffectDist(row.affectDist);
    if (row.hasPriority)
        controller->setPriority(row.priority);
    configureKind(*controller, row);
    // The entity gets the controller only after its targets, speeds and kind settings are in
    // place.
    entity.addController(controller);
}

} // namespace

void CatalogueRecipe::applyControllers(ElementEntity& entity, const std::string& controllers)
{
    for (const std::string& item : splitTopLevel(controllers, ";")) {
        // A new row for each controller keeps targets and has flags from leaking into the next
        // one, since the parser only adds to them.
        ControllerRow row;
        if (!parseController(item, row)) {
            // Stops a build with assertions at the bad text; with them compiled out, the fault is
            // logged and the loop goes on.
            assert(!"catalogue controller the recipe cannot read");
            logFault(entity.getName(), "cannot read the controller '" + item + "'");
            continue;
        }
        attachController(entity, row);
    }
}
