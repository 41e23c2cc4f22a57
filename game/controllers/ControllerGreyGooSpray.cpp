/*
 * Throws spray from a fast player creature into the water's foam engine. Speed sets how opaque the
 * spray is and body radius how large its particles are, while a table keyed by creature name
 * adjusts the spread along the body. Positions and motions are picked in the creature's own frame
 * and then turned by its angle.
 */
#include "game/controllers/ControllerGreyGoo.h"

#include "game/effects/DriftParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Utilities.h"


namespace {

// How far along the body the spray spreads (in radii) and the radius at which its particles are
// full size, by the player creature's definition name.
struct SprayTuning {
    const char* name;
    double spread;
    // The full-size radius must stay above kSmallRadius, because their difference is a divisor.
    double fullSizeRadius;
};

const SprayTuning kSprayTunings[] = {
    {"goldfish", 0.5, 110.0},
    {"dolphin", 0.3, 160.0},
    {"shark", 0.37, 160.0},
};
const SprayTuning kDefaultSprayTuning = {"", 0.5, 100.0};

const SprayTuning& sprayTuningOf(const std::string& name)
{
    // The name must match exactly; creatures not listed get the default tuning.
    for (const SprayTuning& tuning : kSprayTunings) {
        if (name == tuning.name)
            return tuning;
    }
    return kDefaultSprayTuning;
}

constexpr double kSmallRadius = 50.0;
constexpr double kSmallSize = 8.0;
constexpr double kSizeGrowth = 7.0;
// Below this speed no spray; it thickens up to twice this speed.
constexpr double kSpraySpeed = 500.0;
constexpr double kFullOpacity = 0.2;
constexpr int kParticlesPerFrame = 2;

} // namespace

void ControllerGreyGoo::emitSurfaceFoam()
{
    if (!m_entity || !LevelPlay::getRunning())
        return;
    const ElementEntity& self = *m_entity;
    const WaterAreas* water = self.getLevel() ? self.getLevel()->getWaterAreas() : nullptr;
    const Vector2 position = self.getPosition();
    DriftParticleEngine* engine = water ? water->getFoamEngineAt(position) : nullptr;
    if (!engine)
        return;
    const SprayTuning& tuning = sprayTuningOf(self.getName());
    const double radius = self.getRadius();
    // A dolphin of radius 105 is halfway between 50 and 160, so its particles measure 8 + 3.5 =
    // 11.5 before the random variation.
    double grown = (radius - kSmallRadius) / (tuning.fullSizeRadius - kSmallRadius);
    const double size = kSmallSize + kSizeGrowth * clampDouble(grown, 0.0, 1.0);
    // Speed 750 gives half of the full opacity, 0.1, and from 1000 on it stays at 0.2.
    double fast = (self.getVelocity().length() - kSpraySpeed) / kSpraySpeed;
    const double amount = kFullOpacity * clampDouble(fast, 0.0, 1.0);
    // The clamp yields exactly 0 at or below the spray speed, so the comparison is reliable and no
    // invisible particles are spawned.
    if (amount == 0.0)
        return;
    const double angle = self.getAngle();
    for (int i = 0; i < kParticlesPerFrame; ++i) {
        DriftParticle* particle = engine->spawn();
        // The engine may have no particle to give; that one is then left out.
        if (!particle)
            continue;
        particle->setImage(0);
        // Before the rotation -x points behind the creature, so the spray trails it with some
        // sideways scatter.
        Vector2 velocity(-100.0, randomRange(-50.0, 50.0));
        velocity.rotate(angle);
        particle->velocity = velocity;
        // For a shark of radius 160 this spreads up to 59.2 units either way along the body, and
        // the next line up to 32 across it.
        const double along = randomRange(-1.0, 1.0) * radius * tuning.spread;
        const double across = randomRange(-1.0, 1.0) * radius * 0.2;
        Vector2 offset(along, across);
        offset.rotate(angle);
        particle->position = position + offset;
        for (float& channel : particle->colour)
            channel = 1.0f;
        particle->angle = static_cast<float>(randomRange(0.0, 360.0));
        particle->size = static_cast<float>(randomRange(0.9 * size, 1.1 * size));
        particle->lifetime = static_cast<float>(randomRange(0.3, 0.5));
        particle->baseOpacity = static_cast<float>(randomRange(0.9 * amount, 1.1 * amount));
        engine->add(particle);
    }
}
