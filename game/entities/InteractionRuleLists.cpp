/*
 * Keeps an entity's contact rules in the order in which they decide and answers what one entity
 * does to another on contact. Insertion does the ordering, so a lookup just walks the list and
 * takes the first rule whose target and size condition fit. Rules name their targets as text but
 * are matched by type number, so resolveTypeIds has to run between filling the lists and asking
 * them.
 */
#include "game/entities/InteractionRuleLists.h"

#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SizeConditions.h"

namespace {

// Lives as long as the program, so getList can return a reference even for a list number out of
// range.
const std::vector<std::unique_ptr<InteractionRule>> kNoRules;

bool validList(int list)
{
    return list >= 0 && list < InteractionRuleLists::kListCount;
}

} // namespace

InteractionRuleLists::InteractionRuleLists() = default;
InteractionRuleLists::~InteractionRuleLists() = default;

std::unique_ptr<InteractionRuleLists> InteractionRuleLists::copyForLevel() const
{
    auto copy = std::make_unique<InteractionRuleLists>();
    for (int list = 0; list < kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : m_lists[list])
            copy->m_lists[list].push_back(InteractionRule::copyForLevel(*rule));
    }
    return copy;
}

void InteractionRuleLists::insert(std::unique_ptr<InteractionRule> rule, int list)
{
    if (!rule || !validList(list))
        return;
    std::vector<std::unique_ptr<InteractionRule>>& rules = m_lists[list];
    std::size_t index = 0;
    // With crab/smaller and any/all held, a new crab/all rule passes the first, stops at the any
    // rule and lands at index 1, where it catches the crabs the size-limited rule lets through.
    for (; index < rules.size(); ++index) {
        const InteractionRule& held = *rules[index];
        if (rule->any && !held.any)
            continue;
        if (!held.sameTarget(*rule))
            break;
        if (rule->sizeCondition != SizeCondition::kAll)
            break;
    }
    rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(index), std::move(rule));
}

int InteractionRuleLists::getCode(const ElementEntity& self, const ElementEntity& other, int list)
{
    const InteractionRuleLists* lists = self.getInteractionRules();
    if (lists)
        return lists->getCodeFrom(self, other, list);
    // An entity without rules still goes through the size and owner checks, and then bumps.
    InteractionRuleLists empty;
    return empty.getCodeFrom(self, other, list);
}

int InteractionRuleLists::getCodeFrom(const ElementEntity& self, const ElementEntity& other, int list) const
{
    // These two checks come before the rules and override them. With an eat ratio of 2, a creature
    // of area 50 ignores an object of area 20, since 50 exceeds 40.
    if (!self.isPlayer() && !other.isPlayer() && !self.isInanimate() && other.isInanimate() &&
        self.getArea() > self.getEatSizeRatio() * other.getArea())
        return InteractionRule::kIgnore;
    if (other.getOwner() == &self || self.getOwner() == &other)
        return InteractionRule::kIgnore;
    if (!validList(list))
        return InteractionRule::kBump;
    for (const std::unique_ptr<InteractionRule>& rule : m_lists[list]) {
        if ((rule->any || rule->typeId == other.getTypeId()) && compareSizes(rule->sizeCondition, self, other))
            return rule->code;
    }
    return InteractionRule::kBump;
}

void InteractionRuleLists::resolveTypeIds()
{
    EntityAICategories* categories = EntityAICategories::getInstance();
    for (std::vector<std::unique_ptr<InteractionRule>>& rules : m_lists) {
        for (std::unique_ptr<InteractionRule>& rule : rules) {
            // Any rules match without a type number, so theirs is left alone.
            if (!rule->any)
                rule->typeId = categories->find(rule->targetName);
        }
    }
}

bool InteractionRuleLists::doesNotEatSmallerPlayer() const
{
    const int playerTypeId = InteractionRule::getPlayerTypeId();
    for (const std::vector<std::unique_ptr<InteractionRule>>& rules : m_lists) {
        for (const std::unique_ptr<InteractionRule>& rule : rules) {
            if (!rule->any && rule->typeId != playerTypeId)
                continue;
            // Stands for an owner of area 10 meeting a player of area 1: smaller and all hold,
            // larger does not.
            if (!compareSizeValues(rule->sizeCondition, 10.0, 1.0))
                continue;
            return rule->code != InteractionRule::kEat;
        }
    }
    // No rule reaches such a player, and getCodeFrom would then answer bump, which is not eating.
    return true;
}

const std::vector<std::unique_ptr<InteractionRule>>& InteractionRuleLists::getList(int list) const
{
    return validList(list) ? m_lists[list] : kNoRules;
}

int InteractionRuleLists::getRuleCount(int list) const
{
    return static_cast<int>(getList(list).size());
}
