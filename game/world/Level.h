#pragma once

#include "pzui/Colour.h"
#include "pzui/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Camera;
class ElementDefinedArea;
class ElementEngine;
class ElementEntity;
class ElementGooStart;
class ElementPath;
class LayerView;
struct LayerDrawState;
class WaterAreas;
class XmlDocument;

// One loaded level; in a multi-level, one sub-level. A level is stored as name + ".xml" (settings,
// layers and start points) and name + ".bin" (a cell-name table and, per layer, six blocks of
// element records) in the levels folder. The multi-level reader builds it with its element engine,
// loads it, then gives it its scale, its offset inside the next sub-level and the sub-level
// settings that level play interprets. Deleting it deletes its engine and elements.
class Level {
public:
    static constexpr double kDefaultGrowthRate = 0.1;
    // The version written by writeFiles.
    static constexpr int32_t kFileVersion = 1;

    // Empty, with the loader's defaults and no element engine.
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Every field back to its default; the lists emptied; the engine kept.
    void clear();
    // Reads the levels folder's name + ".xml" and name + ".bin" into the level and its engine,
    // then runs the loading passes over every element. A missing file leaves its part empty. A
    // binary file that is cut short or holds a bad record fails the load with one log line: the
    // level is then left as clear() leaves it, with no element and no layer.
    bool load(const std::string& name, bool editing);
    // The same from explicit paths; name is what the level is called afterwards.
    bool loadFiles(const std::string& xmlPath, const std::string& binaryPath, const std::string& name,
                   bool editing);
    // The settings and the layers of the XML file; nothing changes when it does not load.
    void readXML(const std::string& path);
    // Writes the level's two files as the loader reads them. False when either could not be written.
    bool writeFiles(const std::string& xmlPath, const std::string& binaryPath) const;

    void setName(const std::string& name) { m_name = name; }
    std::string getName() const { return m_name; }

    // The level takes the engine as its own.
    void setElementEngine(ElementEngine* engine);
    ElementEngine* getElementEngine() const { return m_engine.get(); }
    WaterAreas* getWaterAreas() const { return m_waterAreas.get(); }
    // The level takes the areas as its own in place of its current ones (which are deleted).
    void setWaterAreas(std::unique_ptr<WaterAreas> areas);
    const std::vector<std::shared_ptr<ElementPath>>& getPaths() const { return m_paths; }
    const std::vector<std::shared_ptr<ElementDefinedArea>>& getDefinedAreas() const { return m_definedAreas; }
    const std::vector<std::shared_ptr<ElementGooStart>>& getGooStarts() const { return m_gooStarts; }
    void addGooStart(const std::shared_ptr<ElementGooStart>& start) { m_gooStarts.push_back(start); }
    void addDefinedArea(const std::shared_ptr<ElementDefinedArea>& area) { m_definedAreas.push_back(area); }
    void addPath(const std::shared_ptr<ElementPath>& path) { m_paths.push_back(path); }
    // An entity read from the binary file; registered for scripts once the whole file has read.
    void addLoadedEntity(const std::shared_ptr<ElementEntity>& entity) { m_loadedEntities.push_back(entity); }
    // Told of every entity a level file brought, once the whole file has read: level play files the
    // named ones for its scripts, and sets the listener while its registry exists. Null tells no one.
    using LoadedEntityListener = void (*)(const std::shared_ptr<ElementEntity>& entity);
    static void setLoadedEntityListener(LoadedEntityListener listener) { s_loadedEntityListener = listener; }

    double getEdgeLeft() const { return m_edgeLeft; }
    double getEdgeRight() const { return m_edgeRight; }
    double getEdgeTop() const { return m_edgeTop; }
    double getEdgeBottom() const { return m_edgeBottom; }
    void setEdges(double left, double top, double right, double bottom);
    int32_t getCharacterLayer() const { return m_characterLayer; }
    int32_t getFarBackWaterLayer() const { return m_farBackWaterLayer; }
    int32_t getBackWaterLayer() const { return m_backWaterLayer; }
    int32_t getFrontWaterLayer() const { return m_frontWaterLayer; }
    void setWaterLayers(int32_t farBack, int32_t back, int32_t front);
    double getGrowthRate() const { return m_growthRate; }
    void setGrowthRate(double rate) { m_growthRate = rate; }
    bool isSideScroll() const { return m_sideScroll; }
    void setSideScroll(bool sideScroll) { m_sideScroll = sideScroll; }
    double getWaterLevel() const { return m_waterLevel; }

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

    void setNeededSounds();
    void refreshSprites();
    // The level's edges as an outline through the view.
    void drawBounds(LayerView& view);
    // The veil past a level's edges: the colour of the deep, half over what lies there.
    struct Veil {
        float red;
        float green;
        float blue;
        float alpha;
    };
    static constexpr Veil kBeyondVeil = {0.02f, 0.06f, 0.15f, 0.5f};
    // A part of a view in its whole pixels, right and bottom excluded.
    struct PixelRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The parts of the view past the level's edges, where nothing can swim: a band along the top
    // and along the bottom as wide as the view, and one along each side between them. A pixel whose
    // middle lies past an edge is past it.
    std::vector<PixelRect> beyondEdges(const LayerView& view) const;
    // Veils those parts of the camera's view, width x height pixels, in the deep water's colour
    // once over everything drawn there so far, faded by the camera's layer scale; drawn over the
    // finished view, it keeps the order of the layers past the edges as inside them. A level without
    // the creatures' layer veils nothing.
    void drawBeyondEdges(const Camera& camera, int width, int height, const LayerDrawState& state);
    // Shades the screen where the level does not reach, on screens with safe-area insets.
    void drawOutsideShade(const Camera& camera, bool onlyIfShownBefore);
    bool wasShadeShown() const { return m_shadeShown; }
    // Deletes the elements and the engine.
    void destroyContents();

private:
    bool readBinaryFile(const std::string& path, const std::string& name);

    std::string m_name;
    std::unique_ptr<XmlDocument> m_document;
    std::vector<std::shared_ptr<ElementPath>> m_paths;
    std::vector<std::shared_ptr<ElementDefinedArea>> m_definedAreas;
    std::unique_ptr<WaterAreas> m_waterAreas;
    std::unique_ptr<ElementEngine> m_engine;
    double m_edgeLeft = -2000.0;
    double m_edgeRight = 2000.0;
    double m_edgeTop = -2000.0;
    double m_edgeBottom = 2000.0;
    int32_t m_characterLayer = 7;
    int32_t m_farBackWaterLayer = 3;
    int32_t m_backWaterLayer = 4;
    int32_t m_frontWaterLayer = 7;
    double m_growthRate = kDefaultGrowthRate;
    std::vector<std::shared_ptr<ElementGooStart>> m_gooStarts;
    std::vector<std::shared_ptr<ElementEntity>> m_loadedEntities;
    bool m_goToStart = false;
    bool m_goToStartResume = false;
    double m_scale = 1.0;
    Vector2 m_origin;
    double m_triggerArea = 100000.0;
    int32_t m_triggerSpecial = -1;
    bool m_sideScroll = false;
    double m_waterLevel = 0.0;
    Colour m_colour;
    bool m_nameFlagA = false;
    bool m_nameFlagB = false;
    bool m_shadeShown = false;

    static LoadedEntityListener s_loadedEntityListener;
};

// The first element of the list whose name equals the text exactly, byte for byte; empty when
// none matches.
template <class ElementType>
std::shared_ptr<ElementType> findNamedElement(const std::vector<std::shared_ptr<ElementType>>& elements,
                                              const std::string& name)
{
    for (const auto& element : elements) {
        if (element && element->getName() == name)
            return element;
    }
    return nullptr;
}

// Level play and the entities look up a level's defined areas by name.
template <class ElementType>
std::shared_ptr<ElementType> findDefinedArea(const std::vector<std::shared_ptr<ElementType>>& elements,
                                             const std::string& name)
{
    return findNamedElement(elements, name);
}
