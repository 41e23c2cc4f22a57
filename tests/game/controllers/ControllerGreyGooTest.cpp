/*
 * Checks how the player's steering controller turns keys, mouse motion and gamepads into a force
 * on its creature. Each device first becomes a vector, chooseSteeringInput picks one by mode and
 * length and records the device used, and pushToward turns the pick into a force under the
 * acceleration and speed limits. Helpers bend, damp or cut the vector near the water surface and
 * near prey. The tests call these stages directly and do not step the level, so forces stay on the
 * body until they are cleared. Key states, strings and input are shared by the whole process and
 * are reset between tests.
 */
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "pzui/Input.h"
#include "pzui/StringTable.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include "KInput.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Goo = ControllerGreyGoo;

class ControllerGreyGooTest : public worldtest::WorldFixture {
protected:
    ControllerGreyGooTest()
    {
        // The key table outlives a test, so a key left down by one test would steer the creature
        // in the next. It is cleared both before and after.
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
    }

    ~ControllerGreyGooTest() override
    {
        for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
            KInput::setKeyDown(code, false);
        // Letters loaded by one test must not choose the keys of controllers made in a later one.
        StringTable::deleteInstance();
        PZUI::Input::deleteInstance();
    }

    // A player creature of the given area at the origin with its steering controller.
    std::shared_ptr<Goo> player(double area = 400.0)
    {
        auto creature = makeCreature("player", 40.0);
        creature->setPlayer(true);
        creature->setArea(area);
        creature->setControlParam(140.0);
        auto controller = std::make_shared<Goo>();
        controller->addAffectAll(SizeCondition::kAll);
        creature->addController(controller);
        m_creature = m_level.add(creature);
        // The in-water state is brought up to date by hand, since no level step follows.
        m_creature->updateInWater();
        return controller;
    }

    // The velocity change the force applied this update makes in the next physics step.
    Vector2 push() const
    {
        const b2Body* body = m_creature->getBody();
        // Force over mass is an acceleration in metres; times the 0.016 s step it is a velocity
        // change, and dividing by physicsScale turns it into level units.
        return PhysicsBridge::getAccumulatedForce(body) * (0.016 / (body->GetMass() * physicsScale));
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_creature;
};

TEST_F(ControllerGreyGooTest, KeysActFromTheirFirstFrameAndOppositeKeysCancel)
{
    struct Case {
        double left, right, up, down;
        Vector2 expected;
    };
    const double r = std::sqrt(0.5);
    // The numbers are hold times in seconds. A hold of 0.016 counts and 0.01 does not, so a key
    // acts from its first full frame. How long it was held beyond that has no weight: right for
    // 0.032 and down for 0.016 still give an even diagonal of length 1. Left and right together
    // cancel and leave up alone.
    const Case cases[] = {
        {0, 0, 0.016, 0, {0, -1}},
        {0, 0, 0.01, 0, {0, 0}},
        {0.5, 0.5, 0, 0, {0, 0}},
        {0, 0.032, 0, 0.016, {r, r}},
        {0.016, 0.016, 0.016, 0, {0, -1}},
    };
    for (const Case& c : cases) {
        const Vector2 v = Goo::keyVector(c.left, c.right, c.up, c.down);
        EXPECT_NEAR(v.x, c.expected.x, 1e-12);
        EXPECT_NEAR(v.y, c.expected.y, 1e-12);
    }

    // Held keys count their time by the frame step; released ones and the console's keys do not.
    std::shared_ptr<Goo> goo = player();
    KInput::setKeyDown(kKeyUp, true);
    KInput::setKeyDown(kKeyA, true);
    goo->pollKeyHoldTimes();
    EXPECT_DOUBLE_EQ(goo->getKeyHoldTime(Goo::kHoldArrowUp), 0.016);
    EXPECT_DOUBLE_EQ(goo->getKeyHoldTime(Goo::kHoldLetterLeft), 0.016);
    goo->pollKeyHoldTimes();
    EXPECT_DOUBLE_EQ(goo->getKeyHoldTime(Goo::kHoldArrowUp), 0.032);
    KInput::setKeyDown(kKeyUp, false);
    goo->pollKeyHoldTimes();
    EXPECT_DOUBLE_EQ(goo->getKeyHoldTime(Goo::kHoldArrowUp), 0.0);
    // The A key is still down here, so the zero below comes from the open console and not from a
    // release.
    playtest::RunningGame game;
    Manager::getInstance()->setConsoleOpen(true);
    goo->pollKeyHoldTimes();
    EXPECT_DOUBLE_EQ(goo->getKeyHoldTime(Goo::kHoldLetterLeft), 0.0);
    Manager::getInstance()->setConsoleOpen(false);
}

TEST_F(ControllerGreyGooTest, TheDPadWinsOnlyWhenLongerAndTheStickHasADeadZone)
{
    struct Case {
        const char* name;
        Vector2 stick;
        bool left, right, up, down;
        Vector2 expected;
    };
    const double d = std::sqrt(0.5);
    // The longer vector wins and the stick takes a tie: 0.99 loses to the d-pad's 1, while 1 beats
    // it. The stick at (0.07, 0.07) has length 0.099 and is zeroed; at 0.1 it passes unchanged,
    // not rescaled from the edge of the dead zone. Both devices are cut to length 1 on a diagonal.
    const Case cases[] = {
        {"d-pad beats a shorter stick", {0.99, 0}, false, false, true, false, {0, -1}},
        {"a full stick beats the d-pad", {1, 0}, false, false, true, false, {1, 0}},
        {"a diagonal d-pad is cut to 1", {0, 0}, false, true, false, true, {d, d}},
        {"inside the dead zone", {0.07, 0.07}, false, false, false, false, {0, 0}},
        {"just outside it", {0.1, 0}, false, false, false, false, {0.1, 0}},
        {"a stick corner is cut to 1", {1, 1}, false, false, false, false, {d, d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 v = Goo::gamepadVector(c.stick, c.left, c.right, c.up, c.down);
        EXPECT_NEAR(v.x, c.expected.x, 1e-12);
        EXPECT_NEAR(v.y, c.expected.y, 1e-12);
    }
}

TEST_F(ControllerGreyGooTest, MouseMotionIsSmoothedOverSixFramesAndScaledBySensitivity)
{
    std::shared_ptr<Goo> goo = player();
    // 40 pixels once, then stillness: 0.4 x 40, then 0.25 x 40, 0.15625 x 40 ... until the motion
    // has left the six frames kept.
    double weight = 0.4;
    // The seventh frame, index 6, must read zero: by then the 40 pixels have dropped out of the
    // frames kept, rather than fading on by 0.625 for ever.
    for (int frame = 0; frame < 7; ++frame) {
        goo->smoothMouseMotion(Vector2(frame == 0 ? 40.0 : 0.0, 0.0));
        EXPECT_NEAR(goo->getSmoothedMouseMotion().x, frame < 6 ? 40.0 * weight : 0.0, 1e-12) << frame;
        weight *= 0.625;
    }
    // Steady motion: the six weights add up to about 1.003.
    for (int frame = 0; frame < 6; ++frame)
        goo->smoothMouseMotion(Vector2(10.0, 0.0));
    // Six equal frames fill the whole history, so what came before does not matter. The closed
    // form sums 0.4 x 0.625^n for n from 0 to 5: 0.4 x 0.9404 / 0.375 = 1.0031, which makes 10.031
    // here.
    EXPECT_NEAR(goo->getSmoothedMouseMotion().x, 10.0 * 0.4 * (1.0 - std::pow(0.625, 6)) / 0.375, 1e-12);

    struct Case {
        double sensitivity;
        double motion;
        double length;
    };
    // Sensitivity 0.5 gives the factor 1, 1 gives 5, 0 gives 0.2; never longer than 2.
    for (const Case& c : {Case{0.5, 16.0, 0.4}, Case{1.0, 16.0, 2.0}, Case{1.0, 8.0, 1.0}, Case{0.0, 40.0, 0.2}}) {
        // The cases amount to 0.025 per pixel times the factor: 16 x 0.025 x 1 = 0.4, 8 x 0.025 x
        // 5 = 1, 40 x 0.025 x 0.2 = 0.2. With 16 pixels at factor 5 the result is 2, exactly at
        // the cap.
        EXPECT_NEAR(goo->mouseVector(Vector2(c.motion, 0.0), c.sensitivity).length(), c.length, 1e-12)
            << c.sensitivity << " " << c.motion;
    }
}

TEST_F(ControllerGreyGooTest, TheInputModeChoosesTheDeviceAndTiesGoToTheLaterOne)
{
    std::shared_ptr<Goo> goo = player();
    const Vector2 none;
    const Vector2 unit(1, 0);
    const Vector2 small(0.05, 0);
    struct Case {
        const char* name;
        int mode;
        Goo::DeviceVectors devices;
        Vector2 expected;
        bool mouse, keyboard, gamepad;
    };
    // The five vectors are the mouse, the arrows, the letters and the two pads, in that order, and
    // the order settles ties. In the resting-stick case the vector 0.05 is still returned, but it
    // is too short to count as use of the gamepad. Mode 1 ignores the full-length keys and lets a
    // pad of 0.6 beat the mouse's 0.5; mode 4 drops the mouse but still hears the pads.
    const Case cases[] = {
        {"mouse strictly longest", 0, {{1.5, 0}, unit, none, none, none}, {1.5, 0}, true, false, false},
        {"mouse and arrows tie: arrows", 0, {unit, {0, 1}, none, none, none}, {0, 1}, false, true, false},
        {"arrows and letters tie: letters", 0, {none, unit, {0, -1}, none, none}, {0, -1}, false, true, false},
        {"only the stick at rest", 0, {none, none, none, small, none}, small, false, false, false},
        {"mouse mode against pad 1", 1, {{0.5, 0}, unit, unit, unit, {0.6, 0}}, {0.6, 0}, false, false, true},
        {"arrows only", 2, {unit, {0, 1}, unit, unit, unit}, {0, 1}, false, true, false},
        {"letters only", 3, {unit, unit, {0, 1}, unit, unit}, {0, 1}, false, true, false},
        {"keyboard mode ignores the mouse", 4, {{2, 0}, none, none, {0, 0.5}, none}, {0, 0.5}, false, false, true},
        {"an unknown mode hears nothing", 9, {unit, unit, unit, unit, unit}, none, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One controller runs all the cases, so each call has to set the three device flags
        // afresh; a flag left over from an earlier case would fail a later one.
        goo->setInputMode(c.mode);
        const Vector2 chosen = goo->chooseSteeringInput(c.devices);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(goo->wasMouseUsed(), c.mouse);
        EXPECT_EQ(goo->wasKeyboardUsed(), c.keyboard);
        EXPECT_EQ(goo->wasGamepadUsed(), c.gamepad);
    }
}

TEST_F(ControllerGreyGooTest, LettersComeFromTheStringTableAndModesHaveNames)
{
    struct Case {
        const char* text;
        int code;
    };
    // Letter codes run from 25 for A in alphabetical order, in either case: Q is 16 letters
    // further on, 25 + 16 = 41, and Z is 50. Text that is not a single letter falls back to 25,
    // the code of A.
    for (const Case& c : {Case{"Q", 41}, Case{"w", 47}, Case{"z", 50}, Case{"aa", 25}, Case{"", 25}, Case{"1", 25}})
        EXPECT_EQ(Goo::keyCodeFromLetter(c.text), c.code) << c.text;
    for (int mode : {0, 5, -1})
        EXPECT_EQ(inputModeName(mode), "all");
    EXPECT_EQ(inputModeName(3), "asdf");

    // The first cell is the string's key and the second its text. Up is remapped to Z and right
    // gets the unusable text "xx"; left and down have no row and keep A and S, codes 25 and 43.
    testsupport::TempDir strings;
    strings.writeFile("letters.xml", "<Workbook><Worksheet><Table>"
                                     "<Row><Cell><Data>keyboardleft_w</Data></Cell><Cell><Data>z</Data></Cell></Row>"
                                     "<Row><Cell><Data>keyboardleft_d</Data></Cell><Cell><Data>xx</Data></Cell></Row>"
                                     "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(strings.file("letters.xml")));
    // Made after the table is loaded, so that its keys can come from it.
    Goo goo;
    EXPECT_EQ(goo.getKeyUp(), 50);
    EXPECT_EQ(goo.getKeyLeft(), 25);
    EXPECT_EQ(goo.getKeyDown(), 43);
    EXPECT_EQ(goo.getKeyRight(), 25) << "not one letter";
}

TEST_F(ControllerGreyGooTest, TheBoostNeedsFiveFramesOfEnergyAndNeverRunsItDry)
{
    std::shared_ptr<Goo> goo = player();
    KInput::setKeyDown(kKeySpace, true);
    int firstBoost = 0;
    // Space is held from the first frame on, so the delay before the boost starts is due to the
    // energy, which begins at 0.
    for (int frame = 1; frame <= 600; ++frame) {
        goo->updateBoostInput();
        if (goo->isBoosting() && !firstBoost)
            firstBoost = frame;
    }
    EXPECT_EQ(firstBoost, 5);
    EXPECT_TRUE(goo->isBoosting());
    // Each call adds 0.05 x 0.016 = 0.0008, so the boost starts at 5 x 0.0008 = 0.004. After 600
    // calls the energy is 0.48 although the boost was on nearly all the time: updateBoostInput
    // itself takes nothing out.
    EXPECT_NEAR(goo->getBoostEnergy(), 600 * 0.05 * 0.016, 1e-9);
    // Changes are clamped to the range 0 to 1: 0.48 - 5 stops at 0, and 0 + 5 stops at 1.
    goo->addBoostEnergy(-5.0);
    EXPECT_EQ(goo->getBoostEnergy(), 0.0);
    goo->addBoostEnergy(5.0);
    EXPECT_EQ(goo->getBoostEnergy(), 1.0);
    KInput::setKeyDown(kKeySpace, false);
    goo->updateBoostInput();
    EXPECT_FALSE(goo->isBoosting());
    goo->setInputMode(Goo::kArrowsMode);
    KInput::setKeyDown(kKeySpace, true);
    goo->updateBoostInput();
    EXPECT_TRUE(goo->isBoosting());
    // Space is still down and the energy is high, so the mode alone ends the boost.
    goo->setInputMode(7);
    goo->updateBoostInput();
    EXPECT_FALSE(goo->isBoosting()) << "a mode outside 0..4 has no boost";
}

TEST_F(ControllerGreyGooTest, LimitsAndTheBuoyancyRampFollowTheCreaturesSize)
{
    struct Case {
        double area;
        double accel;
        double speed;
        double ramp;
    };
    // sqrt(area) 20 -> the least; 97 -> the most; the ramp is 0.5 s up to sqrt 30 and 0.3 s from 100.
    for (const Case& c : {Case{400.0, 10000.0, 500.0, 0.5}, Case{9409.0, 15000.0, 750.0, 0.3 + 0.2 * 3.0 / 70.0},
                          Case{10000.0, 15000.0, 750.0, 0.3}, Case{58.5 * 58.5, 12500.0, 625.0, 0.3 + 0.2 * (1.0 - 28.5 / 70.0)}}) {
        // Limits and ramp use different ranges of sqrt(area). The last case, 58.5, is halfway
        // between 20 and 97, so it gets the midpoints 12500 and 625. Its ramp is measured from 30
        // to 100 instead: 28.5 of 70 on the way from 0.5 s down to 0.3 s.
        std::shared_ptr<Goo> goo = player(c.area);
        double accel = 0.0;
        double speed = 0.0;
        goo->getSteeringLimits(accel, speed);
        EXPECT_DOUBLE_EQ(accel, c.accel) << c.area;
        EXPECT_DOUBLE_EQ(speed, c.speed) << c.area;
        EXPECT_NEAR(goo->getBuoyancyRampTime(), c.ramp, 1e-12) << c.area;
    }

    // Two players move with the limits of the smaller living one.
    playtest::RunningGame game;
    std::shared_ptr<Goo> big = player(10000.0);
    // The next player() call overwrites m_creature, so the big creature is kept here first.
    std::shared_ptr<ElementEntity> bigCreature = m_creature;
    std::shared_ptr<Goo> small = player(400.0);
    game.window().addPlayerEntity(bigCreature);
    game.window().addPlayerEntity(m_creature);
    double accel = 0.0;
    double speed = 0.0;
    // The big creature alone would get 750; 500 is the limit of the small one with area 400.
    big->getSteeringLimits(accel, speed);
    EXPECT_DOUBLE_EQ(speed, 500.0);
    // A dead player no longer holds the other back, and the big creature gets its own 750 again.
    m_creature->markDead();
    big->getSteeringLimits(accel, speed);
    EXPECT_DOUBLE_EQ(speed, 750.0);
    (void)small;
}

TEST_F(ControllerGreyGooTest, TheForceAsksForTheRequestedVelocityWithoutBrakingBelowTheCurrentOne)
{
    std::shared_ptr<Goo> goo = player(400.0);
    struct Case {
        const char* name;
        Goo::DeviceVectors devices;
        Vector2 velocity;
        Vector2 change;
    };
    // accel 10000, speed limit 500, one step 0.016: a full push changes the velocity by 160.
    const Case cases[] = {
        {"from rest, keys right", {{}, {1, 0}, {}, {}, {}}, {0, 0}, {160, 0}},
        {"near the limit", {{}, {1, 0}, {}, {}, {}}, {400, 0}, {100, 0}},
        {"faster than the limit keeps its speed", {{}, {1, 0}, {}, {}, {}}, {900, 0}, {0, 0}},
        {"half a key from rest", {{}, {0, 0}, {}, {0.5, 0}, {}}, {0, 0}, {80, 0}},
        {"a weak mouse push of 0.5 asks for the limit", {{0.5, 0}, {}, {}, {}, {}}, {450, 0}, {50, 0}},
        {"a strong mouse push of 2 asks for twice it", {{2, 0}, {}, {}, {}, {}}, {900, 0}, {100, 0}},
        {"no input", {{}, {}, {}, {}, {}}, {100, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No physics step uses up the force, so without this the pushes of earlier cases would add
        // up.
        PhysicsBridge::clearForces(m_creature->getBody());
        m_creature->setVelocity(c.velocity.x, c.velocity.y);
        // chooseSteeringInput also records which device won, so it runs right before pushToward,
        // which is handed just the vector. For the mouse, a length of 0.5 still asks for the full
        // 500, so 450 gains 50, and a length of 2 asks for 1000, so 900 gains 100. Both gains are
        // below what the acceleration allows, 80 and 320.
        const Vector2 steering = goo->chooseSteeringInput(c.devices);
        goo->pushToward(steering, 10000.0, 500.0);
        EXPECT_NEAR(push().x, c.change.x, 1e-3);
        EXPECT_NEAR(push().y, c.change.y, 1e-3);
    }

    // In water a push across the motion swings an eighth of their angle further from it.
    PhysicsBridge::clearForces(m_creature->getBody());
    m_creature->setVelocity(10, 0);
    Goo::DeviceVectors across;
    // The motion is at 0 degrees and the push at 60, so the force goes to 60 + 60 / 8 = 67.5
    // degrees. Its strength stays 0.2 x 160 = 32. Polar angles turn upward, hence the negated y in
    // the check.
    across.arrows.setPolar(0.2, 60.0);
    goo->pushToward(goo->chooseSteeringInput(across), 10000.0, 500.0);
    const Vector2 change = push();
    EXPECT_NEAR(atan2Degrees(-change.y, change.x), 67.5, 1e-3);
    EXPECT_NEAR(change.length(), 0.2 * 10000.0 * 0.016, 1e-3);

    // Frames without a push count toward the idle flag.
    for (int i = 0; i < 60; ++i)
        goo->pushToward(Vector2(), 10000.0, 500.0);
    // Sixty calls make 0.6, so each counts 0.01 and not the 0.016 s of a step. The count begins at
    // zero because a real push came just before.
    EXPECT_NEAR(goo->getIdleTime(), 0.6, 1e-9);
}

TEST_F(ControllerGreyGooTest, AboveTheSurfaceSteeringFadesAndRightAfterADropItCannotPointUp)
{
    m_level.addWater(0.0);
    std::shared_ptr<Goo> goo = player(2500.0);
    // sqrt(area) 50: full strength at the surface, a tenth at 10 above, no vertical at 20 above.
    struct Case {
        double height;
        double fallSpeed;
        double fx;
        double fy;
    };
    // Height is taken above the surface at y 0. At 5 the factor is 1 - 0.9 x 5 / 10 = 0.55, and
    // from 10 on the sideways factor stays at 0.1. The vertical one then fades out between 10 and
    // 20: at 15 it is 0.1 x 5 / 10 = 0.05. Falling at 50 removes the vertical part even at height
    // 5. The speed limit shrinks with the sideways factor.
    for (const Case& c : {Case{5.0, 0.0, 0.55, 0.55}, Case{5.0, 50.0, 0.55, 0.0}, Case{15.0, 0.0, 0.1, 0.05},
                          Case{25.0, 0.0, 0.1, 0.0}}) {
        m_creature->setPosition(Vector2(0, -c.height));
        m_creature->setVelocity(0, c.fallSpeed);
        m_creature->updateInWater();
        double fx = 1.0;
        double fy = 1.0;
        double limit = 500.0;
        goo->dampAirSteering(fx, fy, limit);
        EXPECT_NEAR(fx, c.fx, 1e-12) << c.height;
        EXPECT_NEAR(fy, c.fy, 1e-12) << c.height;
        EXPECT_NEAR(limit, 500.0 * c.fx, 1e-9) << c.height;
    }
    playtest::RunningGame game;
    // The creature is still 25 above the water from the last case. Air control keeps the sideways
    // force and the speed limit whole, but does not bring back vertical steering at that height.
    game.window().setAllowAirControl(true);
    double fx = 1.0;
    double fy = 1.0;
    double limit = 500.0;
    goo->dampAirSteering(fx, fy, limit);
    EXPECT_EQ(fx, 1.0);
    EXPECT_EQ(fy, 0.0);

    // Dropped into the water: upward steering is cut for its first 0.1 s there.
    m_creature->setPosition(Vector2(0, 40));
    m_creature->update();
    ASSERT_TRUE(m_creature->isInWater());
    Vector2 up(0.3, -1.0);
    goo->limitAirLift(up);
    EXPECT_EQ(up, Vector2(0.3, 0.0));
    // With the one above these make seven updates, 7 x 0.016 = 0.112 s, just past the 0.1 s.
    for (int i = 0; i < 6; ++i)
        m_creature->update();
    up.set(0.3, -1.0);
    goo->limitAirLift(up);
    EXPECT_EQ(up, Vector2(0.3, -1.0));
}

TEST_F(ControllerGreyGooTest, AWeakMousePushFarBehindDoesNotTurnTheCreatureRound)
{
    std::shared_ptr<Goo> goo = player();
    m_creature->setSteerFlagA(false);
    for (double length : {0.5, 0.95}) {
        // The turn of one case must not be taken for the result of the next.
        m_creature->getBody()->SetAngularVelocity(0.0f);
        Goo::DeviceVectors mouse;
        // 150 degrees is 30 short of straight behind. Of the two lengths, 0.5 is too weak to turn
        // the creature and 0.95 is enough.
        mouse.mouse.setPolar(length, 150.0);
        const Vector2 steering = goo->chooseSteeringInput(mouse);
        goo->turnByInput(steering, steering);
        EXPECT_EQ(m_creature->getAngularVelocity() != 0.0, length > 0.9) << length;
    }
}

TEST_F(ControllerGreyGooTest, AimAssistanceBendsTowardSmallPreyAlmostStraightAhead)
{
    std::shared_ptr<Goo> goo = player(2500.0);
    m_creature->setVelocity(200, 0);
    auto preyAt = [this](const Vector2& at, double area) {
        auto fish = makeCreature("fish", 10.0);
        fish->setPosition(at);
        fish->setArea(area);
        m_level.add(fish);
        fish->updateInWater();
        return fish;
    };
    struct Case {
        const char* name;
        Vector2 at;
        double area;
        bool bends;
    };
    // Within sqrt(2500) + 100 = 150 of the centre, ahead, under 30 degrees off the motion.
    const Case cases[] = {
        {"ahead and a little below", {100, 20}, 200.0, true},
        {"level with the creature", {0, 40}, 200.0, false},
        {"behind", {-100, 10}, 200.0, false},
        {"35 degrees off the motion", {100, 70}, 200.0, false},
        {"one percent of the area", {100, 20}, 25.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ElementEntity> fish = preyAt(c.at, c.area);
        Vector2 steering(1, 0);
        // assistAim changes the vector in place. It starts level, so a positive y afterwards means
        // it was bent down toward the fish.
        goo->assistAim(steering, 500.0);
        EXPECT_EQ(steering.y > 0.0, c.bends);
        // The fish has to go before the next case, or it would still attract the steering there.
        fish->removeQuietly();
    }
}

TEST_F(ControllerGreyGooTest, ACloneKeepsItsSettingsAndEnergyButNoMouseHistory)
{
    std::shared_ptr<Goo> goo = player();
    goo->setInputMode(Goo::kLettersMode);
    goo->setBoostEnergy(0.7);
    goo->smoothMouseMotion(Vector2(40, 0));
    // clone() returns the base type, so the cast proves that the copy is a real player controller
    // and not a plain one.
    std::shared_ptr<EntityController> copy = goo->clone();
    auto* clone = dynamic_cast<Goo*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getInputMode(), Goo::kLettersMode);
    EXPECT_EQ(clone->getBoostEnergy(), 0.7);
    EXPECT_EQ(clone->getKeyUp(), goo->getKeyUp());
    // The 40 pixels fed to the original would have read 16 here, had the history been copied.
    EXPECT_EQ(clone->getSmoothedMouseMotion(), Vector2());
    EXPECT_EQ(clone->getPriority(), 1.0);
    EXPECT_EQ(clone->getTypeId(), EntityController::kPlayer);
}

} // namespace
