/*
 * Supplies the defaults for the optional parts of an element, most of them doing nothing, so that
 * a concrete kind overrides just what it needs. The drawing defaults all rest on drawWhole, which
 * each kind must provide.
 */
#include "game/world/Element.h"

#include "pzui/XmlElement.h"

Element::~Element() = default;

std::string Element::getDebugName() const
{
    return "No Debug Name";
}

void Element::setNeededImages() {}

bool Element::setNeededSounds()
{
    return false;
}

bool Element::isPositionValid(const Vector2& position) const
{
    // Not-a-number coordinates fail these comparisons too and so count as invalid.
    return position.x > -32768.0 && position.x < 32768.0 && position.y > -32768.0 && position.y < 32768.0;
}

void Element::setAngle(double) {}

void Element::scale(double) {}

void Element::rotate(double) {}

void Element::onRemoved() {}

void Element::setWorld(const std::shared_ptr<b2World>&, const std::shared_ptr<Element>&) {}

void Element::createBody() {}

void Element::setTreeNode(QuadTree*) {}

int Element::reservedQuery() const
{
    return 0;
}

void Element::readXML(XmlElement&) {}

void Element::writeXML(XmlElement&) const {}

void Element::readPriorityXML(const XmlElement& element)
{
    // Starts from the current priority, so an absent attribute writes the same value back.
    int priority = getPriority();
    element.getInt("priority", priority);
    setPriority(priority);
}

bool Element::readBinary(BinaryReader&, int)
{
    // Consumes nothing and reports success, since false would mark the record as bad.
    return true;
}

void Element::writeBinary(BinaryWriter&, int) const {}

void Element::onLevelLoaded(bool) {}

void Element::onLevelStarted() {}

void Element::refreshSprite() {}

int Element::getTreeIndex() const
{
    return 0;
}

void Element::draw(LayerView& view)
{
    drawWhole(view);
}

void Element::drawDebug(LayerView&) {}

void Element::drawBody(LayerView& view)
{
    // The shadow pass draws nothing by default, so the whole element appears once, in this pass.
    drawWhole(view);
}

void Element::drawShadow(LayerView&) {}

void Element::countImageMapUse(std::map<ImageMapCellRef*, int>&) {}

void Element::recordImageMapScale(std::map<ImageMapCellRef*, double>&) {}

bool Element::lessByPriority(const Element* a, const Element* b)
{
    // Strictly less, as sorting requires: equal priorities order neither element first.
    return a->getPriority() < b->getPriority();
}

bool Element::lessByPriority(const Element* const* a, const Element* const* b)
{
    return (*a)->getPriority() < (*b)->getPriority();
}
