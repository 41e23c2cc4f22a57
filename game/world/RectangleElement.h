#pragma once

#include "game/world/Element.h"

// The geometry that walls, water, paths, defined areas and start points share: a centre with a
// width and a height, no angle, bounds from the rectangle. Such elements are never marked removed.
class RectangleElement : public Element {
public:
    Vector2 getPosition() const override { return m_centre; }
    void setPosition(const Vector2& position) override { m_centre = position; }
    double getAngle() const override { return 0.0; }
    double getWidth() const override { return m_width; }
    double getHeight() const override { return m_height; }
    void onSizeChanged() override {}
    double getLeft() const override { return getX() - getWidth() * 0.5; }
    double getRight() const override { return getX() + getWidth() * 0.5; }
    double getTop() const override { return getY() - getHeight() * 0.5; }
    double getBottom() const override { return getY() + getHeight() * 0.5; }
    double getX() const override { return m_centre.x; }
    double getY() const override { return m_centre.y; }
    double getBoundsSize() const override;
    double getDiameter() const override;
    double getRadius() const override { return getDiameter() * 0.5; }
    double getMaxSize() const override;
    bool isRemoved() const override { return false; }
    void update() override {}

protected:
    RectangleElement() = default;
    RectangleElement(const RectangleElement& other) = default;
    RectangleElement& operator=(const RectangleElement& other) = default;

    // The centre and size with which every rectangle's XML record starts; a record without a size
    // is 10 by 10.
    void readRectangleXML(const XmlElement& element);
    void writeRectangleXML(XmlElement& element) const;

    Vector2 m_centre;
    double m_width = 50.0;
    double m_height = 50.0;
};
