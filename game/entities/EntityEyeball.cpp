/*
 * Animates and draws an eye in layers, keeping the pupil's offset from the eye centre between
 * updates. Setup has an order: the outline points go in, finishOutline flips and measures them,
 * the pupil radius is set, and only then can resetPupil give a correct start. Aiming turns a level
 * point into a heading in the eye's frame, pointOnOutline turns that into a target offset, and the
 * stored offset moves toward it at a limited speed. Headings run counter-clockwise while stored
 * points have y down, so headingOf negates y.
 */
#include "game/entities/EntityEyeball.h"

#include "game/entities/BoneInstance.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/LevelPlay.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kOpenMinSeconds = 1.0;
constexpr double kOpenMaxSeconds = 4.0;
constexpr double kBlinkSeconds = 0.05;
// A pupil crosses the whole eye in this time at the most.
constexpr double kCrossingSeconds = 0.3;
constexpr int kMostOutlinePoints = 15;

struct BuiltInEye {
    const char* cutout;
    const char* pupil;
    const char* eyelid;
    int pointCount;
    Vector2 outline[kMostOutlinePoints];
    double pupilRadius;
    Vector2 eyeCentre;
    Vector2 pictureSize;
};

// By kind; outlines drawn with y up.
const BuiltInEye kBuiltInEyes[] = {
    {"shark_eyecutout",
     "shark_pupil",
     "shark_eyelid",
     8,
     {{12, 0}, {8, 5.4}, {0, 7.7}, {-8.9, 6.6}, {-15.2, 0}, {-9.9, -7.1}, {0, -9.1}, {7.5, -6.3}},
     5,
     {72.5, 52},
     {140, 104}},
    {"dolphin_eyecutout",
     "dolphin_pupil",
     "dolphin_eyelid",
     8,
     {{10, 0}, {8, 8}, {0, 11.5}, {-8, 9}, {-12, 0}, {-9, -6}, {0, -10}, {6, -7}},
     4,
     {20.5, 22},
     {41, 42}},
    {"",
     "goldfish_pupil",
     "goldfish_eyelid",
     15,
     {{56, 0},
      {43, 36},
      {23, 52},
      {0, 57},
      {-23, 53},
      {-44, 36},
      {-53, 19},
      {-55, 0},
      {-50, -21},
      {-33, -43},
      {-20, -50},
      {0, -54},
      {24, -48},
      {43, -34},
      {52, -18}},
     18,
     {20.5, 22},
     {41, 42}},
};

double headingOf(const Vector2& point)
{
    return atan2Degrees(-point.y, point.x);
}

// Works for negative input too, because floor rounds down: -90 gives -90 + 360 = 270, and 360
// gives 0.
double foldTo360(double degrees)
{
    return degrees - std::floor(degrees / 360.0) * 360.0;
}

const ImageMapCellRef* cellNamed(const std::string& cellName)
{
    if (cellName.empty())
        return nullptr;
    return ImageMaps::getInstance()->findCell(cellName);
}

void markNeeded(const ImageMapCellRef* cell)
{
    if (cell && cell->getImageMap())
        cell->getImageMap()->setNeeded(true);
}

void drawPicture(const ImageMapCellRef* cell, const Matrix2x3f& transform, float alpha)
{
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map)
        return;
    map->setColour(1.0f, 1.0f, 1.0f, alpha);
    map->drawCellWithMatrix(transform);
}

} // namespace

EntityEyeball::EntityEyeball()
    : m_nextBlink(randomRange(kOpenMinSeconds, kOpenMaxSeconds))
{
}

// The blink phase is copied but the wait is not, so copies of one eye drift apart in their
// blinking. An open copy whose timer stands at 2.5 s and that draws a wait of 1.8 s closes on its
// first update.
EntityEyeball::EntityEyeball(const EntityEyeball& other)
    : m_basePicture(other.m_basePicture)
    , m_cutoutPicture(other.m_cutoutPicture)
    , m_pupilPicture(other.m_pupilPicture)
    , m_eyelidPicture(other.m_eyelidPicture)
    , m_blinking(other.m_blinking)
    , m_blinkTimer(other.m_blinkTimer)
    , m_nextBlink(randomRange(kOpenMinSeconds, kOpenMaxSeconds))
    , m_pupilOffset(other.m_pupilOffset)
    , m_outline(other.m_outline)
    , m_outlineDiagonal(other.m_outlineDiagonal)
    , m_pupilRadius(other.m_pupilRadius)
    , m_eyeCentre(other.m_eyeCentre)
    , m_pictureSize(other.m_pictureSize)
{
}

std::unique_ptr<EntityEyeball> EntityEyeball::createKind(int kind)
{
    auto eye = std::make_unique<EntityEyeball>();
    if (kind < 0 || kind >= static_cast<int>(std::size(kBuiltInEyes)))
        return eye;
    const BuiltInEye& builtIn = kBuiltInEyes[kind];
    eye->setCutoutPicture(builtIn.cutout);
    eye->setPupilPicture(builtIn.pupil);
    eye->setEyelidPicture(builtIn.eyelid);
    for (int i = 0; i < builtIn.pointCount; ++i)
        eye->addOutlinePoint(builtIn.outline[i].x, builtIn.outline[i].y);
    eye->finishOutline();
    eye->setPupilRadius(builtIn.pupilRadius);
    eye->setEyeCentre(builtIn.eyeCentre);
    eye->setPictureSize(builtIn.pictureSize);
    // Needs the finished outline and the radius: the shark's pupil starts at (12 - 5, 0) = (7, 0).
    eye->resetPupil();
    return eye;
}

void EntityEyeball::markPicturesNeeded()
{
    for (const ImageMapCellRef* cell : {m_basePicture, m_cutoutPicture, m_pupilPicture, m_eyelidPicture})
        markNeeded(cell);
}

void EntityEyeball::addOutlinePoint(double x, double y)
{
    m_outline.emplace_back(x, y);
}

// Call once, after the last point: a second call would turn y up again. The bounding box's
// diagonal sets the pupil's top speed; the shark's outline spans 27.2 by 16.8, a diagonal of about
// 32.
void EntityEyeball::finishOutline()
{
    if (m_outline.empty())
        return;
    for (Vector2& point : m_outline)
        point.y = -point.y;
    Vector2 least = m_outline.front();
    Vector2 most = least;
    for (const Vector2& point : m_outline) {
        least.set(std::min(least.x, point.x), std::min(least.y, point.y));
        most.set(std::max(most.x, point.x), std::max(most.y, point.y));
    }
    m_outlineDiagonal = (most - least).length();
}

void EntityEyeball::resetPupil()
{
    m_pupilOffset = pointOnOutline(0.0);
}

void EntityEyeball::setBasePicture(const std::string& cellName)
{
    m_basePicture = cellNamed(cellName);
}

void EntityEyeball::setCutoutPicture(const std::string& cellName)
{
    m_cutoutPicture = cellNamed(cellName);
}

void EntityEyeball::setPupilPicture(const std::string& cellName)
{
    m_pupilPicture = cellNamed(cellName);
}

void EntityEyeball::setEyelidPicture(const std::string& cellName)
{
    m_eyelidPicture = cellNamed(cellName);
}

// Use either this or update in one frame, not both, since each advances the blink timer.
void EntityEyeball::lookAt(const ElementEntity& entity, const Vector2& point)
{
    aimAt(entity, point);
    blink();
}

void EntityEyeball::update(const ElementEntity& entity)
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    Vector2 reticle;
    if (gameWindow && gameWindow->getPlayerReticlePosition(&entity, reticle))
        aimAt(entity, reticle);
    blink();
}

Vector2 EntityEyeball::pointOnOutline(double degrees) const
{
    const int count = static_cast<int>(m_outline.size());
    if (count == 0)
        return Vector2();
    // The segment whose first point is the last one at or before the direction; an outline that
    // starts above angle 0 wraps round from its last point.
    int first = count - 1;
    // Searching backwards works only if the folded headings rise along the list, hence the
    // counter-clockwise order of the points. For the shark at 270 degrees, index 7 lies at about
    // 320 and is passed over, and index 6 at 270 is taken.
    for (int i = count - 1; i >= 0; --i) {
        if (foldTo360(headingOf(m_outline[static_cast<std::size_t>(i)])) <= degrees) {
            first = i;
            break;
        }
    }
    const Vector2& from = m_outline[static_cast<std::size_t>(first)];
    const Vector2& to = m_outline[static_cast<std::size_t>((first + 1) % count)];
    // Both differences are taken from the same point, so their ratio is the fraction of the
    // segment covered, whatever the sign convention. A single-point outline has span 0 and would
    // otherwise divide by zero.
    const double span = angleDifference(headingOf(to), headingOf(from));
    const double along = span != 0.0 ? angleDifference(degrees, headingOf(from)) / span : 0.0;
    Vector2 point = from + (to - from) * along;
    // Shortening toward the eye centre keeps the pupil's rim at the outline: at 270 degrees the
    // shark's (0, 9.1) becomes (0, 4.1).
    point.setLength(point.length() - m_pupilRadius);
    return point;
}

void EntityEyeball::drawPupil(const Matrix2x3f& eyeTransform, float alpha)
{
    // The offset is relative to the eye centre but the frame's origin is the picture's middle, so
    // the difference is added: for the shark (72.5, 52) - (70, 52) = (2.5, 0).
    const Vector2 position = m_pupilOffset + (m_eyeCentre - m_pictureSize * 0.5);
    // The pupil stays upright however the eye turns.
    Matrix2x3f pupil = eyeTransform;
    pupil.translate(static_cast<float>(position.x), static_cast<float>(position.y));
    pupil.rotate(-eyeTransform.getRotation());
    drawPicture(m_pupilPicture, pupil, alpha);
}

void EntityEyeball::draw(const ElementEntity& entity, const Matrix2x3f& transform, float alpha)
{
    Matrix2x3f eye;
    transform.multiply(eye, boneTransform(entity));
    // The order matters because later pictures cover earlier ones: the cutout must lie over the
    // pupil, and the closed lid over both.
    drawPicture(m_basePicture, eye, alpha);
    drawPupil(eye, alpha);
    drawPicture(m_cutoutPicture, eye, alpha);
    if (m_blinking)
        drawPicture(m_eyelidPicture, eye, alpha);
}

Matrix2x3f EntityEyeball::boneTransform(const ElementEntity& entity)
{
    const SkeletonInstance* skeleton = entity.getSkeletonInstance();
    const BoneInstance* bone = skeleton ? skeleton->findBone("eyeball") : nullptr;
    return bone ? bone->getWorldTransform() : Matrix2x3f();
}

Matrix2x3 EntityEyeball::eyeFrame(const ElementEntity& entity)
{
    Matrix2x3 frame;
    entity.getTransform().multiplyFloat(frame, boneTransform(entity));
    return frame;
}

void EntityEyeball::aimAt(const ElementEntity& entity, const Vector2& point)
{
    // An eye without an outline has nowhere to move its pupil.
    if (m_outline.empty())
        return;
    const Vector2 local = eyeFrame(entity).inverse().transform(point);
    const Vector2 desired = pointOnOutline(foldTo360(headingOf(local)));
    // Scaled by the frame step, so the speed does not depend on the update rate: a diagonal of 32
    // gives about 107 pixels a second, or 1.07 in 0.01 s.
    const double maxStep = m_outlineDiagonal / kCrossingSeconds * Timer::getFrameStep();
    Vector2 delta = desired - m_pupilOffset;
    // Landing exactly on the target prevents overshoot, and leaves only a non-zero delta to
    // normalize below.
    if (delta.length() <= maxStep) {
        m_pupilOffset = desired;
        return;
    }
    delta.normalize();
    m_pupilOffset += delta * maxStep;
}

// One timer serves both states and restarts at each change. Closing and opening take separate
// updates, so a long step cannot skip the closed state; with steps of 0.02 s the lid opens on the
// third update after closing.
void EntityEyeball::blink()
{
    m_blinkTimer += Timer::getFrameStep();
    if (!m_blinking && m_nextBlink <= m_blinkTimer) {
        m_blinking = true;
        m_blinkTimer = 0.0;
    } else if (m_blinking && m_blinkTimer >= kBlinkSeconds) {
        m_blinking = false;
        m_blinkTimer = 0.0;
        m_nextBlink = randomRange(kOpenMinSeconds, kOpenMaxSeconds);
    }
}
