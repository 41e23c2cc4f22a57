/*
 * Turns a body crossing or skimming the water into surface motion, sound and foam. A crossing goes
 * through createSplash, which disturbs the surface, picks and plays a sound scaled by the entity's
 * speed, and, when the vertical speed is high enough, throws drops and flakes. Skimming goes
 * through emitWake, which lays a short row of flakes whose opacity comes from wakeStrength. Both
 * paths fill particles taken from the shared foam engine and hand them back with add. Y grows
 * downward, so a negative vy means leaving the water.
 */
#include "game/effects/WaterArea.h"

#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/effects/FoamEngine.h"
#include "game/entities/ElementEntity.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Above this vertical speed a splash throws drops and foam.
constexpr double kBigSplashSpeed = 300.0;
// The nearness cut-off of 0.2 in wakeStrength means a wake really ends at a depth of 40, not 50.
constexpr double kWakeDepth = 50.0;
// emitWake spaces its row by fixed steps of 5 starting at -15, so changing this count also shifts
// the row's middle.
constexpr int kWakeFlakes = 6;

float randomF(double a, double b)
{
    return static_cast<float>(randomRange(a, b));
}

int randomFlakeImage()
{
    return randomIntRange(FoamEngine::kFirstFlakeImage, FoamEngine::kLastFlakeImage + 1);
}

// A climate outside 0 to 2 gets a fixed pale blue instead of indexing past the table. The bound
// must change along with the table.
void dropColour(int climate, float colour[4])
{
    static const std::string kClimateColours[] = {"85ccf1", "9ab0de", "8cc9f8"};
    colour[3] = 1.0f;
    if (climate < 0 || climate > 2) {
        colour[0] = 0.5f;
        colour[1] = 0.75f;
        colour[2] = 1.0f;
        return;
    }
    hexToRgb(kClimateColours[climate], colour[0], colour[1], colour[2]);
}

void setWhite(FoamParticle& particle, float alpha)
{
    particle.colour[0] = particle.colour[1] = particle.colour[2] = 1.0f;
    particle.colour[3] = alpha;
}

// A flake riding the surface, spreading sideways from the middle of its row: i of count.
void setRidingFlake(FoamParticle& flake, int i, int count)
{
    flake.setImage(randomFlakeImage());
    flake.riding = true;
    flake.velocity.set((static_cast<double>(i) / count * 2.0 - 1.0) * 50.0, 0.0);
    flake.angle = randomF(0.0, 360.0);
    const float spin = randomF(150.0, 200.0);
    flake.spin = randomBool() ? spin : -spin;
    flake.fades = true;
    flake.lands = false;
}

} // namespace

// Area picks the sound and the sign of vy picks entering or leaving, with zero counted as leaving.
// The entity's own speed then scales the volume, horizontal motion counting half and 900 being
// full. For example, area 1000, vy below zero, entityVy -450 and volume 1 give "smallsplash" at
// 0.5 * 0.5 = 0.25.
WaterArea::SplashSound WaterArea::chooseSplashSound(double entityArea, double vy, double entityVx, double entityVy,
                                                    float volume)
{
    SplashSound sound;
    sound.volume = volume;
    if (entityArea < 1500.0) {
        sound.name = entityArea < 250.0 ? "tinysplash" : "smallsplash";
        if (!(vy > 0.0))
            sound.volume *= 0.5f;
    } else if (vy > 0.0) {
        sound.name = "splash";
    } else {
        sound.name = "splashout";
        sound.volume *= 0.7f;
    }
    const double speed = std::clamp((std::fabs(entityVy) + 0.5 * std::fabs(entityVx)) / 900.0, 0.0, 1.0);
    sound.volume *= static_cast<float>(speed);
    return sound;
}

void WaterArea::createSplash(double x, float strength, double vx, double vy, ElementEntity& entity)
{
    disturb(x, strength);

    // Nearest surface point to x. Index 0 and anything outside the strip keep the rest height.
    const int c = roundToInt((x - m_stripLeftX) / kSegment);
    Vector2 point(x, m_restSurfaceY);
    if (c >= 1 && c < getPointCount())
        point.y += getPoint(c).height;

    const Vector2 entityVelocity = entity.getVelocity();
    const double speedFactor = std::clamp(std::fabs(entityVelocity.y), 0.0, 1500.0) / 1500.0;
    // The floor of 2000 keeps small entities from shrinking the foam to nothing. Area 5000 at
    // vertical speed 600 gives factors 0.5 and 0.4, so amount is about 0.45 and sizeFactor about
    // 0.71.
    const double areaFactor = std::clamp(entity.getArea(), 2000.0, 10000.0) / 10000.0;
    const double amount = std::sqrt(areaFactor * speedFactor);
    const double sizeFactor = std::sqrt(areaFactor);
    const bool big = std::fabs(entityVelocity.y) > kBigSplashSpeed;

    float volume = 1.0f;
    float pan = 0.0f;
    entity.getSplashSoundVolumeAndPan(volume, pan);
    const SplashSound sound =
        chooseSplashSound(entity.getArea(), vy, entityVelocity.x, entityVelocity.y, volume);
    // A missing sound system or sound just means silence; the particles below still appear.
    if (SoundEffectSystem::exists()) {
        if (SoundEffect* effect = SoundEffectSystem::getInstance()->findSound(sound.name))
            effect->play(sound.volume, pan);
    }

    if (big)
        spawnSplashParticles(point, amount, sizeFactor, vx, vy);
}

void WaterArea::spawnSplashParticles(const Vector2& point, double amount, double sizeFactor, double vx, double vy)
{
    FoamEngine* engine = m_foamEngine;
    if (!engine)
        return;
    const double spread = 30.0 * sizeFactor;
    const Vector2 velocity(vx, vy);
    const double speed = velocity.length();
    const bool leaving = vy < 0.0;
    float colour[4];
    dropColour(m_climate, colour);

    auto placed = [&](FoamParticle& particle) {
        particle.position = point;
        particle.position.x += randomRange(-spread / 2.0, spread / 2.0);
    };
    // Leaving throws particles along the entry velocity given, while entering throws them straight
    // up at the same speed, since the body itself is heading down. Each keeps 0.2 to 0.7 of that
    // speed.
    auto thrown = [&](FoamParticle& particle, double turn) {
        Vector2 v = leaving ? velocity * randomRange(0.2, 0.7) : Vector2(0.0, -speed) * randomRange(0.2, 0.7);
        v.rotate(randomRange(-turn, turn));
        particle.velocity = v;
    };

    // The cast rounds down: an amount of 0.45 gives 22 drops when entering and 45 when leaving.
    const int drops = static_cast<int>((leaving ? 100.0 : 50.0) * amount);
    for (int i = 0; i < drops; ++i) {
        FoamParticle* drop = engine->spawn();
        if (!drop)
            continue;
        placed(*drop);
        drop->setImage(FoamEngine::kDropImage);
        thrown(*drop, leaving ? 5.0 : 22.5);
        std::copy(colour, colour + 4, drop->colour);
        drop->angle = randomF(0.0, 360.0);
        drop->size = randomF(9.0, 11.0);
        drop->riding = false;
        drop->fades = false;
        drop->lands = false;
        drop->lifetime = randomF(2.0, 2.2);
        engine->add(drop);
    }

    const int flakes = static_cast<int>((leaving ? 50.0 : 20.0) * amount);
    for (int i = 0; i < flakes; ++i) {
        FoamParticle* flake = engine->spawn();
        if (!flake)
            continue;
        placed(*flake);
        flake->setImage(randomFlakeImage());
        if (leaving) {
            thrown(*flake, 5.0);
        } else {
            Vector2 v = Vector2(0.0, -0.7 * speed) * randomRange(0.2, 0.7);
            // 40 and 140 mirror each other about 90, so entering flakes part into two narrow jets.
            v.setAngle(randomBool() ? 40.0 : 140.0);
            v.rotate(randomRange(-5.0, 5.0));
            flake->velocity = v;
        }
        flake->angle = randomF(0.0, 360.0);
        flake->spin = randomF(-300.0, 300.0);
        setWhite(*flake, 0.7f);
        flake->size = randomF(0.7 * 40.0 * sizeFactor, 1.25 * 40.0 * sizeFactor);
        flake->fades = true;
        flake->lands = true;
        flake->lifetime = randomF(0.8, 1.2);
        engine->add(flake);
    }

    const int surfaceFlakes = static_cast<int>(10.0 * amount);
    const double width = 70.0 * sizeFactor;
    for (int i = 0; i < surfaceFlakes; ++i) {
        FoamParticle* flake = engine->spawn();
        if (!flake)
            continue;
        // The row starts half a width left of the point and stops one step short of the right end.
        // This matches the speeds in setRidingFlake, so flakes left of the middle drift left and
        // those right of it drift right.
        flake->position.set(point.x - width / 2.0 + width / surfaceFlakes * i, point.y);
        setRidingFlake(*flake, i, surfaceFlakes);
        setWhite(*flake, 0.7f);
        flake->size = randomF(0.7 * 50.0 * sizeFactor, 1.25 * 50.0 * sizeFactor);
        flake->lifetime = randomF(1.0, 1.2);
        engine->add(flake);
    }
}

// Result is either 0 or above 0.15, so faint wakes are dropped outright. Speed counts from 30 up
// to 600: depth 10 at speed 315 gives 0.8 * 0.5 = 0.4. The negated tests also send a NaN depth to
// 0.
double WaterArea::wakeStrength(double depth, double speedX)
{
    if (!(depth > 0.0 && depth < kWakeDepth))
        return 0.0;
    const double nearness = std::clamp(1.0 - depth / kWakeDepth, 0.0, 1.0);
    if (!(nearness > 0.2))
        return 0.0;
    const double speed = std::clamp((std::fabs(speedX) - 30.0) / 570.0, 0.0, 1.0);
    const double strength = speed * nearness;
    return strength > 0.15 ? strength : 0.0;
}

void WaterArea::emitWake(ElementEntity& entity)
{
    const Vector2 position = entity.getPosition();
    const double strength = wakeStrength(position.y - m_restSurfaceY, entity.getVelocity().x);
    if (strength <= 0.0 || !m_foamEngine)
        return;
    for (int i = 0; i < kWakeFlakes; ++i) {
        FoamParticle* flake = m_foamEngine->spawn();
        if (!flake)
            continue;
        setRidingFlake(*flake, i, kWakeFlakes);
        flake->position.set(position.x - 15.0 + 5.0 * i, position.y);
        // Strength serves directly as opacity, which works because it never exceeds 1.
        setWhite(*flake, static_cast<float>(strength));
        flake->size = randomF(17.5, 31.25);
        flake->lifetime = randomF(0.4, 0.5);
        flake->additive = false;
        m_foamEngine->add(flake);
    }
}
