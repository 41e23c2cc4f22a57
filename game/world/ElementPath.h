#pragma once

#include "game/world/RectangleElement.h"

#include <memory>
#include <string>

namespace PZUI {
class Path;
}

// A named route placed in a level: a spline in absolute level coordinates, with a rectangle that
// files it in its layer. Path-following creatures find it by name. The element always owns a
// spline, possibly without points.
class ElementPath : public RectangleElement {
public:
    ElementPath();
    ElementPath(const ElementPath& other);
    ~ElementPath() override;

    std::string getDebugName() const override { return "Path"; }
    // Moves the spline with the rectangle.
    void setPosition(const Vector2& position) override;
    // About the centre: the size, the spline points and their handles.
    void scale(double factor) override;
    // About the centre; the rectangle and the angle (always 0) stay.
    void rotate(double degrees) override;
    int getElementType() const override { return kPath; }
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    bool readBinary(BinaryReader& reader, int version) override;
    void writeBinary(BinaryWriter& writer, int version) const override;
    // The rectangle and the spline while the developer path display is on.
    void drawWhole(LayerView& view) override;
    void drawDebug(LayerView& view) override;
    std::shared_ptr<Element> clone() const override;

    // Width and height 50 and an empty spline.
    void initDefaults();
    void setName(const std::string& name) { m_name = name; }
    std::string getName() const { return m_name; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    // The rectangle only; the spline stays where it is.
    void setCentre(const Vector2& centre) { m_centre = centre; }
    // The spline as program text; empty for a spline without points.
    std::string getPathCode() const;
    PZUI::Path* getPath() const { return m_path.get(); }

private:
    std::string m_name;
    std::unique_ptr<PZUI::Path> m_path;
};
