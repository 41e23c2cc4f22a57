#pragma once

#include "game/world/RectangleElement.h"

#include <memory>
#include <string>

class ElementEntity;
class ShapeDefs;
class b2Body;

// A fixed obstacle: a static body whose outline is the wall's shape set, in units of the wall's
// width and centred on it. Its type decides which entities it stops.
class ElementWall : public RectangleElement {
public:
    // Stored by name in files: "goo_only", "everything", "edge".
    static constexpr int kGooOnly = 0;
    static constexpr int kEverything = 1;
    static constexpr int kEdge = 2;

    ElementWall();
    ElementWall(const ElementWall& other);
    ~ElementWall() override;

    std::string getDebugName() const override { return "Wall"; }
    // Width and height only; the body keeps its outline until onSizeChanged.
    void scale(double factor) override;
    void onSizeChanged() override;
    int getElementType() const override { return kWall; }
    void setWorld(const std::shared_ptr<b2World>& world, const std::shared_ptr<Element>& self) override;
    void createBody() override;
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    bool readBinary(BinaryReader& reader, int version) override;
    void writeBinary(BinaryWriter& writer, int version) const override;
    // The outline while the developer physics-outline flag is set.
    void drawWhole(LayerView& view) override;
    std::shared_ptr<Element> clone() const override;

    void initDefaults();
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    void setWallType(int type) { m_wallType = type; }
    int getWallType() const { return m_wallType; }
    void destroyBody();
    b2Body* getBody() const { return m_body; }
    bool collidesWith(const ElementEntity& entity) const;
    const std::shared_ptr<ShapeDefs>& getShapes() const { return m_shapes; }

    // Any other non-empty name is "everything"; the empty name is -1 (leave the type as it is).
    static int wallTypeFromName(const std::string& name);
    // The empty text for a number without a name.
    static std::string wallTypeName(int type);

private:
    int m_wallType = kEverything;
    b2Body* m_body = nullptr;
    std::shared_ptr<b2World> m_world;
    std::weak_ptr<Element> m_self;
    std::shared_ptr<ShapeDefs> m_shapes;
};
