#include "game/world/ElementGooStart.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "pzui/XmlElement.h"

namespace {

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
    int priority = getPriority();
    element.getInt("priority", priority);
    setPriority(priority);
}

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
