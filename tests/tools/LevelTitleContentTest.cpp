#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A level whose title names a creature places it where the player meets it early: within a view of
// where the player starts the level, or of the way the tutorial arrow points, at a size the title
// says. The titles are matched word by word, a plural included.
namespace {

struct Namesake {
    // Whole words of a title, in order.
    const char* words;
    // The kinds (the part of an entry's name before its first '_') any of which the level places;
    // empty for a creature the catalogue lacks, which no title may name.
    std::vector<std::string> kinds;
    // The title calls them giants: every one where the level starts is larger than the player's
    // creature, and one of them is met early.
    bool giants = false;
};

const std::vector<std::string> kCorals = {"pillarcoral1", "pillarcoral2", "redcoral1",      "redcoral2",
                                          "braincoral1",  "braincoral2",  "staghorncoral1", "staghorncoral2"};

const Namesake kNamesakes[] = {
    {"anemone", {"anemone"}},
    {"barnacle", {"barnacle2", "barnacle4"}},
    {"beluga", {"beluga"}},
    {"clam", {"clam"}},
    {"coral", kCorals},
    {"crab", {"crab"}},
    {"crocodile", {"crocodile"}},
    {"duck", {"rubberducky"}},
    {"eight arms", {"octopus"}},
    {"ferry", {"ferry"}},
    {"floatplane", {"floatplane"}},
    {"flying fish", {}},
    {"frog", {"frog"}},
    {"gentle giants", {"manatee"}, true},
    {"iceberg", {"iceburg"}},
    {"jelly", {"jellyfish"}},
    {"lake monster", {"lochness"}},
    {"lobster", {"lobster"}},
    {"mermaid", {"mermaid"}},
    {"orca", {"killerwhale"}},
    {"plankton", {"plankton1", "plankton2", "plankton3", "phytoplankton1", "phytoplankton2", "krill"}},
    {"salmon", {"salmon"}},
    {"scuba", {"scuba"}},
    {"skull", {"humanskull"}},
    {"squid", {"squid", "jumbosquid"}},
    {"whale", {"spermwhale", "bluewhale", "killerwhale", "beluga"}},
};

// The title's words in lower case, without the marks after them.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Whether the words run in the title in order, the last maybe with a plural "s".
bool titleNames(const std::vector<std::string>& title, const std::vector<std::string>& words)
{
    if (words.empty() || title.size() < words.size())
        return false;
    for (std::size_t start = 0; start + words.size() <= title.size(); ++start) {
        bool all = true;
        for (std::size_t i = 0; i < words.size() && all; ++i) {
            const std::string& have = title[start + i];
            const bool last = i + 1 == words.size();
            all = have == words[i] || (last && have == words[i] + "s");
        }
        if (all)
            return true;
    }
    return false;
}

std::string kindOf(const ElementEntity& entity)
{
    const std::string name = entity.getName();
    return name.substr(0, name.find('_'));
}

// Where the player meets a creature early: within a 1366 x 768 view at the start zoom of the
// player's start, or of the way from there that the arrow shows.
class EarlyWater {
public:
    explicit EarlyWater(GameWindow& window)
    {
        const Level& level = *window.getLevel();
        m_start = window.getPlayer(0)->getPosition();
        const double zoom = window.getCamera(0)->getZoom();
        m_halfView = Vector2(1366.0 * zoom, 768.0 * zoom);
        m_spots.push_back(m_start);
        const std::shared_ptr<ElementPath> guide = findNamedElement(level.getPaths(), "guide");
        if (guide && guide->getPath()) {
            for (int step = 0; step <= 20; ++step)
                m_spots.push_back(guide->getPath()->getPositionAt(step / 20.0));
        }
    }

    bool holds(const ElementEntity& entity) const
    {
        return std::any_of(m_spots.begin(), m_spots.end(), [&](const Vector2& spot) {
            const Vector2 apart = entity.getPosition() - spot;
            return std::fabs(apart.x) < m_halfView.x && std::fabs(apart.y) < m_halfView.y;
        });
    }

private:
    Vector2 m_start;
    Vector2 m_halfView;
    std::vector<Vector2> m_spots;
};

TEST(LevelTitleContentTest, EveryLevelPlacesTheCreaturesItsTitleNamesWhereThePlayerMeetsThemEarly)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    int named = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
        const std::vector<std::string> titleWords = wordsOf(title);
        std::vector<const Namesake*> namesakes;
        for (const Namesake& namesake : kNamesakes) {
            if (titleNames(titleWords, wordsOf(namesake.words)))
                namesakes.push_back(&namesake);
        }
        if (namesakes.empty())
            continue;
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const EarlyWater early(game.window());
        const double playerArea = game.window().getPlayer(0)->getArea();
        std::set<std::string> metEarly;
        std::set<std::string> giantsMetEarly;
        std::vector<std::shared_ptr<ElementEntity>> first;
        game.window().getLevel()->getElementEngine()->collectEntities(first);
        for (const auto& entity : first) {
            if (entity->isPlayer() || !early.holds(*entity))
                continue;
            metEarly.insert(kindOf(*entity));
            if (entity->getArea() > playerArea)
                giantsMetEarly.insert(kindOf(*entity));
        }
        std::set<std::string> placed;
        std::set<std::string> placedSmall;
        const MultiLevelDef* multiLevel = game.window().getMultiLevel();
        for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
            std::vector<std::shared_ptr<ElementEntity>> entities;
            multiLevel->getSubLevel(index)->getElementEngine()->collectEntities(entities);
            for (const auto& entity : entities) {
                if (entity->isPlayer())
                    continue;
                placed.insert(kindOf(*entity));
                if (index == 0 && entity->getArea() <= playerArea)
                    placedSmall.insert(kindOf(*entity));
            }
        }
        for (const Namesake* namesake : namesakes) {
            ++named;
            if (namesake->kinds.empty()) {
                ADD_FAILURE() << name << " \"" << title << "\" names " << namesake->words << ", which no kind is";
                continue;
            }
            auto anyIn = [&](const std::set<std::string>& kinds) {
                return std::any_of(namesake->kinds.begin(), namesake->kinds.end(),
                                   [&](const std::string& kind) { return kinds.count(kind) != 0; });
            };
            EXPECT_TRUE(anyIn(placed)) << name << " \"" << title << "\" names " << namesake->words << " but places none";
            EXPECT_TRUE(anyIn(metEarly)) << name << " \"" << title << "\" names " << namesake->words
                                         << " but places none within a view of the start or the arrow's way";
            if (namesake->giants) {
                EXPECT_TRUE(anyIn(giantsMetEarly)) << name << " \"" << title << "\" names " << namesake->words
                                                   << " but none met early is larger than the player";
                EXPECT_FALSE(anyIn(placedSmall)) << name << " \"" << title << "\" names " << namesake->words
                                                 << " but places some no larger than the player";
            }
        }
    }
    EXPECT_GT(named, 20) << "the titles name hardly a creature: are they read?";
}

} // namespace
