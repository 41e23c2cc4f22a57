/*
 * Marks where a player's creature begins and with what size, type and priority, and reads and
 * writes that as XML. findStartFor picks the marker for a player and reports whether the next
 * creature type should be used; that answer is meant for createPlayerCreature, which clones the
 * catalogue's definition and gives it the marker's values.
 */
#include "game/world/ElementGooStart.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "pzui/XmlElement.h"

namespace {

// Falls back to a plain entity when the catalogue lacks the name, so the size conversions below
// always have an object to ask.
std::shared_ptr<ElementEntity> definitionOf(const std::string& name)
{
    std::shared_ptr<ElementEntity> definition = ElementEntityDefs::getInstance()->getDefinition(name);
    return definition ? definition : std::make_shared<ElementEntity>();
}

} // namespace

ElementGooStart::ElementGooStart()
{
    m_width = 10.0;
    m_height = 10.0;
}

// Width and area are two views of one size, converted by the creature's definition; setArea goes
// the other way.
void ElementGooStart::setWidth(double width)
{
    m_width = width;
    m_area = definitionOf(getEntityTypeName())->areaFromWidth(width);
}

void ElementGooStart::setArea(double area)
{
    m_area = area;
    m_width = definitionOf(getEntityTypeName())->widthFromArea(area);
}

// Cycles dolphin, shark, goldfish and back to dolphin; an unknown type leads to goldfish.
int ElementGooStart::getNextEntityType() const
{
    switch (m_entityType) {
    case kDolphin:
        return kShark;
    case kShark:
        return kGoldfish;
    case kGoldfish:
        return kDolphin;
    default:
        return kGoldfish;
    }
}

std::string ElementGooStart::entityTypeName(int type)
{
    switch (type) {
    case kDolphin:
        return "dolphin";
    case kShark:
        return "shark";
    case kGoldfish:
        return "goldfish";
    default:
        return "none";
    }
}

void ElementGooStart::readXML(XmlElement& element)
{
    m_centre = Vector2();
    element.getDouble("x", m_centre.x);
    element.getDouble("y", m_centre.y);
    double area = 10.0;
    element.getDouble("area", area);
    setArea(area);
    onSizeChanged();
    m_singlePlayer = true;
    m_multiPlayer1 = false;
    m_multiPlayer2 = false;
    element.getBool("singleplayer", m_singlePlayer);
    element.getBool("multiplayer1", m_multiPlayer1);
    element.getBool("multiplayer2", m_multiPlayer2);
    m_entityType = kDolphin;
    element.getInt("entitytype", m_entityType);
    readPriorityXML(element);
}

// The width is not written, since readXML derives it from the area.
void ElementGooStart::writeXML(XmlElement& element) const
{
    element.setDouble("x", m_centre.x);
    element.setDouble("y", m_centre.y);
    element.setDouble("area", m_area);
    element.setBool("singleplayer", m_singlePlayer);
    element.setBool("multiplayer1", m_multiPlayer1);
    element.setBool("multiplayer2", m_multiPlayer2);
    element.setInt("entitytype", m_entityType);
    element.setInt("priority", getPriority());
}

std::shared_ptr<Element> ElementGooStart::clone() const
{
    return std::make_shared<ElementGooStart>(*this);
}

std::shared_ptr<ElementGooStart> ElementGooStart::findStartFor(
    const std::vector<std::shared_ptr<ElementGooStart>>& starts, int playerCount, int playerIndex, bool& nextType)
{
    nextType = false;
    // Takes the first match in list order and skips null entries.
    auto firstWhere = [&starts](bool (ElementGooStart::*flag)() const) -> std::shared_ptr<ElementGooStart> {
        for (const std::shared_ptr<ElementGooStart>& start : starts) {
            if (start && ((*start).*flag)())
                return start;
        }
        return nullptr;
    };
    // Alone, only player 0 gets a start.
    if (playerCount < 2)
        return playerIndex == 0 ? firstWhere(&ElementGooStart::isSinglePlayer) : nullptr;
    std::shared_ptr<ElementGooStart> own =
        firstWhere(playerIndex == 0 ? &ElementGooStart::isMultiPlayer1 : &ElementGooStart::isMultiPlayer2);
    if (own)
        return own;
    // Both players can share the single-player start. If it is a dolphin start, player 0 gets a
    // dolphin and player 1, told to use the next type, a shark.
    nextType = playerIndex == 1;
    return firstWhere(&ElementGooStart::isSinglePlayer);
}

std::shared_ptr<ElementEntity> ElementGooStart::createPlayerCreature(bool nextType) const
{
    const std::string name = nextType ? getNextEntityTypeName() : getEntityTypeName();
    std::shared_ptr<ElementEntity> definition = ElementEntityDefs::getInstance()->getDefinition(name);
    if (!definition)
        return nullptr;
    // Works on a clone, so the changes below do not touch the catalogue's definition.
    std::shared_ptr<ElementEntity> creature = definition->cloneShared();
    creature->setPosition(m_centre);
    // The start's area is the player's start size, the floor of every hurt.
    creature->setStartArea(m_area);
    creature->setArea(m_area);
    creature->setDisplayedArea(m_area);
    creature->onSizeChanged();
    creature->resetGrowth();
    // The extra 1 keeps two creatures from one shared start apart: a start of priority 5 gives 5
    // and 6.
    creature->setPriority(getPriority() + (nextType ? 1 : 0));
    return creature;
}
