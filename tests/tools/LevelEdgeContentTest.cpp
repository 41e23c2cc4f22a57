#include "game/app/player/Options.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/HeadsUpPanels.h"
#include "tests/tools/LargestGrowth.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KInput.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Open water has no drawn edge. A player who swims into a wall or a corner of it sees all of its
// creature, none of it under a heads-up panel, and the creature meets the edge of the screen there,
// or the level's edge shown short of it, never plain water it cannot swim into; and while it turns
// round at the wall and swims off again the view does not jump. At the size it starts with and the
// largest it grows to, in the view of one player, in both views of a split screen side by side,
// where the panels stand at the top of the middle, and stacked, and in the view two players share.
namespace {

// Where the smoothing fades the picture's last pixels.
constexpr int kSlackPixels = 4;
// The most the scene around the creature may shift on the screen in a frame beyond how far the
// creature swam and turned: a few pixels.
constexpr double kMostShiftPixels = 4.0;
// A body this close to a level's edge (level units) lies against its wall; one further off that
// has come to rest (level units a second) lies against something else.
constexpr double kAgainstWall = 3.0;
constexpr double kAtRest = 20.0;
// Still until the camera has settled on the creature, pressed into the wall, a tap the other way,
// which turns it round at the wall, pressed into the wall again, and away from it.
constexpr int kSettleFrames = 20;
// A view zooms out gradually for a creature grown too large for it.
constexpr int kNewSizeFrames = 200;
constexpr int kPressFrames = 60;
constexpr int kTapFrames = 4;
constexpr int kPressAgainFrames = 30;
constexpr int kLeaveFrames = 20;
constexpr double kPi = 3.14159265358979323846;
// Pixels fainter than this are the smoothing's, not the creature's.
constexpr uint32_t kOpaqueAlpha = 20;

using Rect = contenttest::ViewRect;

// The creature's pixels as the game draws it in its view: their box in the view's pixels, and how
// many lie off the view or under a panel.
struct Drawn {
    bool any = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int outside = 0;
    int underPanels = 0;
};

// Renders the creature alone, as its view draws it, into the part of the view from (left, top),
// width x height pixels: its pixels in rows, 0xAARRGGBB.
bool renderCreature(ElementEntity& creature, const LayerView& view, const Camera& camera, int left, int top, int width,
                    int height, std::vector<uint32_t>& pixels)
{
    Camera around;
    around.setZoom(camera.getZoom());
    around.setLayerScale(camera.getLayerScale());
    around.setPosition(Vector2(view.screenToWorldX(left + 0.5 * width), view.screenToWorldY(top + 0.5 * height)));
    LayerView part;
    part.compute(around, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    if (!target || !target->makeRenderTarget(width, height, true, true, false))
        return false;
    target->beginRenderToTarget();
    creature.drawBodyParts(part);
    target->endRenderToTarget();
    uint32_t* read = nullptr;
    target->readPixels(&read);
    if (!read)
        return false;
    pixels.assign(read, read + static_cast<std::size_t>(width) * height);
    delete[] read;
    return true;
}

bool opaque(uint32_t pixel) { return (pixel >> 24) > kOpaqueAlpha; }

// Whether any pixel on the border of the rendered part is the creature's.
bool touchesBorder(const std::vector<uint32_t>& pixels, int width, int height)
{
    for (int x = 0; x < width; ++x) {
        if (opaque(pixels[static_cast<std::size_t>(x)]) ||
            opaque(pixels[static_cast<std::size_t>(height - 1) * width + x]))
            return true;
    }
    for (int y = 0; y < height; ++y) {
        if (opaque(pixels[static_cast<std::size_t>(y) * width]) ||
            opaque(pixels[static_cast<std::size_t>(y) * width + width - 1]))
            return true;
    }
    return false;
}

// Draws the creature alone, as its view draws it, in the part of the view around it: first the
// box of its outline with a margin, and the square around its bounding circle when it reaches out of
// that.
bool drawCreature(ElementEntity& creature, const LayerView& view, const Camera& camera, const std::vector<Rect>& panels,
                  Drawn& drawn)
{
    std::vector<Vector2> outline;
    creature.getDrawnOutline(outline);
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    for (const Vector2& point : outline) {
        const Vector2 at = creature.getUnsquashedTransform().transform(point);
        const double onScreen[2] = {view.toScreenX(at.x), view.toScreenY(at.y)};
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], onScreen[axis]);
            high[axis] = std::max(high[axis], onScreen[axis]);
        }
    }
    constexpr int kMargin = 16;
    int left = static_cast<int>(std::floor(low[0])) - kMargin;
    int top = static_cast<int>(std::floor(low[1])) - kMargin;
    int width = static_cast<int>(std::ceil(high[0])) + kMargin - left;
    int height = static_cast<int>(std::ceil(high[1])) + kMargin - top;
    std::vector<uint32_t> pixels;
    if (outline.empty() || !renderCreature(creature, view, camera, left, top, width, height, pixels) ||
        touchesBorder(pixels, width, height)) {
        const int half = static_cast<int>(std::ceil(creature.getRadius() * view.getScaleX())) + kMargin;
        left = static_cast<int>(std::lround(view.toScreenX(creature.getPosition().x))) - half;
        top = static_cast<int>(std::lround(view.toScreenY(creature.getPosition().y))) - half;
        width = 2 * half;
        height = 2 * half;
        if (!renderCreature(creature, view, camera, left, top, width, height, pixels))
            return false;
    }
    drawn = Drawn();
    const int viewWidth = view.getScreenWidth();
    const int viewHeight = view.getScreenHeight();
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        const int atY = top + y;
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (opaque(row[x])) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first < 0)
            continue;
        drawn.left = drawn.any ? std::min(drawn.left, left + first) : left + first;
        drawn.right = drawn.any ? std::max(drawn.right, left + last) : left + last;
        drawn.top = drawn.any ? drawn.top : atY;
        drawn.bottom = atY;
        drawn.any = true;
        // The pixels of the row off the view or under a panel.
        const auto count = [&](int from, int to) {
            int shown = 0;
            for (int x = std::max(from - left, first); x < std::min(to - left, last + 1); ++x)
                shown += opaque(row[x]) ? 1 : 0;
            return shown;
        };
        if (atY < 0 || atY >= viewHeight)
            drawn.outside += count(left + first, left + last + 1);
        else
            drawn.outside += count(left + first, 0) + count(viewWidth, left + last + 1);
        for (const Rect& panel : panels) {
            if (atY + 0.5 > panel.top && atY + 0.5 < panel.bottom)
                drawn.underPanels += count(static_cast<int>(std::ceil(panel.left - 0.5)),
                                           static_cast<int>(std::ceil(panel.right - 0.5)));
        }
    }
    return true;
}

// The box of the creature's body in the physics world, in level units.
Rect bodyBox(const ElementEntity& creature)
{
    Rect box{1e300, 1e300, -1e300, -1e300};
    const b2Body* body = creature.getBody();
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor())
            continue;
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            b2AABB aabb;
            fixture->GetShape()->ComputeAABB(&aabb, body->GetTransform(), child);
            box.left = std::min(box.left, aabb.lowerBound.x * inversePhysicsScale);
            box.top = std::min(box.top, aabb.lowerBound.y * inversePhysicsScale);
            box.right = std::max(box.right, aabb.upperBound.x * inversePhysicsScale);
            box.bottom = std::max(box.bottom, aabb.upperBound.y * inversePhysicsScale);
        }
    }
    return box;
}

// A wall or a corner, by the way the keys press into it. The second player of a split screen takes
// the mirror image across the level, so that the two meet the panels between the views.
struct Heading {
    const char* name;
    int x;
    int y;
};

const Heading kHeadings[] = {{"left", -1, 0},        {"right", 1, 0},       {"top", 0, -1},
                             {"bottom", 0, 1},       {"top left", -1, -1},  {"top right", 1, -1},
                             {"bottom left", -1, 1}, {"bottom right", 1, 1}};

int headingXOf(int player, int x) { return player == 0 ? x : -x; }

// Each player holds its keys on its own half of the keyboard: the first the arrows, the second the
// letters.
void holdKeys(GameWindow& window, int x, int y)
{
    for (int player = 0; player < window.getNumPlayerEntities(); ++player) {
        const std::shared_ptr<ElementEntity> creature = window.getPlayer(player);
        auto* steering = creature && creature->getControllerCount() > 0
                             ? dynamic_cast<ControllerGreyGoo*>(creature->getController(0).get())
                             : nullptr;
        if (!steering)
            continue;
        const bool arrows = player == 0;
        const int own = headingXOf(player, x);
        steering->setInputMode(arrows ? ControllerGreyGoo::kArrowsMode : ControllerGreyGoo::kLettersMode);
        KInput::setKeyDown(arrows ? kKeyLeft : steering->getKeyLeft(), own < 0);
        KInput::setKeyDown(arrows ? kKeyRight : steering->getKeyRight(), own > 0);
        KInput::setKeyDown(arrows ? kKeyUp : steering->getKeyUp(), y < 0);
        KInput::setKeyDown(arrows ? kKeyDown : steering->getKeyDown(), y > 0);
    }
}

// One view as its player sees it from frame to frame.
class Watch {
public:
    Watch(GameWindow& window, int player) : m_window(window), m_player(player) {}

    // Looks at this frame: the creature's pixels, and how far the scene around it shifted on the
    // screen since the last frame beyond how far the creature swam and turned. The creature is drawn
    // only when its bounding circle, which its picture never leaves, could reach past the view or
    // under a panel, or when asked.
    bool look(bool draw)
    {
        const std::shared_ptr<ElementEntity> creature = m_window.getPlayer(m_player);
        const Camera* camera = m_window.getCamera(m_player);
        if (!creature || !camera)
            return false;
        const Options* options = Options::getInstance();
        m_view.compute(*camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                       initDrawRecord());
        const std::vector<Rect> panels = contenttest::panelsOver(m_window, m_player);
        const double radius = creature->getRadius() * m_view.getScaleX() + kSlackPixels;
        const Rect circle{
            m_view.toScreenX(creature->getPosition().x) - radius, m_view.toScreenY(creature->getPosition().y) - radius,
            m_view.toScreenX(creature->getPosition().x) + radius, m_view.toScreenY(creature->getPosition().y) + radius};
        const auto meets = [&](const Rect& panel) {
            return circle.left < panel.right && panel.left < circle.right && circle.top < panel.bottom &&
                   panel.top < circle.bottom;
        };
        const bool clear = circle.left > 0.0 && circle.top > 0.0 && circle.right < m_view.getScreenWidth() &&
                           circle.bottom < m_view.getScreenHeight() &&
                           std::none_of(panels.begin(), panels.end(), meets);
        if (draw || !clear) {
            if (!drawCreature(*creature, m_view, *camera, panels, m_drawn) || !m_drawn.any)
                return false;
        } else {
            m_drawn = Drawn();
        }
        const Vector2 body = creature->getBodyOrigin();
        m_excess = 0.0;
        if (m_looked) {
            const double shift = std::hypot(m_view.toScreenX(m_body.x) - m_bodyOnScreen.x,
                                            m_view.toScreenY(m_body.y) - m_bodyOnScreen.y);
            // The creature swam, and turned. A turn-around mirrors its picture at the turn's
            // midpoint, its heading swung round with it or not: no motion of the creature, but any
            // turn besides is.
            double turned = std::fabs(std::remainder(creature->getAngle() - m_angle, 360.0));
            if (creature->getFlipY() != m_flipped)
                turned = std::min(turned, 180.0 - turned);
            turned *= kPi / 180.0;
            const double moved = (body - m_body).length() + creature->getRadius() * turned;
            m_excess = shift - moved * m_view.getScaleX();
        }
        m_looked = true;
        m_angle = creature->getAngle();
        m_flipped = creature->getFlipY();
        m_body = body;
        m_bodyOnScreen = Vector2(m_view.toScreenX(body.x), m_view.toScreenY(body.y));
        return true;
    }

    // The next look starts afresh, as after the creature was put elsewhere.
    void forget() { m_looked = false; }

    const Drawn& drawn() const { return m_drawn; }
    const LayerView& view() const { return m_view; }
    double excessShift() const { return m_excess; }

private:
    GameWindow& m_window;
    int m_player;
    LayerView m_view;
    Drawn m_drawn;
    bool m_looked = false;
    Vector2 m_body;
    Vector2 m_bodyOnScreen;
    double m_angle = 0.0;
    bool m_flipped = false;
    double m_excess = 0.0;
};

// A clock read once a frame: each frame is 16 ms after the last, however busy the machine.
uint32_t frameTicks()
{
    static uint32_t ticks = 0;
    return ticks += 16;
}

// The player alone in the level: nothing eats it or is eaten, so the level neither ends nor grows it
// while it presses into the walls, and food still to come keeps the level from ending for want of it.
void leavePlayersAlone(GameWindow& window)
{
    std::vector<std::shared_ptr<ElementEntity>> entities;
    window.getLevel()->getElementEngine()->collectEntities(entities);
    for (const std::shared_ptr<ElementEntity>& entity : entities) {
        if (!entity->isPlayer())
            entity->removeQuietly();
    }
    window.setScriptedEmitting("food still to come", 1.0);
}

class LevelEdgeContentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelEdgeContentTest, APlayerSeesAllOfItsCreatureInEveryCornerAndAgainstEveryWall)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    Manager* manager = Manager::getInstance();
    Timer::setTickSource(frameTicks);
    struct TickSourceBack {
        ~TickSourceBack() { Timer::setTickSource(nullptr); }
    } tickSourceBack;

    // One player's view, a split side by side and a split stacked, and two players sharing a view.
    const char* const layouts[] = {"one view, ", "split side by side, ", "split stacked, ", "shared view, "};
    for (int layout = 0; layout < 4; ++layout) {
        const bool split = layout == 1 || layout == 2;
        const bool shared = layout == 3;
        Options* options = Options::getInstance();
        options->setStoredSplitScreen(split);
        options->setStoredSplitScreenHorizontal(layout == 2);
        options->applySplitScreenSettings();
        const int players = layout == 0 ? 1 : 2;
        ASSERT_TRUE(window.startLevel(GetParam(), players, false));
        const Level* level = window.getLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(window.getNumPlayerEntities(), players);
        const Vector2 start = window.getPlayer(0)->getBodyOrigin();
        const double startArea = window.getPlayer(0)->getArea();
        const double trigger = level->getTriggerArea();
        // The largest it grows to here, held short of the goal, which would move it on.
        const double grown = std::min(contenttest::largestGrowth(*level, startArea, trigger), 0.99 * trigger);
        std::vector<Watch> watches;
        for (int player = 0; player < players; ++player)
            watches.emplace_back(window, player);

        for (const double area : {startArea, grown}) {
            for (const Heading& heading : kHeadings) {
                SCOPED_TRACE(std::string(layouts[layout]) + heading.name + ", area " +
                             std::to_string(static_cast<int>(area)));
                leavePlayersAlone(window);
                for (int player = 0; player < players; ++player) {
                    const std::shared_ptr<ElementEntity> creature = window.getPlayer(player);
                    ASSERT_NE(creature->getBody(), nullptr);
                    creature->setArea(area);
                    creature->setDisplayedArea(area);
                    // A creature's length from the walls it is to meet.
                    const double off = creature->getWidth();
                    const int x = headingXOf(player, heading.x);
                    Vector2 from = start;
                    if (player == 1)
                        from.x = level->getEdgeLeft() + level->getEdgeRight() - from.x;
                    if (x != 0)
                        from.x = x < 0 ? level->getEdgeLeft() + off : level->getEdgeRight() - off;
                    if (heading.y != 0)
                        from.y = heading.y < 0 ? level->getEdgeTop() + off : level->getEdgeBottom() - off;
                    b2Body* body = creature->getBody();
                    body->SetTransform(
                        b2Vec2(static_cast<float>(from.x * physicsScale), static_cast<float>(from.y * physicsScale)),
                        body->GetAngle());
                    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
                    // Its view starts on it there, as at a level's start.
                    Camera* camera = window.getCamera(player);
                    camera->setPosition(from);
                    camera->setVelocity(Vector2());
                    watches[static_cast<std::size_t>(player)].forget();
                }

                struct Phase {
                    const char* name;
                    int frames;
                    int towardWall;
                };
                const bool newSize = &heading == &kHeadings[0];
                const Phase phases[] = {{"settle", newSize ? kNewSizeFrames : kSettleFrames, 0},
                                        {"press", kPressFrames, 1},
                                        {"tap away", kTapFrames, -1},
                                        {"press again", kPressAgainFrames, 1},
                                        {"leave", kLeaveFrames, -1}};
                double worstShift = 0.0;
                for (const Phase& phase : phases) {
                    holdKeys(window, phase.towardWall * heading.x, phase.towardWall * heading.y);
                    const bool settling = phase.towardWall == 0;
                    for (int frame = 0; frame < phase.frames && !HasFailure(); ++frame) {
                        if (window.isTipActive())
                            window.setTipActive(false);
                        manager->update();
                        ASSERT_FALSE(window.isVictoryReached() || window.isFailureReached());
                        if (settling && frame < phase.frames - 1)
                            continue;
                        for (int player = 0; player < players; ++player) {
                            Watch& watch = watches[static_cast<std::size_t>(player)];
                            const bool pressed = phase.frames == kPressFrames && frame == kPressFrames - 1;
                            ASSERT_TRUE(watch.look(pressed)) << "player " << player + 1 << " is not drawn";
                            if (settling)
                                continue;
                            const Drawn& drawn = watch.drawn();
                            EXPECT_EQ(drawn.outside, 0) << "player " << player + 1 << " is cut by the screen's edge, "
                                                        << phase.name << ", frame " << frame;
                            EXPECT_EQ(drawn.underPanels, 0) << "player " << player + 1 << " is under a panel, "
                                                            << phase.name << ", frame " << frame;
                            // A shared view follows the middle of both creatures and zooms to
                            // hold them, so the scene moves round one of them as the other swims;
                            // and it holds each inside it and clear of the panels, short of a wall
                            // where the other creature keeps the view away.
                            if (shared)
                                continue;
                            worstShift = std::max(worstShift, watch.excessShift());
                            if (!pressed)
                                continue;
                            // Pressed into the wall it meets the edge of the screen, or the level's
                            // edge shown short of it. A creature held off the wall by a rock meets
                            // the rock.
                            const int x = headingXOf(player, heading.x);
                            const Rect body = bodyBox(*window.getPlayer(player));
                            const double offWall[] = {
                                body.left - level->getEdgeLeft(), level->getEdgeRight() - body.right,
                                body.top - level->getEdgeTop(), level->getEdgeBottom() - body.bottom};
                            const bool toward[] = {x<0, x> 0, heading.y<0, heading.y> 0};
                            const LayerView& view = watch.view();
                            const int width = view.getScreenWidth();
                            const int height = view.getScreenHeight();
                            const double edgeShown[] = {
                                view.toScreenX(level->getEdgeLeft()), width - view.toScreenX(level->getEdgeRight()),
                                view.toScreenY(level->getEdgeTop()), height - view.toScreenY(level->getEdgeBottom())};
                            const int gaps[] = {drawn.left, width - 1 - drawn.right, drawn.top,
                                                height - 1 - drawn.bottom};
                            for (int side = 0; side < 4; ++side) {
                                if (!toward[side])
                                    continue;
                                if (offWall[side] > kAgainstWall) {
                                    EXPECT_LT(window.getPlayer(player)->getVelocity().length(), kAtRest)
                                        << "player " << player + 1 << " has not reached the wall";
                                    continue;
                                }
                                EXPECT_LE(gaps[side], std::max(0.0, edgeShown[side]) + kSlackPixels)
                                    << "player " << player + 1 << " stops in water it cannot swim into";
                            }
                        }
                    }
                }
                contenttest::ContentGame::releaseKeys();
                EXPECT_LE(worstShift, kMostShiftPixels) << "the view jumps";
                if (HasFailure())
                    return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OpenWater, LevelEdgeContentTest,
                         ::testing::Values("anemone1", "anemone2", "barnacle2", "clampdown1", "clampdown2",
                                           "clampdown3", "coral1", "grass1", "jellyfish1", "junk1", "mines1",
                                           "octopus1", "pac1", "pac2", "skullhoop1", "squid1", "torpedo1", "treasure1",
                                           "treasure2"),
                         contenttest::levelCaseName);

} // namespace
