#pragma once

#include "pzui/Colour.h"
#include "pzui/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ElementEngine;
class WaterAreas;

// One loaded level; in a multi-level, one sub-level. The multi-level reader builds it with its
// element engine, loads it, then gives it its scale, its offset inside the next sub-level and the
// sub-level settings that level play interprets. Deleting it deletes its engine and elements.
class Level {
public:
    // Empty, with the loader's defaults and no element engine.
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Reads the levels folder's name + ".xml" and name + ".bin" into the level and its engine. A
    // missing file leaves the level empty; loading never fails as a whole.
    void load(const std::string& name, bool editing);

    void setName(const std::string& name) { m_name = name; }
    std::string getName() const { return m_name; }

    // The level takes the engine as its own.
    void setElementEngine(ElementEngine* engine);
    ElementEngine* getElementEngine() const { return m_engine.get(); }
    WaterAreas* getWaterAreas() const { return m_waterAreas.get(); }

    // Stored only when greater than 1e-19; smaller values leave the scale unchanged.
    void setScale(double scale);
    double getScale() const { return m_scale; }
    // Where the level's origin lies inside the next sub-level, in that sub-level's units. Both
    // setters store the one field.
    void setOrigin(const Vector2& origin) { m_origin = origin; }
    void setOffset(const Vector2& offset) { m_origin = offset; }
    const Vector2& getOffset() const { return m_origin; }

    void setTriggerArea(double area) { m_triggerArea = area; }
    double getTriggerArea() const { return m_triggerArea; }
    void setTriggerSpecial(int32_t special) { m_triggerSpecial = special; }
    int32_t getTriggerSpecial() const { return m_triggerSpecial; }
    void setGoToStart(bool flag) { m_goToStart = flag; }
    bool getGoToStart() const { return m_goToStart; }
    void setGoToStartResume(bool flag) { m_goToStartResume = flag; }
    bool getGoToStartResume() const { return m_goToStartResume; }
    void setColour(const Colour& colour) { m_colour = colour; }
    const Colour& getColour() const { return m_colour; }
    void setNameFlagA(bool flag) { m_nameFlagA = flag; }
    bool getNameFlagA() const { return m_nameFlagA; }
    void setNameFlagB(bool flag) { m_nameFlagB = flag; }
    bool getNameFlagB() const { return m_nameFlagB; }

private:
    std::string m_name;
    std::unique_ptr<WaterAreas> m_waterAreas;
    std::unique_ptr<ElementEngine> m_engine;
    bool m_goToStart = false;
    bool m_goToStartResume = false;
    double m_scale = 1.0;
    Vector2 m_origin;
    double m_triggerArea = 100000.0;
    int32_t m_triggerSpecial = -1;
    Colour m_colour;
    bool m_nameFlagA = false;
    bool m_nameFlagB = false;
};

// The first element of the list whose name equals the text exactly, byte for byte; empty when
// none matches. Level play and the entities look up a level's defined areas with it.
template <class ElementType>
std::shared_ptr<ElementType> findDefinedArea(const std::vector<std::shared_ptr<ElementType>>& elements,
                                             const std::string& name)
{
    for (const auto& element : elements) {
        if (element && element->getName() == name)
            return element;
    }
    return nullptr;
}
