#pragma once

#include "game/world/RectangleElement.h"

#include <memory>
#include <string>

class MultiLevelDef;
class ShapeDefs;

// A named region of a level whose outline is a shape set in units of the area's width, centred on
// it. Wandering creatures take random points inside it as targets. No body, no update.
class ElementDefinedArea : public RectangleElement {
public:
    ElementDefinedArea();
    ElementDefinedArea(const ElementDefinedArea& other);

    std::string getDebugName() const override { return "DefinedArea"; }
    // The shapes are in width units and need no change.
    void scale(double factor) override;
    int getElementType() const override { return kDefinedArea; }
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    bool readBinary(BinaryReader& reader, int version) override;
    void writeBinary(BinaryWriter& writer, int version) const override;
    // The shapes while the developer physics-outline flag is set.
    void drawWhole(LayerView& view) override;
    std::shared_ptr<Element> clone() const override;

    void initDefaults();
    // The centre and the width move into the current sub-level; the height stays.
    void remapToPreviousSubLevel(const MultiLevelDef& multiLevel);
    void setName(const std::string& name) { m_name = name; }
    std::string getName() const { return m_name; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    // A point of the outline picked by area, in level units; the centre for an area without
    // shapes or without area.
    Vector2 getRandomPoint() const;
    const std::shared_ptr<ShapeDefs>& getShapes() const { return m_shapes; }

private:
    std::string m_name;
    std::shared_ptr<ShapeDefs> m_shapes;
};
