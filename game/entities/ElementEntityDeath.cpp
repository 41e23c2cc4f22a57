/*
 * Ends an entity's life and throws out the particles that go with dying, being eaten, being hit
 * and bleeding. die picks one effect from m_deathEffect before the entity is removed, while hits
 * and bites come in through their own emitters. Blood amounts behave like areas: an amount is the
 * area times getBloodFactor, and the size given to emitBlood is the square root of one drop's
 * share. Particles come from engines of the running level or its water, and where an engine or a
 * particle cannot be had, that particle is skipped.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffect.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Indexes into the level particle engines' image table.
constexpr int kFlameImage = 1;
constexpr int kSmokeImage = 3;
constexpr int kPuffImage = 5;
constexpr int kBubbleImage = 0;

constexpr int kSmokeCount = 5;
constexpr int kFlameCount = 40;
constexpr int kPuffCount = 5;
constexpr int kBurstSparkCount = 10;
constexpr int kFewestSparks = 15;
constexpr int kMostSparks = 150;
// Blood above this per drop is shed as more drops, at most kMostHitDrops.
constexpr double kLargestHitDrop = 1000.0;
constexpr int kMostHitDrops = 50;
// The jaw-blood carry comes out as one drop once it passes this.
constexpr double kJawBloodCarry = 100.0;
constexpr double kLargeJawDrop = 300.0;

const char* const kJawBloodBones[4] = {"jaw_blood_top_1", "jaw_blood_top_2", "jaw_blood_bottom_1",
                                       "jaw_blood_bottom_2"};

Vector2 randomDirection(double speed)
{
    Vector2 velocity(speed, 0.0);
    velocity.setAngle(randomRange(0.0, 360.0));
    return velocity;
}

Particle* spawnFrom(ParticleEngine* engine)
{
    // Passes a missing engine on as a missing particle, so callers need a single test before they
    // touch either.
    return engine ? engine->spawn() : nullptr;
}

ParticleEngine* levelEngine(bool additive)
{
    LevelPlay* gameWindow = LevelPlay::getRunning();
    if (!gameWindow)
        return nullptr;
    return additive ? gameWindow->getAdditiveParticleEngine() : gameWindow->getParticleEngine();
}

const MultiLevelDef* runningMultiLevel()
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    return gameWindow ? gameWindow->getMultiLevel() : nullptr;
}

void paint(Particle& particle, const Colour& colour)
{
    particle.colour[0] = colour.r;
    particle.colour[1] = colour.g;
    particle.colour[2] = colour.b;
    particle.colour[3] = colour.a;
}

} // namespace

void ElementEntity::die()
{
    // Death runs once. An entity marked as being swallowed is left alone too, so neither sound nor
    // effect comes from it here.
    if (m_beingSwallowed || m_dead)
        return;
    if (m_deathSound) {
        float volume = 1.0f;
        float pan = 0.0f;
        getSoundVolumeAndPan(volume, pan);
        m_deathSound->play(volume, pan);
    }
    stopLoopSounds();
    // The effects read position, size and, for blood, velocity, so they run before destroyBody. A
    // value with no case gives no particles, but the entity still dies.
    switch (m_deathEffect) {
    case kDeathEffectPlain:
        emitEatenParticles();
        break;
    case kDeathEffectBurst:
        emitDeathBurst();
        break;
    case kDeathEffectSplash:
        emitEatenEffect();
        break;
    default:
        break;
    }
    setRemoved(true);
    destroyBody();
    markDead();
}

void ElementEntity::emitDeathBurst()
{
    const double d = getDiameter();
    ParticleEngine* normal = levelEngine(false);
    // Smoke goes to the normal engine and flames to the additive one, with speeds scaled by the
    // diameter: at d = 100 smoke leaves at 10 to 50 and flames at 20 to 200.
    for (int i = 0; i < kSmokeCount; ++i) {
        Particle* smoke = spawnFrom(normal);
        if (!smoke)
            continue;
        smoke->setImage(kSmokeImage);
        smoke->position = m_position;
        smoke->velocity = randomDirection(randomRange(0.1 * d, 0.5 * d));
        smoke->angle = randomRange(0.0, 360.0);
        paint(*smoke, Colour(0.25f, 0.25f, 0.25f, 1.0f));
        smoke->size = d;
        smoke->lifetime = randomRange(1.0, 2.0);
        normal->add(smoke);
        if (m_particleLayerFlag)
            smoke->remapToSubLevel(runningMultiLevel());
    }
    ParticleEngine* additive = levelEngine(true);
    for (int i = 0; i < kFlameCount; ++i) {
        Particle* flame = spawnFrom(additive);
        if (!flame)
            continue;
        flame->setImage(kFlameImage);
        flame->position = m_position;
        flame->velocity = randomDirection(randomRange(0.2 * d, 2.0 * d));
        flame->angle = randomRange(0.0, 360.0);
        const double red = randomRange(0.75, 1.0);
        const double green = randomRange(0.0, 0.5);
        const double blue = randomRange(0.0, 0.25);
        paint(*flame, Colour(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f));
        flame->size = randomRange(0.08 * d, 0.2 * d);
        flame->lifetime = randomRange(0.3, 0.7);
        flame->additive = true;
        additive->add(flame);
        if (m_particleLayerFlag)
            flame->remapToSubLevel(runningMultiLevel());
    }

    WaterAreas* water = getWaterAreas();
    AirBubbleEngine* bubbles = water && m_inWater ? water->getAirBubbleEngineAt(m_position.x, m_position.y) : nullptr;
    if (!bubbles)
        return;
    // A width of 20 or less gives 5 bubbles and one of 300 or more gives 60. Width 160 lies
    // halfway: 27.5 is cut to 27, which makes 32.
    double grown = (m_width - 20.0) / 280.0;
    const int count = 5 + static_cast<int>(55.0 * clampDouble(grown, 0.0, 1.0));
    for (int i = 0; i < count; ++i) {
        AirBubbleParticle* bubble = bubbles->spawn();
        if (!bubble)
            continue;
        double diameter = static_cast<float>(d) * 0.1f;
        bubble->growScale = 1.0;
        bubble->velocity = randomDirection(4.0 * randomRange(0.2 * d, 2.0 * d));
        Vector2 direction = bubble->velocity;
        direction.normalize();
        // The bubble starts off centre along its own line of flight, using the diameter before it
        // is clamped: d = 100 puts it 10 units out, while its diameter is then limited to 7.
        bubble->position = m_position + direction * diameter;
        bubble->diameter = clampDouble(diameter, 3.0, 7.0);
        bubble->acceleration = Vector2();
        bubble->image = kBubbleImage;
        for (int channel = 0; channel < 3; ++channel)
            bubble->colour[channel] = randomRangeF(0.95f, 1.0f);
        bubble->colour[3] = randomRangeF(0.7f, 1.0f);
        bubble->spin = randomRangeF(-10.0f, 10.0f);
        bubble->lifetime = randomRangeF(0.5f, 3.0f);
        bubbles->add(bubble);
    }
}

void ElementEntity::emitEatenParticles()
{
    const double d = getDiameter();
    ParticleEngine* engine = levelEngine(false);
    for (int i = 0; i < kPuffCount; ++i) {
        Particle* puff = spawnFrom(engine);
        if (!puff)
            continue;
        puff->setImage(kPuffImage);
        puff->position = m_position;
        puff->velocity = randomDirection(randomRange(0.2 * d, d));
        puff->angle = randomRange(0.0, 360.0);
        paint(*puff, getEffectiveColour());
        puff->size = 0.2 * d;
        puff->lifetime = 0.5;
        engine->add(puff);
        if (m_particleLayerFlag)
            puff->remapToSubLevel(runningMultiLevel());
    }
}

void ElementEntity::emitBurstParticles()
{
    // The max keeps a negative area away from the square root, which would turn speeds and sizes
    // into NaN. These sparks scale with the root of the area, where the eaten puffs use the
    // diameter.
    const double r = std::sqrt(std::max(m_area, 0.0));
    ParticleEngine* engine = levelEngine(false);
    for (int i = 0; i < kBurstSparkCount; ++i) {
        Particle* spark = spawnFrom(engine);
        if (!spark)
            continue;
        spark->setImage(kPuffImage);
        spark->position = m_position;
        spark->velocity = randomDirection(randomRange(0.4 * r, 2.0 * r));
        spark->angle = randomRange(0.0, 360.0);
        paint(*spark, getEffectiveColour());
        spark->size = 0.1667 * r;
        spark->lifetime = 0.5;
        engine->add(spark);
        if (m_particleLayerFlag)
            spark->remapToSubLevel(runningMultiLevel());
    }
}

void ElementEntity::emitEatenEffect()
{
    // With blood switched off the entity leaves puffs in its own colour instead.
    if (!Options::getInstance()->getBlood()) {
        emitEatenParticles();
        return;
    }
    // The blood is split into four equal drops, and the root turns an amount into a size: factor 1
    // and area 10000 give 2500 per drop and so a size of 50.
    const double size = std::sqrt(std::max(getBloodFactor() * m_area * 0.25, 0.0));
    for (int i = 0; i < 4; ++i)
        emitBlood(m_position, size);
}

void ElementEntity::emitHitEffect(const ElementEntity& attacker, double)
{
    // Where the attacker hit: toward it, on the edge of a round body.
    double reach = 0.4 * m_width;
    // The first collision shape decides. A circle replaces the estimate of 0.4 widths with its
    // real radius, which is stored as a share of the natural width and so needs both factors to
    // reach level units.
    if (m_collisionShapes && !m_collisionShapes->getShapes().empty()) {
        const ShapeDef& first = *m_collisionShapes->getShapes().front();
        if (first.getShapeKind() == ShapeDef::kCircle)
            reach = m_naturalWidth * static_cast<const ShapeDefCircle&>(first).getRadius() * m_scale;
    }
    Vector2 toAttacker = attacker.m_position - m_position;
    toAttacker.setLength(reach);
    const Vector2 hit = m_position + toAttacker;

    // The outline is brought to level units and gives one spark per three units, within the
    // bounds: an outline of 240 makes 80 sparks, while one of 30 would make 10 and is raised to
    // 15.
    int count = roundToInt(m_naturalWidth * getShapesPerimeter(m_helperArrowShapes.get()) * m_scale / 3.0);
    clampInt(count, kFewestSparks, kMostSparks);
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    getEffectiveColourParts(r, g, b, a);
    for (int i = 0; i < count; ++i) {
        // On average a quarter of the sparks are additive. The same choice picks the engine and is
        // stored in the spark, so the two agree.
        const bool additive = randomUnit() < 0.25;
        ParticleEngine* engine = levelEngine(additive);
        Particle* spark = spawnFrom(engine);
        if (!spark)
            continue;
        spark->setImage(kPuffImage);
        spark->position = hit;
        spark->velocity.setPolar(randomRange(62.5, 125.0), randomAngle(0.0, 360.0));
        spark->angle = randomRange(0.0, 360.0);
        // One shade for the three channels darkens the spark without shifting its hue; alpha is
        // left as it is.
        const float shade = randomRangeF(0.3f, 1.0f);
        paint(*spark, Colour(r * shade, g * shade, b * shade, a));
        spark->size = 5.0;
        spark->lifetime = 0.4;
        spark->additive = additive;
        engine->add(spark);
        if (m_particleLayerFlag)
            spark->remapToSubLevel(runningMultiLevel());
    }

    const double blood = getBloodFactor() * m_area;
    int drops = 4;
    double perDrop = blood / 4.0;
    // Blood above 4000 leaves the four-drop split: 10000 becomes 10 drops of 1000, and 100000 is
    // held to 50 drops of 2000. The count is at least 4 on this path, so the division below cannot
    // be by zero.
    if (perDrop > kLargestHitDrop) {
        drops = static_cast<int>(blood / kLargestHitDrop);
        clampInt(drops, 0, kMostHitDrops);
        perDrop = blood / drops;
    }
    const double size = std::sqrt(std::max(perDrop, 0.0));
    for (int i = 0; i < drops; ++i)
        emitBlood(hit, size);
}

void ElementEntity::emitBlood(const Vector2& point, double size)
{
    // Blood needs a side-scrolling level and a blood engine in its water. That engine is looked up
    // by the entity's own position, although the drop appears at the given point.
    if (!m_level || !m_level->isSideScroll())
        return;
    WaterAreas* water = getWaterAreas();
    AirBloodEngine* engine = water ? water->getAirBloodEngineAt(m_position.x, m_position.y) : nullptr;
    if (!engine)
        return;
    // The top speed follows the drop's size, four times the size on blood settings above 0.7 and
    // twice the size otherwise, so large drops also spread further.
    const double reach = (Options::getInstance()->getBloodAmount() > 0.7 ? 4.0 : 2.0) * size;
    AirBloodParticle* drop = engine->spawn();
    if (!drop)
        return;
    drop->position = point;
    drop->velocity = randomDirection(randomRange(0.2 * reach, reach));
    drop->colour[0] = 0.5f;
    drop->colour[1] = 0.0f;
    drop->colour[2] = 0.0f;
    drop->colour[3] = 1.0f;
    drop->angle = static_cast<float>(randomRange(0.0, 360.0));
    drop->endSize = static_cast<float>(size);
    drop->startSize = static_cast<float>(0.33 * size);
    drop->size = drop->startSize;
    drop->growth = static_cast<float>(2.0 * size);
    drop->lifetime = static_cast<float>(randomRange(3.0, 4.0));
    engine->add(drop);
    if (m_particleLayerFlag)
        drop->remapToSubLevel(runningMultiLevel());
    // The drop's state has to be brought up to date with its new position before it is tested
    // below, because the point can lie on the other side of the surface from the entity's centre.
    drop->updateMedium();
    // Blood shed above the water flies out further, carried by the creature's own motion.
    if (drop->state == AirBloodParticle::kInAir)
        drop->velocity = randomDirection(4.0 * randomRange(0.2 * reach, reach)) + getVelocity() * 0.5;
}

// Here size is an amount of blood per round, not a drop size as in emitBlood. The four jaw bones
// mark the area the drops come from; if the skeleton or one of the bones is missing, nothing is
// emitted and the carry stays as it was.
void ElementEntity::emitBloodParticles(int count, double size)
{
    if (!m_skeletonInstance)
        return;
    const Matrix2x3 transform = getTransform();
    std::array<Vector2, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const BoneInstance* bone = m_skeletonInstance->findBone(kJawBloodBones[i]);
        if (!bone)
            return;
        corners[i] = transform.transform(bone->getWorldTransform().transform(Vector2()));
    }
    for (int i = 0; i < count; ++i) {
        // Small amounts pile up across rounds and calls, so slow bleeding still ends in drops.
        // With size 30 and an empty carry, the fourth round reaches 120, passes 100 and emits one
        // drop of about 10.95 before the random factor; the carry then starts again from zero.
        m_bloodAccumulator += size;
        if (!(m_bloodAccumulator > kJawBloodCarry))
            continue;
        double dropSize = std::sqrt(m_bloodAccumulator);
        if (dropSize < kLargeJawDrop)
            dropSize *= randomRange(0.7, 1.35);
        emitBlood(randomPointInQuad(corners[0], corners[1], corners[2], corners[3]), dropSize);
        m_bloodAccumulator = 0.0;
    }
}

// Turns the blood options into a multiple of the entity's own m_bloodAmount. The steps are tested
// in rising order, so each relies on those above it having failed: a setting of 0.65 gets past
// 0.25, 0.33 and 0.6 and gives twice the amount.
double ElementEntity::getBloodFactor() const
{
    const Options* options = Options::getInstance();
    const double amount = options->getBloodAmount();
    const double f = m_bloodAmount;
    if (!options->getBlood() || amount < 0.25)
        return 0.0;
    if (amount < 0.33)
        return 0.5 * f;
    if (amount < 0.6)
        return f;
    if (amount < 0.7)
        return 2.0 * f;
    if (amount < 0.85)
        return 4.0 * f;
    return 8.0 * f;
}

// The result runs from 0 to 50. Area weighs a third at 10000 or less and fully from 30000 up, and
// vertical speed counts in either direction up to 1000: area 15000 at speed 500 gives 0.5 times
// 25, which is 12.5.
double ElementEntity::getSplashStrength() const
{
    double area = m_area;
    double fall = std::fabs(getVelocity().y);
    return clampDouble(area, 10000.0, 30000.0) / 30000.0 * (clampDouble(fall, 0.0, 1000.0) / 1000.0 * 50.0);
}

// The entity keeps ownership and the caller gets a plain pointer. Another call replaces the
// emitter, so do not hold on to the pointer across one.
AirBubbleEmitter* ElementEntity::createAirBubbleEmitter()
{
    m_airBubbles = std::make_unique<AirBubbleEmitter>();
    return m_airBubbles.get();
}

// The corners may come in any order. Sorting them by angle about their centre puts them round the
// outline, so that for a convex shape the line from the first to the third is a diagonal and the
// two triangles do not overlap.
Vector2 randomPointInQuad(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3)
{
    std::array<Vector2, 4> points = {p0, p1, p2, p3};
    const Vector2 centre = (p0 + p1 + p2 + p3) * 0.25;
    // Round the quadrilateral in the order the triangle sampling expects; of two points at one
    // angle the nearer comes first.
    std::sort(points.begin(), points.end(), [&centre](const Vector2& a, const Vector2& b) {
        const double angleA = atan2Degrees(centre.y - a.y, a.x - centre.x);
        const double angleB = atan2Degrees(centre.y - b.y, b.x - centre.x);
        if (angleA != angleB)
            return angleA > angleB;
        return (a - centre).lengthSquared() < (b - centre).lengthSquared();
    });
    const double first = ShapeDefConPoly::areaOfTriangle(points[0], points[1], points[2]);
    const double second = ShapeDefConPoly::areaOfTriangle(points[0], points[2], points[3]);
    // Four points on a line enclose nothing; the centre is the only fair answer.
    if (!(first + second > 0.0))
        return centre;
    // Choosing a triangle by its share of the area keeps the smaller one from being crowded: areas
    // of 30 and 10 pick the first three times out of four.
    if (randomUnit() < first / (first + second))
        return ShapeDefConPoly::randomPointInTriangle(points[0], points[1], points[2]);
    return ShapeDefConPoly::randomPointInTriangle(points[0], points[2], points[3]);
}
