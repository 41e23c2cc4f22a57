#include "game/play/LevelStatus.h"
#include "game/world/ElementGooStart.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The size the heads-up display gives the player's creature when a level starts, read back from
// its text as a player reads it: a real-life length for that creature, never a goldfish tens of
// metres long. A later stretch of a chained level starts where the one before it ended, so the
// ranges reach from a young creature to a large grown one.
namespace {

struct RealLength {
    const char* creature;
    double shortestMetres;
    double longestMetres;
};

// By the start's creature type: 0 dolphin, 1 shark, 2 goldfish.
const RealLength kRealLengths[] = {{"dolphin", 1.0, 4.0}, {"shark", 1.0, 6.0}, {"goldfish", 0.01, 0.4}};

struct Unit {
    const char* name;
    double metres;
};

const Unit kUnits[] = {{"micrometers", 1e-6}, {"millimeters", 1e-3}, {"centimeters", 1e-2}, {"meters", 1.0},
                       {"kilometers", 1e3}, {"megameters", 1e6}};

// The length a size text gives, or a negative value when its unit is none of the above.
double metresOf(const std::string& text)
{
    const std::size_t space = text.find(' ');
    if (space == std::string::npos)
        return -1.0;
    const std::string unit = text.substr(space + 1);
    for (const Unit& candidate : kUnits) {
        if (StringTable::getInstance()->getText(std::string(candidate.name) + "_full") == unit)
            return std::strtod(text.c_str(), nullptr) * candidate.metres;
    }
    return -1.0;
}

TEST(LevelSizeContentTest, EveryLevelStartsWithItsCreatureAtARealLifeSize)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    for (const std::string& name : contentgen::listedLevels()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.window().startLevel(name, 1, false));
        const Level* first = game.window().getMultiLevel()->getSubLevel(0);
        ASSERT_NE(first, nullptr);
        const std::shared_ptr<ElementGooStart> start = GameWindow::findSinglePlayerStart(*first);
        ASSERT_NE(start, nullptr);
        const int type = start->getEntityType();
        ASSERT_TRUE(type >= 0 && type <= 2) << type;
        const RealLength& real = kRealLengths[type];
        const std::string& text = game.window().getLevelStatus()->getSizeText();
        const double metres = metresOf(text);
        EXPECT_GE(metres, real.shortestMetres) << "a " << real.creature << " of " << text;
        EXPECT_LE(metres, real.longestMetres) << "a " << real.creature << " of " << text;
    }
}

} // namespace
