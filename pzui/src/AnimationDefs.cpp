/*
 * Loads named animation definitions from one XML file and hands them out by name. The single
 * instance is built on the first getInstance call, and its constructor reads the file, so that
 * call carries the whole loading cost, image map lookups included. readXML walks the definition
 * elements, and readDefinition turns each into an AnimationDef, with defaults set first and frame
 * times normalised last. The collection owns the definitions; callers get plain pointers that are
 * valid only until a reload or deleteInstance.
 */
#include "pzui/AnimationDefs.h"

#include "pzui/AnimationDef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

namespace {

// The loading screen moves on after every this many definitions.
constexpr int kDefinitionsPerProgressStep = 200;

} // namespace

AnimationDefs* AnimationDefs::s_instance = nullptr;

// s_instance is set only after the constructor returns, so nothing that runs during loading, such
// as the progress drawing, may call this: it would start a second load.
AnimationDefs* AnimationDefs::getInstance()
{
    if (!s_instance)
        s_instance = new AnimationDefs();
    return s_instance;
}

// Pointers obtained from find must be dropped before this. Clearing s_instance lets a later
// getInstance read the file afresh.
void AnimationDefs::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

AnimationDefs::AnimationDefs()
{
    const std::string folder = Paths::getInstance()->getEditableFolder();
    m_xmlPath = folder + "animationdefs.xml";
    m_binaryPath = folder + "animationdefs.bin";
    readXML(m_xmlPath);
}

AnimationDefs::~AnimationDefs() = default;

AnimationDef* AnimationDefs::find(const std::string& name) const
{
    auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second.get();
}

// The reverse of find. It compares addresses, not contents, and walks the entries one by one, so
// it costs more than a lookup by name.
std::string AnimationDefs::nameOf(const AnimationDef* definition) const
{
    if (!definition)
        return std::string();
    for (const auto& entry : m_definitions) {
        if (entry.second.get() == definition)
            return entry.first;
    }
    return std::string();
}

bool AnimationDefs::readXML(const std::string& path)
{
    // Emptied before the load, so a file that is missing or does not parse leaves no definitions
    // rather than the old ones.
    m_definitions.clear();
    XmlDocument document;
    if (!document.loadFile(path))
        return false;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return false;

    int read = 0;
    root.resetIteration();
    for (XmlElement element = root.nextChildElement("animationdef"); element.isValid();
         element = root.nextChildElement("animationdef")) {
        std::string name;
        // Without a name there is no key to store the definition under, so the element is skipped
        // and not counted.
        if (element.getString("name", name) == XmlGet::NoValue)
            continue;
        // When a name occurs twice, the later element replaces the earlier definition, which is
        // freed.
        m_definitions[name] = readDefinition(element);
        // Draws after the 200th, 400th and so on; a file with fewer than 200 definitions never
        // gets here.
        if (++read % kDefinitionsPerProgressStep == 0)
            drawLoadingProgress();
    }
    return true;
}

std::unique_ptr<AnimationDef> AnimationDefs::readDefinition(XmlElement& element)
{
    auto definition = std::make_unique<AnimationDef>();
    ImageMap* definitionMap = nullptr;
    std::string mapName;
    if (element.getString("imagemap", mapName) == XmlGet::Read)
        definitionMap = ImageMaps::getInstance()->getMap(mapName);
    bool looping = false;
    int priority = 0;
    double centreX = 0.5;
    double centreY = 0.5;
    int extents[4] = {0, 0, 0, 0};
    double totalTime = 1.0;
    element.getBool("looping", looping);
    element.getInt("priority", priority);
    element.getDouble("centerx", centreX);
    element.getDouble("centery", centreY);
    element.getInt("extentx1", extents[0]);
    element.getInt("extentx2", extents[1]);
    element.getInt("extenty1", extents[2]);
    element.getInt("extenty2", extents[3]);
    element.getDouble("time", totalTime);
    definition->setLooping(looping);
    definition->setPriority(priority);
    definition->setCentre(centreX, centreY);
    definition->setExtents(extents[0], extents[1], extents[2], extents[3]);
    definition->setTotalTime(totalTime);

    // The cursor belongs to this handle and not to the root's, so walking the frames does not
    // disturb the loop in readXML.
    element.resetIteration();
    for (XmlElement frame = element.nextChildElement("frame"); frame.isValid();
         frame = element.nextChildElement("frame")) {
        std::string cellName;
        int cellIndex = 0;
        // Frame times are weights, not absolute lengths: with a total time of 2, frames of 1 and 3
        // last 0.5 and 1.5, and frames that give no time all last equally long.
        double time = 1.0;
        bool flipX = false;
        bool flipY = false;
        double offsetX = 0.0;
        double offsetY = 0.0;
        float angle = 0.0f;
        float scale = 1.0f;
        float opacity = 1.0f;
        bool interpolate = false;
        bool smoothIn = false;
        bool smoothOut = false;
        int framePriority = -1;
        frame.getInt("cell", cellIndex);
        frame.getDouble("time", time);
        frame.getBool("flipx", flipX);
        frame.getBool("flipy", flipY);
        frame.getDouble("offsetx", offsetX);
        frame.getDouble("offsety", offsetY);
        frame.getFloat("angle", angle);
        frame.getFloat("scale", scale);
        frame.getFloat("opacity", opacity);
        frame.getBool("interpolate", interpolate);
        frame.getBool("smoothin", smoothIn);
        frame.getBool("smoothout", smoothOut);
        frame.getInt("priority", framePriority);
        // A cell name takes precedence over the cell and imagemap attributes. If the name is
        // unknown, the frame is dropped and reading goes on.
        if (frame.getString("cellname", cellName) == XmlGet::Read) {
            definition->addFrameByCellName(cellName, time, flipX, flipY, offsetX, offsetY, angle, scale, opacity,
                                           interpolate, smoothIn, smoothOut, framePriority);
            continue;
        }
        // The definition's map serves frames that name none; a frame's own imagemap attribute
        // replaces it for that frame only.
        ImageMap* frameMap = definitionMap;
        std::string frameMapName;
        if (frame.getString("imagemap", frameMapName) == XmlGet::Read)
            frameMap = ImageMaps::getInstance()->getMap(frameMapName);
        definition->addFrame(frameMap, cellIndex, time, flipX, flipY, offsetX, offsetY, angle, scale, opacity,
                             interpolate, smoothIn, smoothOut, framePriority);
    }
    // This has to follow the loop, because a share depends on the times of all frames.
    definition->normaliseFrameTimes();
    return definition;
}
