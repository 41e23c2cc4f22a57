/*
 * Checks which start a player gets and which creature that start makes. The choice goes by the
 * start's flags, the number of players and the player's index, and also reports whether the
 * creature should be the next type, as when player 2 has to share the single-player start. That
 * flag is then what the creation call takes, so the two tests cover the two halves of one path.
 */
#include "game/entities/ElementEntity.h"
#include "game/world/ElementGooStart.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GooStartTest : public worldtest::WorldFixture {
protected:
    GooStartTest()
    {
        // A start finds its creature by name among the registered definitions, so these must be
        // there before any creature is made.
        for (const char* name : {"dolphin", "shark", "goldfish"}) {
            auto creature = makeCreature(name, 40.0);
            creature->setPlayer(true);
            ElementEntityDefs::getInstance()->registerDefinition(creature);
        }
    }

    static std::shared_ptr<ElementGooStart> start(bool single, bool first, bool second, int type)
    {
        auto made = std::make_shared<ElementGooStart>();
        made->setSinglePlayer(single);
        made->setMultiPlayer1(first);
        made->setMultiPlayer2(second);
        made->setEntityType(type);
        return made;
    }
};

TEST_F(GooStartTest, EachPlayerTakesTheFirstStartMarkedForItElseTheSinglePlayerOne)
{
    const auto solo = start(true, false, false, ElementGooStart::kShark);
    const auto one = start(false, true, false, ElementGooStart::kDolphin);
    const auto two = start(false, false, true, ElementGooStart::kGoldfish);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ElementGooStart>> starts;
        int players;
        int index;
        std::shared_ptr<ElementGooStart> expected;
        bool nextType;
    };
    // The starts stand in varying order, so a position in the list cannot pass for a mark. In the
    // last case both marks are for two players, and a lone player gets no start.
    const Case cases[] = {
        {"one player", {one, solo, two}, 1, 0, solo, false},
        {"two players, both marked", {solo, two, one}, 2, 0, one, false},
        {"two players, player 2 marked", {solo, two, one}, 2, 1, two, false},
        {"player 2 falls back on the single start with the next creature", {solo, one}, 2, 1, solo, true},
        {"player 1 falls back on the single start", {solo, two}, 2, 0, solo, false},
        {"no single start", {one, two}, 1, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins as the opposite of what is expected, so the call has to write the flag in each
        // case, even when it finds no start.
        bool nextType = !c.nextType;
        EXPECT_EQ(ElementGooStart::findStartFor(c.starts, c.players, c.index, nextType), c.expected);
        EXPECT_EQ(nextType, c.nextType);
    }
}

TEST_F(GooStartTest, APlayerCreatureIsACopyOfTheStartsCreatureOfItsArea)
{
    auto shared = start(true, false, false, ElementGooStart::kGoldfish);
    shared->setPosition(Vector2(-40, 25));
    shared->setArea(500.0);
    shared->setPriority(1003);
    std::shared_ptr<ElementEntity> first = shared->createPlayerCreature(false);
    // Asking for the next type steps on from the goldfish, the last one, to the dolphin. The
    // priority goes up by one as well, so two creatures on one start do not tie.
    std::shared_ptr<ElementEntity> second = shared->createPlayerCreature(true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getName(), "goldfish");
    EXPECT_EQ(second->getName(), "dolphin") << "goldfish, then round to the dolphin";
    EXPECT_EQ(first->getPosition(), Vector2(-40, 25));
    EXPECT_EQ(first->getArea(), 500.0);
    EXPECT_EQ(first->getStartArea(), 500.0);
    // The width is derived from the start's area and not kept from the 40 of the definition.
    EXPECT_NEAR(first->getWidth(), first->widthFromArea(500.0), 1e-9);
    EXPECT_EQ(first->getPriority(), 1003);
    EXPECT_EQ(second->getPriority(), 1004);
    EXPECT_EQ(start(true, false, false, 7)->createPlayerCreature(false), nullptr) << "\"none\" has no definition";
}

} // namespace
