/*
 * Carries a meal from the bite to the stomach. eat() takes the meal out of the world, puts it in
 * the eater's m_swallowed list and pays out growth, boost and records, while startBeingSwallowed()
 * notes where the meal lay relative to the eater. From then on the eater drives it:
 * updateSwallowedList() calls the meal's update(), which reaches updateBeingSwallowed() to shrink
 * it and draw it in. The eater owns the meal by shared pointer and the meal refers back weakly, so
 * the two don't keep each other alive.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/EntityColourModifier.h"
#include "game/entities/MealTracker.h"
#include "game/entities/PositionHistory.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// Fraction of the swallow after which the crumbs fly: with a duration of 1 s at speed 1, just past
// 0.3 s.
constexpr double kBurstPoint = 0.3;
constexpr int kFewestCrumbs = 20;
constexpr int kMostCrumbs = 200;
constexpr int kCrumbImage = 5;
constexpr int kGlowCrumbImage = 9;

Vector2 rotated(Vector2 v, double degrees)
{
    v.rotate(degrees);
    return v;
}

// The puff of a meal, by where the meal lies against the surface of a level with air above.
void playPuff(const ElementEntity& eaten, const LevelPlay* gameWindow)
{
    float volume = 1.0f;
    float pan = 0.0f;
    eaten.getSoundVolumeAndPan(volume, pan);
    const char* name = "puff";
    float factor = 0.7f;
    if (gameWindow && gameWindow->getDrawAirParticles()) {
        const double depth = eaten.getWaterDepth();
        const double radius = eaten.getRadius();
        // For a radius of 20, a depth of 25 is wholly under water, -20 to 20 touches the surface,
        // and -25 is in the air and keeps the plain puff.
        if (depth > radius) {
            name = "shortunderwaterpuff";
            factor = 0.9f;
        } else if (depth >= -radius) {
            name = "shortwaterpuff";
        }
    }
    if (!SoundEffectSystem::exists())
        return;
    if (SoundEffect* puff = SoundEffectSystem::getInstance()->findSound(name))
        puff->play(factor * volume, pan);
}

} // namespace

void ElementEntity::eat(const std::shared_ptr<ElementEntity>& eaten, const std::shared_ptr<ElementEntity>& self)
{
    // startBeingSwallowed() sets m_dead, so this test also stops a meal from being eaten twice and
    // a creature that is being swallowed from eating.
    if (!eaten || eaten->m_dead || m_dead)
        return;
    LevelPlay* gameWindow = LevelPlay::getRunning();
    if (m_isPlayer && gameWindow && gameWindow->getOverridePlayerEating())
        return;

    // Has to come before destroyBody(), because it reads the body origin as the start of the
    // swallow. self must be the shared pointer that owns this eater.
    eaten->startBeingSwallowed(self);
    eaten->setRemoved(true);
    eaten->destroyBody();
    // This pointer keeps the meal alive until updateSwallowedList() erases it, whoever else lets
    // go of it.
    m_swallowed.push_back(eaten);
    m_biteBlood += eaten->getBloodVolume();
    if (m_colourModifier)
        m_colourModifier->onEat(*this, *eaten);
    if (m_isPlayer)
        playPuff(*eaten, gameWindow);
    if (eaten->isPlayer() && gameWindow)
        gameWindow->hurtPlayer(1.0, *eaten);
    if (m_mealTracker)
        m_mealTracker->addMeal(*eaten);

    if (m_growsByEating) {
        double rate = m_level ? m_level->getGrowthRate() : Level::kDefaultGrowthRate;
        if (gameWindow)
            rate = m_isPlayer ? gameWindow->getPlayerGrowthRate(m_area) : gameWindow->getLevelGrowthRate();
        // With an area of 1000, an extra value of 1, a rate of 0.1 and a meal of 500, the new area
        // is 1050, then capped at 1.25 times the level's trigger area.
        double newArea = m_area + eaten->getExtraValue() * rate * eaten->getArea();
        if (m_level)
            newArea = std::min(newArea, 1.25 * m_level->getTriggerArea());
        if (m_isPlayer && gameWindow)
            gameWindow->addEatenValue(eaten->getArea() * gameWindow->getLevelGrowthRate());
        setArea(newArea);
        // The larger value wins, so a small meal doesn't cancel growth still pending from a big
        // one.
        m_pendingArea = std::max(m_pendingArea, m_area + 0.5 * eaten->getArea());
    }
    m_timeSinceMeal = 0.0;

    if (!m_isPlayer)
        return;
    if (gameWindow)
        gameWindow->recordEaten(gameWindow->getPlayerIndex(this), eaten);
    // Scripts and the catalogue may put another controller first; the steering one is found by kind.
    auto* steering = dynamic_cast<ControllerGreyGoo*>(findController(EntityController::kPlayer));
    // The area test guards the division. A meal of 200 eaten at an area of 800 gives 0.25 * 200 /
    // 800 = 0.0625.
    if (steering && m_area > 0.0)
        steering->addBoostEnergy(0.25 * eaten->getArea() / m_area);
}

// Stores the start offset and angle relative to the eater's swallow axis, so that
// updateBeingSwallowed() can follow an eater that moves and turns meanwhile. Without an eater the
// meal merely shrinks where it is.
void ElementEntity::startBeingSwallowed(const std::shared_ptr<ElementEntity>& eater)
{
    m_beingSwallowed = true;
    m_eater = eater;
    m_swallowElapsed = 0.0;
    m_swallowStartPosition = getBodyOrigin();
    m_swallowStartArea = m_displayedArea;
    m_swallowBurstDone = false;
    if (eater) {
        const Vector2 stomach = eater->getStomachPosition();
        // Where the mouth lies as the meal sees it, and where the meal lies as the stomach sees it.
        const Vector2 mouthSeen = rotated(eater->getMouthEntryPosition() - m_position, -m_angle);
        const Vector2 mealSeen = rotated(m_position - stomach, -eater->getAngle());
        // Picks which of two opposite ways the meal turns. Above 1.0 the mouth's y decides;
        // otherwise its x does, reversed when the meal lies at or left of the stomach: mouthSeen.x
        // = -5 with mealSeen.x = -10 gives false.
        if (m_retAspect > 1.0) {
            m_swallowFlip = mouthSeen.y <= 0.0;
        } else {
            m_swallowFlip = mouthSeen.x <= 0.0;
            if (mealSeen.x <= 0.0)
                m_swallowFlip = !m_swallowFlip;
        }
        const double axis = eater->getSwallowAxisAngle();
        // Turned by -axis here and by +axis in updateBeingSwallowed(), so the meal starts from
        // where it was, without a jump.
        m_swallowFrameOffset = rotated(m_swallowStartPosition - stomach, -axis);
        m_swallowAngleOffset = angleDifference(m_angle, axis);
        // Speed 2.0 halves the time the swallow takes.
        if (eater->isTurningInFirstHalf())
            m_swallowSpeed = 2.0;
    }
    // Set directly: being eaten is no death that rumbles.
    m_dead = true;
    playEatenSound();
    stopLoopSounds();
}

void ElementEntity::updateSwallowedList()
{
    // The index stays put after an erase, since the next meal slides into that slot. The local
    // shared pointer keeps the current meal valid throughout.
    for (std::size_t i = 0; i < m_swallowed.size();) {
        const std::shared_ptr<ElementEntity> meal = m_swallowed[i];
        meal->update();
        if (meal->m_swallowElapsed >= meal->m_swallowDuration) {
            addMouthBlood(meal);
            m_swallowed.erase(m_swallowed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Recomputes size, place and angle from the stored start values and the fraction done, so nothing
// accumulates from frame to frame. A start area of 400 at a quarter done gives 300.
void ElementEntity::updateBeingSwallowed()
{
    m_swallowElapsed += m_swallowSpeed * Timer::getFrameStep();
    double done = m_swallowDuration > 0.0 ? m_swallowElapsed / m_swallowDuration : 1.0;
    // Keeps a sliver of area to the end, so the meal doesn't reach size zero. A duration of zero
    // counts as done at once.
    clampDouble(done, 0.0001, 0.9999);
    const double left = 1.0 - done;
    setArea(left * m_swallowStartArea);
    setDisplayedArea(left * m_swallowStartArea);

    const std::shared_ptr<ElementEntity> eater = m_eater.lock();
    if (eater) {
        // At done = 0.25 this is 0.5: three quarters of the offset along the axis remain, but half
        // of that across it.
        double firstHalf = 2.0 * done;
        clampDouble(firstHalf, 0.0, 1.0);
        const double axis = eater->getSwallowAxisAngle();
        // Along the axis the meal closes in with the whole swallow, across it within the first half.
        const Vector2 offset(m_swallowFrameOffset.x * left, m_swallowFrameOffset.y * (1.0 - firstHalf));
        setPosition(eater->getStomachPosition() + rotated(offset, axis));
        // Shapes with an aspect above 1.5 or below 2/3 turn toward a fixed angle to the axis by
        // the halfway point; those between keep their angle relative to it.
        double turn = 0.0;
        if (m_retAspect > 1.5)
            turn = angleDifference(m_swallowFlip ? 90.0 : 270.0, m_swallowAngleOffset) * firstHalf;
        else if (m_retAspect < 2.0 / 3.0)
            turn = angleDifference(m_swallowFlip ? 0.0 : 180.0, m_swallowAngleOffset) * firstHalf;
        setAngle(axis + m_swallowAngleOffset + turn);
    }
    onSwallowProgress(done);
    if (done > kBurstPoint && !m_swallowBurstDone) {
        m_swallowBurstDone = true;
        emitCrunch(eater && eater->isPlayer());
    }
}

// Affects meals already in the list; a later one gets its speed in startBeingSwallowed().
void ElementEntity::speedUpSwallows()
{
    for (const std::shared_ptr<ElementEntity>& meal : m_swallowed)
        meal->m_swallowSpeed = 2.0;
}

Vector2 ElementEntity::getStomachPosition() const
{
    // m_stomach is in units of the natural width: 0.25 at a width of 80 is 20 before the
    // transform.
    return getTransform().transform(m_stomach * m_naturalWidth);
}

Vector2 ElementEntity::getMouthEntryPosition() const
{
    return getTransform().transform(m_mouthEntry * m_naturalWidth);
}

double ElementEntity::getSwallowAxisAngle() const
{
    Vector2 axis = m_mouthEntry - m_stomach;
    if (m_flipY)
        axis.y = -axis.y;
    // y grows downward while angles run counterclockwise, hence the minus.
    return atan2Degrees(-axis.y, axis.x) + m_angle;
}

void ElementEntity::createMealTracker()
{
    m_mealTracker = std::make_unique<MealTracker>();
}

void ElementEntity::createPositionHistory()
{
    m_positionHistory = std::make_unique<PositionHistory>();
}

void ElementEntity::emitCrunch(bool eaterIsPlayer)
{
    // Half of width times perimeter times scale: 100, 3 and 0.5 give 75 crumbs, within the limits
    // of 20 and 200.
    int count = roundToInt(0.5 * m_naturalWidth * getOutlinePerimeter() * m_scale);
    clampInt(count, kFewestCrumbs, kMostCrumbs);
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    sampleOutlinePoints(count, points, normals);

    LevelPlay* gameWindow = LevelPlay::getRunning();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The random draw comes first, so it is consumed whoever the eater is.
        const bool additive = randomUnit() < 0.25 && eaterIsPlayer;
        ParticleEngine* engine = nullptr;
        if (gameWindow)
            engine = additive ? gameWindow->getAdditiveParticleEngine() : gameWindow->getParticleEngine();
        Particle* crumb = engine ? engine->spawn() : nullptr;
        if (!crumb)
            continue;
        crumb->setImage(additive ? kGlowCrumbImage : kCrumbImage);
        crumb->position = points[i];
        crumb->velocity = normals[i] * randomRange(62.5, 125.0);
        crumb->angle = randomRange(0.0, 360.0);
        Colour colour = getEffectiveColour();
        if (randomUnit() < 0.25 && m_hasSecondColour)
            colour = getEffectiveSecondColour();
        crumb->colour[0] = colour.r * randomRangeF(0.9f, 1.0f);
        crumb->colour[1] = colour.g * randomRangeF(0.9f, 1.0f);
        crumb->colour[2] = colour.b * randomRangeF(0.9f, 1.0f);
        crumb->colour[3] = colour.a;
        crumb->size = 5.0;
        crumb->lifetime = eaterIsPlayer ? 0.6 : 0.4;
        crumb->additive = additive;
        engine->add(crumb);
        // gameWindow can't be null here, as a crumb exists only if it supplied the engine.
        if (m_particleLayerFlag)
            crumb->remapToSubLevel(gameWindow->getMultiLevel());
    }

    WaterAreas* water = getWaterAreas();
    if (!eaterIsPlayer || !m_level || !m_level->isSideScroll() || !water ||
        !water->isUnderwater(m_position.x, m_position.y))
        return;
    AirBubbleEngine* bubbles = water->getAirBubbleEngineAt(m_position.x, m_position.y);
    if (!bubbles)
        return;
    const double diameter = getDiameter();
    double bubbleSize = 0.1 * diameter;
    clampDouble(bubbleSize, 5.0, 15.0);
    // One bubble for every four outline points: 75 points give 18.
    const std::size_t bubbleCount = points.size() / 4;
    for (std::size_t i = 0; i < bubbleCount; ++i) {
        AirBubbleParticle* bubble = bubbles->spawn();
        if (!bubble)
            continue;
        double size = randomRangeF(0.8f, 1.2f) * bubbleSize;
        bubble->growScale = 1.0;
        bubble->velocity.setPolar(4.0 * randomRange(0.1 * diameter, diameter), randomRange(0.0, 360.0));
        Vector2 direction = bubble->velocity;
        direction.normalize();
        // Must precede the clamp below, which writes back into size: the offset uses the full
        // size, the drawn diameter at most 7.
        bubble->position = m_position + direction * size;
        bubble->diameter = clampDouble(size, 3.0, 7.0);
        bubble->acceleration = Vector2();
        bubble->image = 0;
        for (int channel = 0; channel < 3; ++channel)
            bubble->colour[channel] = randomRangeF(0.95f, 1.0f);
        bubble->colour[3] = randomRangeF(0.7f, 1.0f);
        bubble->spin = randomRangeF(-10.0f, 10.0f);
        bubble->lifetime = randomRangeF(0.5f, 3.0f);
        bubbles->add(bubble);
    }
}
