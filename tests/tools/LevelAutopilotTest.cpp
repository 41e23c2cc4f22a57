#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/Level.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"
#include "tests/game/play/RunningGame.h"
#include "tests/support/HeadlessWindow.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A player steered by a simple autopilot (toward the nearest creature it can eat, away from the
// nearest larger one) plays the first sub-level of committed levels headless until it reaches the
// trigger area (or has eaten every special creature of a count goal), is eaten, or runs out of time. It knows nothing of any level in particular.
// ZOLVANE_AUTOPILOT_SAMPLE=1 runs the whole sample, ZOLVANE_AUTOPILOT_LEVEL=name one level, and
// ZOLVANE_AUTOPILOT_TRACE=1 prints the player's course.
//
// Disabled until the catalogue's player creatures grow by eating: the player set-up does not set
// that flag yet, so the player swallows its meals and stays the same size. Given the flag, the
// autopilot wins the first sub-level of eight levels of the sample within a minute; in "treasure2"
// it leaves two coins it never reaches, and in "plankton1part1" it sometimes stalls halfway. Run it with --gtest_also_run_disabled_tests; it puts the geometry file beside the test
// program for the while, so run it alone.
namespace {

const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kLevels = kAssets + "editabledirect/levels/";
constexpr double kStep = 0.016;

struct Outcome {
    bool won = false;
    bool eaten = false;
    double seconds = 0.0;
    double startArea = 0.0;
    double area = 0.0;
    double goal = 0.0;
    int specialsLeft = 0;
};

// The first sub-level of a multi-level file, its trigger area and, for a count goal, how many
// special creatures win (0 for a growth goal).
bool firstSubLevel(const std::string& name, std::string& subLevel, double& trigger, int& specials)
{
    XmlDocument document;
    if (!document.loadFile(kLevels + "multilevels/" + name + ".xml"))
        return false;
    XmlElement root = document.rootElement();
    int victoryType = 0;
    root.getInt("victorytype", victoryType);
    specials = 0;
    if (victoryType == 1)
        root.getInt("numspecialentities", specials);
    root.resetIteration();
    XmlElement first = root.nextChildElement("level");
    if (!first.isValid())
        return false;
    first.getString("name", subLevel);
    int area = 0;
    first.getInt("triggerarea", area);
    trigger = area;
    return true;
}

class LevelAutopilotTest : public ::testing::Test {
protected:
    LevelAutopilotTest()
    {
        ImageMaps::setFolder(kAssets + "built/graphics/");
        AnimationDefs::getInstance()->readXML(kAssets + "editabledirect/animationdefs.xml");
        SkeletonManager::getInstance()->load(kAssets + "editabledirect/skeletons.bin");
        // The catalogue reads its geometry as it is built, before the level variants copy their
        // kinds, from the game's own folder; the file is put there for the while.
        const std::string folder = Paths::getInstance()->getEditableFolder();
        m_geometryFile = folder + "entityintersections.xml";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(kAssets + "editabledirect/entityintersections.xml", m_geometryFile,
                                   std::filesystem::copy_options::overwrite_existing);
        ElementEntityDefs::getInstance();
        releaseKeys();
    }

    ~LevelAutopilotTest() override
    {
        releaseKeys();
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        AnimationDefs::deleteInstance();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        // The file, and the folders made for it when they are left empty.
        std::error_code ignored;
        std::filesystem::path made(m_geometryFile);
        std::filesystem::remove(made, ignored);
        for (int up = 0; up < 2 && made.has_parent_path(); ++up) {
            made = made.parent_path();
            std::filesystem::remove(made, ignored);
        }
        Paths::deleteInstance();
    }

    static void releaseKeys()
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
    }

    // The direction the autopilot wants: toward the nearest creature smaller than the player that
    // can be eaten, and away from every larger one close by.
    static Vector2 choose(const ElementEntity& player, const std::vector<std::shared_ptr<ElementEntity>>& entities)
    {
        // Food is aimed at with the mouth, ahead of the body in the direction of travel, so that
        // a meal that slipped past the mouth makes the player turn round.
        const Vector2 velocity = player.getVelocity();
        const double speed = velocity.length();
        const Vector2 at = speed > 1.0 ? player.getPosition() + velocity * (0.45 * player.getWidth() / speed)
                                       : player.getPosition();
        const double area = player.getArea();
        Vector2 toFood;
        double nearestFood = 1e18;
        Vector2 away;
        for (const auto& entity : entities) {
            if (entity.get() == &player || entity->isDead() || entity->isRemoved() || entity->isPlayer())
                continue;
            const Vector2 offset = entity->getPosition() - at;
            const double distance = offset.length();
            if (distance < 1.0)
                continue;
            if (entity->getEatenDefIndex() != -1 && entity->getArea() < 0.85 * area) {
                if (distance < nearestFood) {
                    nearestFood = distance;
                    toFood = offset * (1.0 / distance);
                }
            } else if (entity->getArea() > area && distance < 350.0 + entity->getRadius()) {
                away = away - offset * (1.0 / distance);
            }
        }
        return toFood + away * 1.5;
    }

    Outcome play(const std::string& name, double seconds)
    {
        Outcome outcome;
        std::string subLevel;
        int specialsToEat = 0;
        if (!firstSubLevel(name, subLevel, outcome.goal, specialsToEat)) {
            ADD_FAILURE() << name << ": no multi-level file";
            return outcome;
        }
        playtest::RunningGame game;
        auto level = std::make_unique<Level>();
        auto* engine = new ElementEngine(&game.window());
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        if (!level->loadFiles(kLevels + subLevel + ".xml", kLevels + subLevel + ".bin", subLevel, false)) {
            ADD_FAILURE() << subLevel << " does not load";
            return outcome;
        }
        game.window().setLevel(level.get());
        bool nextKind = false;
        const auto start = ElementGooStart::findStartFor(level->getGooStarts(), 1, 0, nextKind);
        if (!start) {
            ADD_FAILURE() << subLevel << " has no start";
            return outcome;
        }
        std::shared_ptr<ElementEntity> player = start->createPlayerCreature(false);
        player->initSkeleton();
        player->setLevel(level.get());
        engine->addElement(player, engine->findLayerOf(start.get()));
        game.window().addPlayerEntity(player);
        level->refreshSprites();
        outcome.startArea = player->getArea();

        Camera camera;
        camera.setLevel(level.get());
        const Camera* cameras[] = {&camera};
        std::vector<std::shared_ptr<ElementEntity>> entities;
        Vector2 direction;
        const int updates = static_cast<int>(seconds / kStep);
        for (int frame = 0; frame < updates; ++frame) {
            if (frame % 8 == 0) {
                entities.clear();
                engine->collectEntities(entities);
                direction = choose(*player, entities);
            }
            KInput::setKeyDown(kKeyRight, direction.x > 0.25);
            KInput::setKeyDown(kKeyLeft, direction.x < -0.25);
            KInput::setKeyDown(kKeyDown, direction.y > 0.25);
            KInput::setKeyDown(kKeyUp, direction.y < -0.25);
            if (std::getenv("ZOLVANE_AUTOPILOT_TRACE") && frame % 125 == 0) {
                for (const auto& entity : entities) {
                    if (!entity->isPlayer() && (entity->getPosition() - player->getPosition()).length() < 300.0)
                        std::printf("    %s at (%.0f, %.0f) moving (%.0f, %.0f)%s, mouth target %.0f\n",
                                    entity->getName().c_str(), entity->getPosition().x, entity->getPosition().y,
                                    entity->getVelocity().x, entity->getVelocity().y,
                                    entity->isInanimate() ? " inanimate" : "", player->getMouthTargetArea());
                }
                std::printf("  %.0f s: at (%.0f, %.0f) moving (%.0f, %.0f) heading (%.2f, %.2f), area %.0f\n",
                            frame * kStep, player->getPosition().x, player->getPosition().y, player->getVelocity().x,
                            player->getVelocity().y, direction.x, direction.y, player->getArea());
            }
            camera.setPosition(player->getPosition());
            engine->update(cameras, 1);
            outcome.seconds = (frame + 1) * kStep;
            outcome.area = player->getArea();
            if (player->isDead() || player->isRemoved()) {
                outcome.eaten = true;
                break;
            }
            if (specialsToEat > 0 && frame % 8 == 0) {
                int left = 0;
                for (const auto& entity : entities)
                    left += entity->getSpecial() > 0 && !entity->isRemoved() ? 1 : 0;
                outcome.specialsLeft = left;
                if (left == 0) {
                    outcome.won = true;
                    break;
                }
            }
            if (specialsToEat == 0 && outcome.area >= outcome.goal) {
                outcome.won = true;
                break;
            }
        }
        releaseKeys();
        std::printf("autopilot %s (%s): %s after %.0f s, area %.0f of %.0f (start %.0f), %d special left\n",
                    name.c_str(), subLevel.c_str(), outcome.won ? "won" : (outcome.eaten ? "eaten" : "out of time"),
                    outcome.seconds, outcome.area, outcome.goal, outcome.startArea, outcome.specialsLeft);
        return outcome;
    }

    testsupport::HeadlessWindow m_window;
    std::string m_geometryFile;
};

TEST_F(LevelAutopilotTest, DISABLED_TheAutopilotWinsTheFirstSubLevelOfASampleOfLevels)
{
    ASSERT_TRUE(m_window.isOpen());
    std::vector<std::string> sample = {"sink1part1"};
    if (const char* all = std::getenv("ZOLVANE_AUTOPILOT_SAMPLE"); all && std::string(all) == "1")
        sample = {"sink1part1", "ducky1",   "lobster1", "jump1",          "sink1part2",
                  "coral1",     "iceburg1", "treasure2", "plankton1part1", "garbage1"};
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        sample = {named};
    for (const std::string& name : sample) {
        SCOPED_TRACE(name);
        const Outcome outcome = play(name, 600.0);
        EXPECT_TRUE(outcome.won) << (outcome.eaten ? "eaten" : "did not grow enough") << " after " << outcome.seconds
                                 << " s at area " << outcome.area << " of " << outcome.goal << ", " << outcome.specialsLeft
                                 << " special left";
    }
}

} // namespace
