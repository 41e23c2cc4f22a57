/*
 * Loads geometry, shadow and shape data for the entity prototypes from an XML file. Each accepted
 * "entitydef" element becomes a GeometryOverride with its own shape sets, paired with the
 * prototype it names; an element with an unreadable value or shape is logged and dropped whole.
 * Only when the file has been read to its end are natural sizes measured, with the names that have
 * entries passed along, and the entries then applied in file order. Applying adds shapes to the
 * prototypes' sets, so each load first gives every definition empty ones.
 */
#include "game/catalogue/ElementEntityDefs.h"

#include "KEngine.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Vector2.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One "entitydef" element, read whole before any of it reaches the prototype.
struct GeometryOverride {
    double coverage = 0.5;
    // Zero stands for no width given; apply then sets the aspect to 1.0 instead of dividing by it.
    int naturalWidth = 0;
    int naturalHeight = 0;
    double aspectRatio = 1.0;
    double naturalDiameter = 1.0;
    Vector2 stomach;
    Vector2 mouthEntry;
    bool overRet = false;
    // All four edges start at 0.5, so an entry that turns "overret" on without giving edges has a
    // width of 0 and ends up with no rectangle.
    double retLeft = 0.5;
    double retTop = 0.5;
    double retRight = 0.5;
    double retBottom = 0.5;
    std::string shadowType;
    std::string shadowShape;
    double shadowOpacity = 0.3;
    Vector2 shadowSourceOffset;
    Vector2 shadowOffset;
    double shadowWidth = 1.0;
    double shadowHeight = 1.0;
    bool rotateShadow = false;
    // Each entry needs its own empty sets, because readShapes compares a set's size with the
    // number of shapes written in the element.
    std::shared_ptr<ShapeDefs> collisionShapes = std::make_shared<ShapeDefs>();
    std::shared_ptr<ShapeDefs> mouthShapes = std::make_shared<ShapeDefs>();
    std::shared_ptr<ShapeDefs> helperArrowShapes = std::make_shared<ShapeDefs>();
};

namespace {

// Reads the attributes an element gives; a missing one keeps its default, one that is there but
// cannot be read is noted as the first problem.
class AttributeReader {
public:
    explicit AttributeReader(const XmlElement& element) : m_element(element) {}

    // Parses into a local first, so an infinite or NaN number never reaches the field and counts
    // as unreadable.
    void read(const char* name, double& out)
    {
        double value = 0.0;
        if (m_element.getDouble(name, value) == XmlGet::Read && std::isfinite(value))
            out = value;
        else
            noteUnreadable(name);
    }
    void read(const char* name, int& out)
    {
        if (m_element.getInt(name, out) == XmlGet::NoValue)
            noteUnreadable(name);
    }
    void read(const char* name, bool& out)
    {
        if (m_element.getBool(name, out) == XmlGet::NoValue)
            noteUnreadable(name);
    }
    void read(const char* name, std::string& out) { m_element.getString(name, out); }
    void read(const char* xName, const char* yName, Vector2& out)
    {
        read(xName, out.x);
        read(yName, out.y);
    }
    const std::string& getProblem() const { return m_problem; }

private:
    // Callers come here for a missing attribute too. Only one that can be fetched as text is
    // really there, so only that becomes a problem, and later ones don't replace the first.
    void noteUnreadable(const char* name)
    {
        std::string text;
        if (m_element.getString(name, text) == XmlGet::Read && m_problem.empty())
            m_problem = "\"" + std::string(name) + "\" is not a readable value";
    }

    // Held by reference, so the element must outlive the reader.
    const XmlElement& m_element;
    std::string m_problem;
};

// The first child of that name into the set; false when one of its shapes could not be read.
bool readShapes(XmlElement& entry, const char* childName, bool limitPoints, ShapeDefs& shapes)
{
    // The element remembers how far its children were walked. Resetting before and after the
    // search lets the next call on the same entry find its child wherever it stands. An entry
    // without this child is fine and leaves the set empty.
    entry.resetIteration();
    XmlElement child = entry.nextChildElement(childName);
    entry.resetIteration();
    if (!child.isValid())
        return true;
    shapes.readXML(child, limitPoints);
    // A shape that failed to parse shows only as a difference in count: three "shape" elements
    // with two shapes in the set make the entry fail. The small shape is held apart from the list
    // and is checked by its presence.
    std::size_t written = 0;
    child.resetIteration();
    while (child.nextChildElement("shape").isValid())
        ++written;
    child.resetIteration();
    const bool smallWritten = child.nextChildElement("smallshape").isValid();
    child.resetIteration();
    return shapes.getShapes().size() == written && (!smallWritten || shapes.getSmallShape());
}

// Any other text, the empty default included, gives 0.
int shadowTypeFromText(const std::string& text)
{
    if (text == "shape")
        return 1;
    if (text == "self")
        return 2;
    return 0;
}

// Null when no cell is named or the image maps have not been created, so a catalogue built without
// them still loads.
const ImageMapCellRef* findShadowShape(const std::string& cellName)
{
    if (cellName.empty() || !ImageMaps::hasInstance())
        return nullptr;
    return ImageMaps::getInstance()->findCell(cellName);
}

void apply(ElementEntity& entity, const GeometryOverride& entry)
{
    entity.setCoverage(entry.coverage);
    entity.setNaturalWidth(entry.naturalWidth);
    entity.setNaturalHeight(entry.naturalHeight);
    entity.setAspectRatio(entry.aspectRatio);
    entity.setNaturalDiameter(entry.naturalDiameter);
    entity.setStomach(entry.stomach);
    entity.setMouthEntry(entry.mouthEntry.x, entry.mouthEntry.y);

    // A rectangle without width has no aspect: it counts as no rectangle. Without a natural width
    // the integer quotient has none either, and the picture is taken as square.
    const double retWidth = entry.retRight - entry.retLeft;
    const bool overRet = entry.overRet && retWidth != 0.0;
    entity.setOverRet(overRet);
    if (overRet)
        entity.setRetRect(entry.retLeft, entry.retTop, entry.retRight, entry.retBottom);
    // The aspect is height over width: edges 0.25 to 0.75 across and 0.4 to 0.6 down give 0.2 /
    // 0.5 = 0.4. Without a rectangle the two ints are divided before the cast, so 300 high by 200
    // wide gives 1.0.
    if (overRet)
        entity.setRetAspect((entry.retBottom - entry.retTop) / retWidth);
    else if (entry.naturalWidth == 0)
        entity.setRetAspect(1.0);
    else
        entity.setRetAspect(static_cast<double>(entry.naturalHeight / entry.naturalWidth));

    entity.setShadowType(shadowTypeFromText(entry.shadowType));
    entity.setShadowShape(findShadowShape(entry.shadowShape));
    entity.setShadowOpacity(entry.shadowOpacity);
    entity.setShadowSourceOffset(entry.shadowSourceOffset);
    entity.setShadowOffset(entry.shadowOffset);
    entity.setShadowWidth(entry.shadowWidth);
    entity.setShadowHeight(entry.shadowHeight);
    entity.setRotateShadow(entry.rotateShadow);

    // A name listed twice adds its shapes to those already read.
    for (auto set : {std::make_pair(entity.getCollisionShapes(), entry.collisionShapes),
                     std::make_pair(entity.getMouthShapes(), entry.mouthShapes),
                     std::make_pair(entity.getHelperArrowShapes(), entry.helperArrowShapes)}) {
        for (const auto& shape : set.second->getShapes())
            set.first->addShape(shape);
        // A prototype has one small shape, so a later entry replaces it, while an entry without
        // one keeps what is there.
        if (set.second->getSmallShape())
            set.first->setSmallShape(set.second->getSmallShape());
    }
    // Comes last, once the entry's values and shapes are all in place; a name listed twice gets
    // here once per entry.
    entity.finishDefinition();
}

} // namespace

void ElementEntityDefs::loadEntityIntersections() { loadEntityIntersectionsFrom(m_intersectionsXmlPath); }

void ElementEntityDefs::loadEntityIntersectionsFrom(const std::string& path)
{
    // Done before the file is opened, so a file that cannot be loaded also leaves no shapes from
    // an earlier load. It also gives apply sets to add to.
    for (auto& definition : m_definitions) {
        definition.second->setCollisionShapes(std::make_shared<ShapeDefs>());
        definition.second->setMouthShapes(std::make_shared<ShapeDefs>());
        definition.second->setHelperArrowShapes(std::make_shared<ShapeDefs>());
    }

    // Read whole before anything is measured or applied: a kind the file gives a size needs no
    // measuring, and measuring by drawing is the slow part of building the catalogue.
    std::vector<std::pair<ElementEntity*, GeometryOverride>> entries;
    readEntries(path, entries);
    // A kind whose entries were all skipped is not in this set, and a name listed twice is in it
    // once.
    std::set<std::string> given;
    for (const auto& entry : entries)
        given.insert(entry.first->getName());
    measureNaturalSizes(given);
    // A later entry for the same name sets the plain values again, using the defaults for
    // attributes it leaves out; only the shapes add up.
    for (const auto& entry : entries)
        apply(*entry.first, entry.second);
}

// Appends the accepted entries in file order, and nothing if the file or its root cannot be read.
// The prototype pointers are plain ones, so the definitions must stay in place until the entries
// are applied.
void ElementEntityDefs::readEntries(const std::string& path,
                                    std::vector<std::pair<ElementEntity*, GeometryOverride>>& entries) const
{
    XmlDocument document;
    if (!document.loadFile(path) || !document.isLoaded())
        return;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return;

    root.resetIteration();
    for (XmlElement element = root.nextChildElement("entitydef"); element.isValid();
         element = root.nextChildElement("entitydef")) {
        std::string name;
        if (element.getString("name", name) == XmlGet::NoValue)
            continue;
        // A name without a definition is passed over without a log line.
        ElementEntity* prototype = getDefinitionPointer(name);
        if (!prototype)
            continue;

        GeometryOverride entry;
        AttributeReader reader(element);
        reader.read("coverage", entry.coverage);
        reader.read("natwidth", entry.naturalWidth);
        reader.read("natheight", entry.naturalHeight);
        reader.read("ar", entry.aspectRatio);
        reader.read("natdiam", entry.naturalDiameter);
        reader.read("stomachx", "stomachy", entry.stomach);
        reader.read("mouthentryx", "mouthentryy", entry.mouthEntry);
        reader.read("overret", entry.overRet);
        // With the flag off the edges are not looked at, so an unreadable one does not cost the
        // entry.
        if (entry.overRet) {
            reader.read("retleft", entry.retLeft);
            reader.read("rettop", entry.retTop);
            reader.read("retright", entry.retRight);
            reader.read("retbottom", entry.retBottom);
        }
        reader.read("shadowtype", entry.shadowType);
        reader.read("shadowshape", entry.shadowShape);
        reader.read("shadopacity", entry.shadowOpacity);
        reader.read("shadsourceoffx", "shadsourceoffy", entry.shadowSourceOffset);
        reader.read("shadoffx", "shadoffy", entry.shadowOffset);
        reader.read("shadwidth", entry.shadowWidth);
        reader.read("shadheight", entry.shadowHeight);
        reader.read("rotshadwithent", entry.rotateShadow);

        std::string problem = reader.getProblem();
        // Shapes are parsed only when the attributes were all readable, and the first set that
        // fails ends the checks.
        if (problem.empty() && (!readShapes(element, "collisionshapes", true, *entry.collisionShapes) ||
                                !readShapes(element, "mouthshapes", true, *entry.mouthShapes) ||
                                !readShapes(element, "helperarrowshapes", false, *entry.helperArrowShapes)))
            problem = "a shape could not be read";
        if (!problem.empty()) {
            // The text goes through "%s" so that a percent sign in the path or name is not taken
            // as a format.
            KEngine::logMessage("%s", ("'" + path + "': entry '" + name + "' skipped: " + problem).c_str());
            continue;
        }
        // The stored copy shares its shape sets with the local entry, which is harmless because
        // the next element builds a new one.
        entries.emplace_back(prototype, entry);
    }
}
