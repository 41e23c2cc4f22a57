#pragma once

#include <memory>
#include <vector>

class ElementEntity;
class InteractionRule;

// An entity's two ordered rule lists: list 0 for contacts between bodies, list 1 for contacts made
// with a sensor fixture (the mouth). Owns its rules.
class InteractionRuleLists {
public:
    static constexpr int kListCount = 2;

    InteractionRuleLists();
    ~InteractionRuleLists();
    InteractionRuleLists(const InteractionRuleLists&) = delete;
    InteractionRuleLists& operator=(const InteractionRuleLists&) = delete;

    // Both lists, each rule through InteractionRule::copyForLevel, in the same order.
    std::unique_ptr<InteractionRuleLists> copyForLevel() const;

    // Takes the rule and puts it where it decides in its turn: named rules ahead of any rules; a
    // named rule of a new target at the front; a size-limited rule ahead of its target's other
    // rules, an all-sizes rule behind them. A list outside 0..1 keeps nothing.
    void insert(std::unique_ptr<InteractionRule> rule, int list);
    // The code of self toward other from that list: 0 between an entity and its owner, 0 for a
    // much larger creature meeting an object, else the first rule that applies, else 1 (bump).
    // A list outside 0..1 decides nothing (1).
    static int getCode(const ElementEntity& self, const ElementEntity& other, int list);
    int getCodeFrom(const ElementEntity& self, const ElementEntity& other, int list) const;
    void resolveTypeIds();
    // True unless the first rule that reaches a player (or any type) ten times smaller is an eat.
    bool doesNotEatSmallerPlayer() const;

    const std::vector<std::unique_ptr<InteractionRule>>& getList(int list) const;
    int getRuleCount(int list) const;

private:
    std::vector<std::unique_ptr<InteractionRule>> m_lists[kListCount];
};
