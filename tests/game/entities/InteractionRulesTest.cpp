/*
 * Pins down how interaction rules are stored, ordered, resolved and looked up. Rules name their
 * target by type, and they take effect in a lookup only after the names have been resolved to type
 * ids; from then on the first rule in a list that fits the other's type and size gives the code.
 * Each entity has several numbered lists that are searched separately. Creatures here are bare
 * entities outside any level, since type, area, ownership and being inanimate are enough to
 * decide.
 */
#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/SizeConditions.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = InteractionRule;

class InteractionRulesTest : public worldtest::WorldFixture {
protected:
    // Name and type are the same string, and the area is what the size conditions compare, so
    // these two arguments fix how a rule sees the entity.
    static std::shared_ptr<ElementEntity> typed(const std::string& type, double area)
    {
        auto entity = std::make_shared<ElementEntity>();
        entity->setNameAndType(type, type);
        entity->setArea(area);
        return entity;
    }

    // "target/condition/code" for each rule of the list, in order.
    static std::vector<std::string> describe(const ElementEntity& entity, int list)
    {
        std::vector<std::string> rules;
        for (const auto& rule : entity.getInteractionRules()->getList(list))
            rules.push_back((rule->any ? std::string("*") : rule->targetName) + "/" +
                            std::to_string(rule->sizeCondition) + "/" + std::to_string(rule->code));
        return rules;
    }
};

TEST_F(InteractionRulesTest, TypeIdsAreIndexesOfNames)
{
    // The registry is a singleton, and the count of 2 below holds only if it is empty when the
    // test begins.
    EntityAICategories* categories = EntityAICategories::getInstance();
    EXPECT_EQ(categories->find("shark"), -1);
    const int first = categories->add("shark");
    // add() does not look for duplicates: the same name gets a second id, while find() and
    // addUnique() keep returning the first. Names are case-sensitive.
    const int second = categories->add("shark");
    EXPECT_NE(first, second);
    EXPECT_EQ(categories->find("shark"), first);
    EXPECT_EQ(categories->addUnique("shark"), first);
    EXPECT_EQ(categories->getCount(), 2);
    EXPECT_EQ(categories->find("Shark"), -1);
}

TEST_F(InteractionRulesTest, SizeConditionsCompareTheOtherWithTheOwner)
{
    struct Case {
        int condition;
        bool smaller;
        bool equal;
        bool larger;
    };
    const Case cases[] = {
        {SizeCondition::kNone, false, false, false},      {SizeCondition::kAll, true, true, true},
        {SizeCondition::kSmaller, true, false, false},    {SizeCondition::kSmallerEqual, true, true, false},
        {SizeCondition::kLarger, false, false, true},     {SizeCondition::kLargerEqual, false, true, true},
        {7, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // The owner's value comes first, so 10 against 5 means that the other is smaller.
        EXPECT_EQ(compareSizeValues(c.condition, 10.0, 5.0), c.smaller);
        EXPECT_EQ(compareSizeValues(c.condition, 10.0, 10.0), c.equal);
        EXPECT_EQ(compareSizeValues(c.condition, 10.0, 20.0), c.larger);
    }
    EXPECT_EQ(sizeConditionName(SizeCondition::kSmallerEqual), "smallerequal");
    EXPECT_EQ(sizeConditionName(7), "none");
}

TEST_F(InteractionRulesTest, FiltersMatchByTypeAndSize)
{
    auto owner = typed("tuna", 100.0);
    auto sprat = typed("sprat", 10.0);
    auto untyped = std::make_shared<ElementEntity>();

    AffectEntity byName;
    byName.name = "sprat";
    byName.sizeCondition = SizeCondition::kSmaller;
    // Matching goes by type id, not by the name string: until resolveTypeId() has run, this filter
    // accepts the creature without a type and refuses the sprat it names.
    EXPECT_TRUE(byName.matches(*owner, *untyped));
    EXPECT_FALSE(byName.matches(*owner, *sprat));
    byName.resolveTypeId();
    EXPECT_TRUE(byName.matches(*owner, *sprat));
    EXPECT_FALSE(byName.matches(*owner, *untyped));

    AffectEntity everything;
    everything.all = true;
    EXPECT_TRUE(everything.matches(*owner, *sprat));
    // The size condition still applies to a filter for everything, so kNone shuts it off
    // completely.
    everything.sizeCondition = SizeCondition::kNone;
    EXPECT_FALSE(everything.matches(*owner, *sprat));
}

TEST_F(InteractionRulesTest, RulesTakeTheirPlaceInTheOrderTheyDecide)
{
    ElementEntity first;
    first.addInteractionRule("shark", SizeCondition::kAll, Codes::kIgnore, false, 1);
    first.addInteractionRule("shark", SizeCondition::kSmaller, Codes::kEat, false, 1);
    // The kSmaller rule was added later but goes first. Behind the kAll rule for the same target
    // it could never be reached.
    EXPECT_EQ(describe(first, 1), (std::vector<std::string>{"shark/2/2", "shark/1/0"}));

    ElementEntity second;
    second.addInteractionRule("fish", SizeCondition::kAll, Codes::kIgnore, false, 0);
    second.addInteractionRule("shark", SizeCondition::kAll, Codes::kBump, false, 0);
    second.addInteractionRule("shark", SizeCondition::kAll, Codes::kDamage, false, 0);
    // A rule for a new target goes ahead of the fish rule, but a second kAll rule for sharks goes
    // behind the first, so kBump keeps deciding and kDamage is not reached.
    EXPECT_EQ(describe(second, 0), (std::vector<std::string>{"shark/1/1", "shark/1/3", "fish/1/0"}));

    ElementEntity third;
    third.addInteractionRuleAny(SizeCondition::kSmaller, Codes::kEat, 0);
    third.addInteractionRule("crab", SizeCondition::kAll, Codes::kIgnore, false, 0);
    third.addInteractionRuleAny(SizeCondition::kAll, Codes::kBump, 0);
    third.addInteractionRuleAny(SizeCondition::kLarger, Codes::kDie, 0);
    // The named rule comes before those for any target, whatever the order of adding, and among
    // the latter kAll comes last, because it would hide the ones behind it.
    EXPECT_EQ(describe(third, 0), (std::vector<std::string>{"crab/1/0", "*/4/4", "*/2/2", "*/1/1"}));
    EXPECT_TRUE(describe(third, 1).empty());
}

TEST_F(InteractionRulesTest, TheFirstRuleThatAppliesGivesTheCode)
{
    auto shark = typed("shark", 100.0);
    auto small = typed("fish", 50.0);
    auto large = typed("fish", 500.0);
    shark->addInteractionRule("fish", SizeCondition::kSmaller, Codes::kEat, false, 0);
    shark->addInteractionRule("fish", SizeCondition::kAll, Codes::kIgnore, false, 0);
    shark->addInteractionRuleAny(SizeCondition::kAll, Codes::kDamage, 1);
    // The rules are there but their names are not resolved yet, so the lookup falls back to kBump.
    EXPECT_EQ(shark->getInteractionCode(*small, 0), Codes::kBump);
    shark->resolveInteractionRules();
    EXPECT_EQ(shark->getInteractionCode(*small, 0), Codes::kEat);
    // 500 is not smaller than 100, so the first rule is passed over and the kAll rule behind it
    // answers.
    EXPECT_EQ(shark->getInteractionCode(*large, 0), Codes::kIgnore);
    EXPECT_EQ(shark->getInteractionCode(*large, 1), Codes::kDamage);
    // An empty list gives kBump, and so does a creature without rules, as in the next check.
    EXPECT_EQ(shark->getInteractionCode(*large, 2), Codes::kBump);
    EXPECT_EQ(small->getInteractionCode(*shark, 0), Codes::kBump);

    // A creature far larger than an object ignores it whatever its rules say.
    auto bucket = typed("fish", 12.0);
    bucket->setInanimate(true);
    EXPECT_EQ(shark->getInteractionCode(*bucket, 0), Codes::kIgnore);
    // The limit is a ratio of eight: 100 / 12 = 8.33 is beyond it, while 100 / 12.5 = 8 exactly is
    // not, and the kSmaller rule applies again.
    bucket->setArea(12.5);
    EXPECT_EQ(shark->getInteractionCode(*bucket, 0), Codes::kEat);

    // A shot and its shooter never touch.
    auto shot = typed("fish", 1.0);
    // By type and size the shot would be eaten, as 1 is smaller than 100; ownership has to be
    // tested before the rules, and in both directions.
    shot->setOwner(shark.get());
    EXPECT_EQ(shark->getInteractionCode(*shot, 0), Codes::kIgnore);
    EXPECT_EQ(shot->getInteractionCode(*shark, 0), Codes::kIgnore);
}

TEST_F(InteractionRulesTest, CopiesOutsideADeadlyGameKeepTheirDamageRules)
{
    auto prototype = typed("urchin", 10.0);
    prototype->addInteractionRuleAny(SizeCondition::kAll, Codes::kDamage, 0);
    prototype->addInteractionRule("urchin", SizeCondition::kAll, Codes::kDamage, true, 0);
    std::shared_ptr<ElementEntity> copy = prototype->cloneShared();
    // The count must be asserted first, because the loop below would pass on an empty list.
    ASSERT_EQ(copy->getInteractionRules()->getRuleCount(0), 2);
    for (const auto& rule : copy->getInteractionRules()->getList(0))
        EXPECT_EQ(rule->code, Codes::kDamage);
    // The copy has a rule set of its own, so changing its rules does not reach the prototype.
    EXPECT_NE(copy->getInteractionRules(), prototype->getInteractionRules());
}

TEST_F(InteractionRulesTest, TheSummaryFlagLooksForTheFirstRuleThatReachesASmallerPlayer)
{
    const int player = EntityAICategories::getInstance()->add("player");
    // The player's id is given to the rules before any entity is tested, since the flag depends on
    // which rules target that type.
    InteractionRule::setPlayerTypeId(player);
    struct Case {
        std::vector<std::pair<int, int>> playerRules;
        bool expected;
    };
    // Each rule targets the player type: (size condition, code).
    const Case cases[] = {
        {{}, true},
        {{{SizeCondition::kSmaller, Codes::kEat}}, false},
        {{{SizeCondition::kLarger, Codes::kEat}, {SizeCondition::kAll, Codes::kBump}}, true},
        {{{SizeCondition::kLarger, Codes::kBump}, {SizeCondition::kAll, Codes::kEat}}, false},
    };
    for (const Case& c : cases) {
        ElementEntity entity;
        // A kEat rule for another type must not affect the result.
        entity.addInteractionRule("crab", SizeCondition::kAll, Codes::kEat, false, 0);
        for (const auto& rule : c.playerRules)
            entity.addInteractionRule("player", rule.first, rule.second, false, 0);
        entity.resolveInteractionRules();
        EXPECT_EQ(entity.cacheRuleFlag(), c.expected);
    }
}

} // namespace
