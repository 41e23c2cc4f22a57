#include "game/entities/ElementEntity.h"
#include "game/screens/TipWindow.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Font.h"
#include "pzui/TextBox.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/ShownNames.h"
#include "tools/contentgen/ListedLevels.h"

#include "KText.h"
#include "KTrueText.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every tip the scripts show, laid out in the tip window as a player first reads it, in each way
// a level is played: the text stays inside its box and the window on the screen, and every
// character is one the tip's font has.
namespace {

struct Way {
    const char* name;
    int players;
    int controlMethod;
};

// One player with the mouse and keys, two players, and one player with "click to swim" on.
const Way kWays[] = {{"one player", 1, 0}, {"two players", 2, 0}, {"click to swim", 1, 2}};

TipWindow* tipOf(GameWindow& game)
{
    for (PZUI::Window* child : game.getChildren()) {
        if (auto* tip = dynamic_cast<TipWindow*>(child))
            return tip;
    }
    return nullptr;
}

// The code points of a UTF-8 text.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        int point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int next = 1; next < length && at + next < text.size(); ++next)
            point = (point << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
        points.push_back(point);
        at += length;
    }
    return points;
}

bool fontHas(const Font& font, int point)
{
    if (KTrueText* face = font.getTrueTypeFace())
        return face->hasChar(point);
    KText* face = font.getBitmapFace();
    return face && face->hasChar(point);
}

void expectFits(TipWindow& tip, int screenHeight)
{
    tip.relayout();
    const PZUI::TextBox& box = *tip.getTextBox();
    const std::string& text = tip.getText();
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
    EXPECT_GT(box.getContentHeight(), 0);
    EXPECT_LE(box.getContentHeight(), box.getHeight()) << "the text runs out of its box";
    EXPECT_LE(tip.getHeight(), screenHeight) << "the window is taller than the screen";
    const Font* font = box.getFont();
    ASSERT_NE(font, nullptr);
    for (int point : codePoints(text))
        EXPECT_TRUE(fontHas(*font, point)) << "no glyph for code point " << point;
}

// Starts every level of the list in each way of playing it, and hands over each whose start shows a
// tip, with the tip up.
void forEveryTip(GameWindow& window, const std::function<void()>& look)
{
    for (const std::string& name : contentgen::listedLevels()) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(name + ", " + way.name);
            Options::getInstance()->setControlMethodType(way.controlMethod);
            ASSERT_TRUE(window.startLevel(name, way.players, false));
            if (window.getMultiLevel()->getTipScriptFunction().empty())
                break;
            ASSERT_TRUE(window.isTipActive());
            look();
        }
    }
    Options::getInstance()->setControlMethodType(0);
}

TEST(TipContentTest, EveryTipFitsItsWindowInCharactersItsFontHasInEveryWayOfPlaying)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    TipWindow* tip = tipOf(window);
    ASSERT_NE(tip, nullptr);
    const int screenHeight = Options::getInstance()->getScreenHeight();
    int tipsSeen = 0;
    forEveryTip(window, [&] {
        expectFits(*tip, screenHeight);
        ++tipsSeen;
    });
    EXPECT_GT(tipsSeen, 3 * 5);

    // The tips that come during play: the boost tip, and the word on moving up into a larger world.
    lua_State* state = ScriptManager::getInstance()->getState();
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Options::getInstance()->setControlMethodType(way.controlMethod);
        ASSERT_TRUE(window.startLevel(contentgen::listedLevels().front(), way.players, false));
        for (const char* show : {"boostTip()", "showTip(\"tip_grown\")"}) {
            ASSERT_EQ(luaL_dostring(state, show), LUA_OK) << lua_tostring(state, -1);
            expectFits(*tip, screenHeight);
        }
    }
    Options::getInstance()->setControlMethodType(0);
}

using contenttest::Mention;
using contenttest::mentionsIn;
using contenttest::Place;
using contenttest::ShownName;
using contenttest::shownNames;

const char* placeName(Place place)
{
    return place == Place::AtTheSurface ? "at the surface" : place == Place::InTheAir ? "in the air" : "anywhere";
}

bool isAt(const ElementEntity& creature, Place place, double waterLine)
{
    switch (place) {
    case Place::AtTheSurface:
        return creature.getTop() < waterLine && creature.getBottom() > waterLine;
    case Place::InTheAir:
        return creature.getBottom() < waterLine;
    case Place::Anywhere:
        break;
    }
    return true;
}

// How many creatures of the name the sub-level holds where the tip says they are.
int countOf(const Level& level, const Mention& mention)
{
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level.getElementEngine()->collectEntities(entities);
    return static_cast<int>(std::count_if(entities.begin(), entities.end(), [&](const auto& entity) {
        return !entity->isPlayer() && !entity->isRemoved() && !entity->isDead() &&
               entity->getDisplayName() == mention.name &&
               (!level.isSideScroll() ? mention.place == Place::Anywhere
                                      : isAt(*entity, mention.place, level.getWaterLevel()));
    }));
}

// How long a player holding still watches the creatures a tip places: a bird said to be in the air
// is still there, not fallen to the surface.
constexpr double kWatchSeconds = 5.0;

// Every creature a tip names, by the name the game shows for it (one, or more than one), is placed in
// the stretch the tip is shown for, the first sub-level the level plays: at least one, two where the
// tip says more than one, and where the tip says it is (at the surface, in the air) as the level starts
// and still after a player has held still for a few seconds. Every level, in every way of playing it.
TEST(TipContentTest, EveryCreatureATipNamesIsInItsStretchAsManyAsItSaysAndWhereItSays)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    TipWindow* tip = tipOf(window);
    ASSERT_NE(tip, nullptr);
    const std::vector<ShownName> names = shownNames();
    ASSERT_GT(names.size(), 100u);
    int named = 0;
    forEveryTip(window, [&] {
        const std::string text = tip->getText();
        Level* level = window.getLevel();
        ASSERT_EQ(level, window.getMultiLevel()->getSubLevel(0));
        const std::vector<Mention> mentions = mentionsIn(text, names);
        named += static_cast<int>(mentions.size());
        bool placed = false;
        for (const Mention& mention : mentions) {
            const int wanted = mention.many ? 2 : 1;
            const int count = countOf(*level, mention);
            EXPECT_GE(count, wanted) << "\"" << text << "\" names " << (mention.many ? "more than one " : "")
                                     << mention.name << " " << placeName(mention.place) << ", but " << level->getName()
                                     << " places " << count << " there";
            placed = placed || mention.place != Place::Anywhere;
        }
        if (!placed)
            return;
        window.setTipActive(false);
        const int updates = static_cast<int>(kWatchSeconds / Timer::getFrameStep() + 0.5);
        for (int update = 0; update < updates && window.getLevel() == level; ++update)
            window.update();
        ASSERT_EQ(window.getLevel(), level);
        for (const Mention& mention : mentions) {
            if (mention.place == Place::Anywhere)
                continue;
            const int count = countOf(*level, mention);
            EXPECT_GE(count, mention.many ? 2 : 1)
                << "\"" << text << "\" names " << (mention.many ? "more than one " : "") << mention.name << " "
                << placeName(mention.place) << ", but after " << kWatchSeconds << " s " << level->getName() << " has "
                << count << " there";
        }
    });
    EXPECT_GT(named, 10) << "the tips name hardly a creature: are they read?";
}

} // namespace
