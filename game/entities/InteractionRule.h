#pragma once

#include <memory>
#include <string>

// What an entity does to entities of one type (or any type) and relative size on contact: one of
// the interaction codes. Held in an entity's InteractionRuleLists.
class InteractionRule {
public:
    // Interaction codes, as the combination table reads them.
    static constexpr int kIgnore = 0;
    static constexpr int kBump = 1;
    static constexpr int kEat = 2;
    static constexpr int kDamage = 3;
    static constexpr int kDie = 4;
    static constexpr int kDamageAndDie = 5;

    InteractionRule() = default;

    // All fields; a flagged damage rule becomes an eat rule while the running game is deadly.
    static std::unique_ptr<InteractionRule> copyForLevel(const InteractionRule& rule);
    // Two any rules, or two rules of one target name.
    bool sameTarget(const InteractionRule& other) const;

    // The player type id the summary flag compares with; the catalogue sets it once it is built.
    static void setPlayerTypeId(int typeId) { s_playerTypeId = typeId; }
    static int getPlayerTypeId() { return s_playerTypeId; }

    bool any = false;
    std::string targetName;
    int typeId = -1;
    int code = kIgnore;
    int sizeCondition = 1;
    bool deadlyFlag = false;

private:
    static int s_playerTypeId;
};
