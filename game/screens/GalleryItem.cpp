/*
 * Shows one creature cell and animates it by a fixed step per update. An update first advances the
 * creature's skeleton and then the rocking, which leaves its result in m_angle and m_highlight.
 * Drawing only reads those two and derives the picture's size, its opacity and the fade of the
 * text from them. A record with a count above zero is drawn as the creature, anything else, a null
 * record included, as the question mark.
 */
#include "game/screens/GalleryItem.h"

#include <algorithm>
#include <cmath>

#include "game/app/player/EatenIcon.h"
#include "game/catalogue/EatenEntityDef.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Colour.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

namespace {

// The cells keep the literal step of their rocking, as the gallery always did.
const double kStep = 0.01;
// At 0.01 per update this adds 2 to the speed each time. Starting upright and at rest, the cap of
// 60 is reached after 30 updates and the 10 degree limit is passed in the 32nd.
const double kRockAcceleration = 200.0;
const double kMaxRockSpeed = 60.0;
const double kRockLimit = 10.0;
// The shadow of an eaten kind's picture, down and to the right of it, in pixels.
const double kShadowShift = 5.0;
const double kShadowOpacity = 0.35;

// std::fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -10
// stays -10 and then becomes 350.
double foldedTo360(double angle)
{
    double folded = std::fmod(angle, 360.0);
    if (folded < 0.0)
        folded += 360.0;
    return folded;
}

// Gives null both for a missing record and for a record without an entity, so callers need a
// single test.
std::shared_ptr<ElementEntity> kindEntity(const EatenIcon* record)
{
    if (!record)
        return nullptr;
    return record->entity;
}

} // namespace

GalleryItem::GalleryItem(const EatenIcon* record) : m_record(record)
{
    m_questionMark = ImageMaps::getInstance()->findCell("questionmark");
    setFontIndex(3);
}

void GalleryItem::update()
{
    PZUI::Window::update();
    if (std::shared_ptr<ElementEntity> entity = kindEntity(m_record)) {
        // The skeleton is made on the first update that finds it missing, and has to be there
        // before the animation calls below.
        if (!entity->getSkeletonInstance())
            entity->createSkeletonInstance();
        entity->playDefaultAnimation();
        // A cell that was never hovered still advances its animation once. After that the creature
        // stands still until the pointer rests on it.
        if (isHovered() || !m_animationStarted) {
            entity->updateAnimation(true);
            m_animationStarted = true;
        }
    }
    updateRocking();
}

void GalleryItem::updateRocking()
{
    if (isHovered()) {
        // Zero only before the first hover. Leaving the cell keeps speed and acceleration, so a
        // later hover carries on with the old swing.
        if (m_angularAcceleration == 0.0)
            m_angularAcceleration = kRockAcceleration;
        m_angularSpeed = std::clamp(m_angularSpeed + m_angularAcceleration * kStep, -kMaxRockSpeed, kMaxRockSpeed);
        double angle = m_angle + m_angularSpeed * kStep;
        // m_angle is stored from 0 to 360, but the limits need a signed angle: 350 has to count as
        // -10.
        normalizeAngle(angle);
        // Only the acceleration turns round here, not the speed, so the picture swings past the
        // limit. Turned at 10.5 degrees with speed 60, it needs 30 updates to stop, near 19
        // degrees.
        if (angle > kRockLimit)
            m_angularAcceleration = -kRockAcceleration;
        else if (angle < -kRockLimit)
            m_angularAcceleration = kRockAcceleration;
        m_angle = foldedTo360(angle);
        m_highlight = std::clamp(m_highlight + 10.0 * kStep, 0.0, 1.0);
        return;
    }
    // Eases back to upright by a part that shrinks with the distance and a constant part that
    // keeps it moving near the end. From 10 degrees the step is (-50 - 10) * 0.01, giving 9.4.
    double difference = -m_angle;
    normalizeAngle(difference);
    m_angle = foldedTo360(m_angle + (difference > 0.0 ? difference * 5.0 + 10.0 : difference * 5.0 - 10.0) * kStep);
    double remaining = -m_angle;
    normalizeAngle(remaining);
    // Without this snap the constant part would carry the angle to and fro across zero for ever.
    if (std::abs(remaining) < 1.0)
        m_angle = 0.0;
    m_highlight = std::clamp(m_highlight - 10.0 * kStep, 0.0, 1.0);
}

void GalleryItem::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    PZUI::Window::draw();
    const double centreX = getScreenLeft() + getWidth() / 2;
    const double centreY = getScreenTop() + getHeight() / 2;
    // From 40 to 80 percent of the cell's width: a cell of 100 pixels shows a picture of 40 at
    // rest and 80 when fully highlighted.
    const double size = static_cast<int>(getWidth() * (0.4 + 0.4 * m_highlight));
    const double bodyAlpha = getEffectiveAlpha() * (0.75 + 0.25 * m_highlight);
    if (m_record && m_record->count > 0)
        drawEaten(centreX, centreY, size, bodyAlpha);
    else
        drawUneaten(centreX, centreY, size, bodyAlpha);
}

void GalleryItem::drawLine(const std::string& text, double centreX, double y)
{
    Font* font = getFont();
    if (!font || text.empty())
        return;
    // The highlight is part of the opacity, so the text fades in and out with the hover.
    font->setColour(0.39, 0.345, 0.0, getEffectiveAlpha() * m_highlight);
    const int width = font->getTextWidth(text);
    const int left = static_cast<int>(centreX) - width / 2;
    font->drawCentred(text, left, left + width, static_cast<int>(y));
}

void GalleryItem::drawEaten(double centreX, double centreY, double size, double bodyAlpha)
{
    if (std::shared_ptr<ElementEntity> entity = kindEntity(m_record)) {
        // The shadow goes first so that the picture covers it; both use the same angle and size.
        entity->drawAtScreen(centreX + kShadowShift, centreY + kShadowShift, m_angle, size, 1.0, true, bodyAlpha,
                             kShadowOpacity);
        entity->drawAtScreen(centreX, centreY, m_angle, size, 1.0, false, bodyAlpha, kShadowOpacity);
        if (m_highlight > 0.01)
            drawLine(entity->getDisplayName(), centreX, centreY + 45.0);
    }
    // Outside the entity test, so the count appears even for a record that has no entity.
    if (m_highlight > 0.01)
        drawLine(screenText("gallerynumeaten", formatIntGrouped(m_record->count)), centreX, centreY + 60.0);
}

void GalleryItem::drawUneaten(double centreX, double centreY, double size, double bodyAlpha)
{
    ImageMap* map = ImageMapCellRef::selectCell(m_questionMark);
    if (!map)
        return;
    Colour tint(1.0f, 1.0f, 1.0f, 1.0f);
    std::shared_ptr<EatenEntityDef> definition =
        m_record && EatenEntityDefs::hasInstance() ? EatenEntityDefs::getInstance()->getDefinition(m_record->kindIndex)
                                                   : nullptr;
    if (definition && definition->getEntity())
        tint = definition->getEntity()->getEffectiveColour();
    const int width = map->getCellWidth();
    const int height = map->getCellHeight();
    const int larger = std::max(width, height);
    if (larger <= 0)
        return;
    // Brings the larger side to the wanted size and keeps the proportions: a 64 by 32 cell at size
    // 40 gets 0.625.
    const float scale = static_cast<float>(size / larger);
    const int x0 = static_cast<int>(centreX - width / 2.0);
    const int y0 = static_cast<int>(centreY - height / 2.0);
    const float angle = static_cast<float>(m_angle);
    // The shadow's opacity follows the highlight, so a resting question mark has none.
    map->setColour(0.0f, 0.0f, 0.0f, 0.5f);
    map->drawCellClippedFx(x0 + 5, y0 + 5, angle, scale, static_cast<float>(getEffectiveAlpha() * m_highlight), false,
                           false);
    map->setColour(tint.r, tint.g, tint.b, tint.a);
    map->drawCellClippedFx(x0, y0, angle, scale, static_cast<float>(bodyAlpha), false, false);
    // The tint would otherwise stay set on the map for whatever is drawn from it next.
    map->resetColour();
    if (m_highlight > 0.01)
        drawLine(screenText("galleryunknownitem"), centreX, centreY + 45.0);
}
