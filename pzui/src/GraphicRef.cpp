/*
 * Remembers a graphic by cell or animation name, the kind telling which was set last.
 */
#include "pzui/GraphicRef.h"

void GraphicRef::setCell(const std::string& name)
{
    m_kind = kCell;
    m_cellName = name;
}

void GraphicRef::setAnimation(const std::string& name)
{
    m_kind = kAnimation;
    m_animationName = name;
}

void GraphicRef::clear()
{
    m_cellName.clear();
    m_animationName.clear();
}
