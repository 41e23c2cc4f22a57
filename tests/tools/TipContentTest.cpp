#include "game/screens/TipWindow.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Font.h"
#include "pzui/TextBox.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "KText.h"
#include "KTrueText.h"

#include <lua.hpp>

#include <gtest/gtest.h>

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

TEST(TipContentTest, EveryTipFitsItsWindowInCharactersItsFontHasInEveryWayOfPlaying)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    TipWindow* tip = tipOf(window);
    ASSERT_NE(tip, nullptr);
    const int screenHeight = Options::getInstance()->getScreenHeight();
    int tipsSeen = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(name + ", " + way.name);
            Options::getInstance()->setControlMethodType(way.controlMethod);
            ASSERT_TRUE(window.startLevel(name, way.players, false));
            if (window.getMultiLevel()->getTipScriptFunction().empty())
                break;
            ASSERT_TRUE(window.isTipActive());
            expectFits(*tip, screenHeight);
            ++tipsSeen;
        }
    }
    Options::getInstance()->setControlMethodType(0);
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

} // namespace
