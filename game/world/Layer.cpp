/*
 * Holds a layer's elements in three quadtrees and passes updates, drawing, loading and saving on
 * to them. Both loaders send each element they keep through addElement, which picks the tree by
 * the element's tree index and, outside editing, makes its body; they then register the kinds the
 * level tracks with the Level. Loading adds a fixed offset to every priority and saving takes it
 * off again, so memory and file differ by that offset. Reading and writing share the static
 * running values of LevelRecordState, so both must reset them at the same points and keep the same
 * block order.
 */
#include "game/world/Layer.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "game/world/QuadTree.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest record of any element kind: an int count of nothing still takes four bytes, and
// every record holds at least its priority.
constexpr std::size_t kMinRecordBytes = 4;

// Indexed by the block number of readBinary, for its problem messages; the order has to match the
// switch there and kBlockKinds in writeBinary.
const char* const kBlockNames[] = {"walls", "defined areas", "paths", "entities", "decorations", "water"};

int32_t roundedEdge(double value)
{
    return LevelRecordState::toRoundedInt(value);
}

// One list for every sorted draw of every layer; it only grows.
std::vector<Element*>& gatherList()
{
    // The static list keeps its capacity between frames, so a sorted draw seldom allocates. Its
    // contents last only until the next sorted draw clears it, so one sorted draw must not start
    // inside another.
    static std::vector<Element*> list;
    return list;
}

// Used once for each element on its way in from XML or binary. An element filed with file priority
// 5 is held as 5 plus the offset; writeXML and writeBinary subtract the same offset, so saving
// gives 5 again. Adding it twice, or leaving it out for one kind, would shift that kind at each
// load and save.
void addLoadedPriority(Element& element)
{
    element.setPriority(LevelRecordState::wrappingAdd(element.getPriority(), Element::kLoadedPriorityOffset));
}

} // namespace

// Copies the engine's flag once, so a later change of that flag does not reach this layer. A null
// engine counts as not editing, but addElement then still skips the physics step.
Layer::Layer(ElementEngine* engine)
    : m_editing(engine ? engine->getFlag() : false)
    , m_engine(engine)
{
    // All three trees exist from here on, which is why the other methods use them without a null
    // check.
    for (std::unique_ptr<QuadTree>& tree : m_trees)
        tree = std::make_unique<QuadTree>(nullptr, QuadTree::kRootSize, QuadTree::kRootCorner, QuadTree::kRootCorner);
}

// Defined here and not in the header because destroying the unique_ptr members needs the complete
// QuadTree type.
Layer::~Layer() = default;

// Any index other than 1 or 2, negative ones included, falls back to tree 0, so the result is a
// valid index into m_trees.
int Layer::treeFor(const Element& element) const
{
    const int index = element.getTreeIndex();
    return index == 1 || index == 2 ? index : 0;
}

// Gives null for an index outside 0 to 2; the layer keeps ownership of the tree.
QuadTree* Layer::getTree(int index) const
{
    if (index < 0 || index >= kTreeCount)
        return nullptr;
    return m_trees[index].get();
}

void Layer::addElement(const std::shared_ptr<Element>& element)
{
    // A null element is ignored, so callers need not check first.
    if (!element)
        return;
    m_trees[treeFor(*element)]->insert(element);
    // While editing, or without an engine, the element is filed but gets no world and no body.
    // Otherwise the world has to be set before createBody, and the element's own shared pointer is
    // passed along with it.
    if (!m_editing && m_engine) {
        element->setWorld(m_engine->getWorld(), element);
        element->createBody();
    }
}

void Layer::draw(const Camera& camera, int screenX, int screenY, int width, int height,
                 const LayerDrawState& drawState)
{
    LayerView view;
    view.computeForLayer(camera, *this, screenX, screenY, width, height, drawState);
    // The tree queries take integer rectangles, so the view's edges are rounded once here and the
    // same four values serve every tree.
    const int32_t left = roundedEdge(view.getWorldLeft());
    const int32_t top = roundedEdge(view.getWorldTop());
    const int32_t right = roundedEdge(view.getWorldRight());
    const int32_t bottom = roundedEdge(view.getWorldBottom());

    // Unsorted drawing goes tree by tree, so the contents of tree 0 come first and the decorations
    // of tree 2 last, whatever their priorities.
    if (!m_sortedDraw) {
        for (const std::unique_ptr<QuadTree>& tree : m_trees)
            tree->drawElements(view, left, top, right, bottom);
        return;
    }
    std::vector<Element*>& gathered = gatherList();
    gathered.clear();
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->gatherIn(left, top, right, bottom, gathered);
    // The elements of all three trees are merged into one order, so a decoration can be drawn
    // below an entity. std::sort is not stable: elements that compare equal may come out in either
    // order.
    std::sort(gathered.begin(), gathered.end(),
              [](const Element* a, const Element* b) { return Element::lessByPriority(a, b); });
    // Shadows get a full pass of their own before any body, so a shadow of this layer cannot cover
    // a body of this layer. Elements marked removed stay in their trees until sweepRemoved, hence
    // the check.
    for (Element* element : gathered) {
        if (!element->isRemoved())
            element->drawShadow(view);
    }
    // The mark is tested again, so an element that became removed during the shadow pass is not
    // drawn.
    for (Element* element : gathered) {
        if (!element->isRemoved())
            element->drawBody(view);
    }
}

void Layer::drawDebug(const Camera& camera, int screenX, int screenY, int width, int height)
{
    LayerView view;
    view.computeForLayer(camera, *this, screenX, screenY, width, height, LayerDrawState());
    const int32_t left = roundedEdge(view.getWorldLeft());
    const int32_t top = roundedEdge(view.getWorldTop());
    const int32_t right = roundedEdge(view.getWorldRight());
    const int32_t bottom = roundedEdge(view.getWorldBottom());
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->drawDebug(view, left, top, right, bottom);
}

// Looks only in the tree that the element's present tree index names. If that index changed after
// addElement, the search would go to a different tree than the one holding the element. A null
// element gives false and leaves node untouched.
bool Layer::findNodeOf(const Element* element, QuadTree*& node) const
{
    if (!element)
        return false;
    return m_trees[treeFor(*element)]->findNodeOf(element, node);
}

void Layer::collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->collectEntities(entities);
}

void Layer::collectAlwaysUpdated(std::vector<Element*>& elements) const
{
    m_trees[0]->gatherAll(elements);
}

// Appends to the list without clearing it, so the results of several layers can be gathered in one
// vector.
void Layer::collectVisibleUpdated(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  std::vector<Element*>& elements) const
{
    m_trees[1]->gatherIn(left, top, right, bottom, elements);
}

void Layer::collectDecorationsIn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 std::vector<std::shared_ptr<Element>>& elements) const
{
    m_trees[2]->collectIn(left, top, right, bottom, elements);
}

void Layer::sweepRemoved(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<QuadTree*>& nodes)
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->removeDead(left, top, right, bottom, nodes);
}

// The raw pointers do not keep the elements alive; use the list before anything takes elements out
// of the trees.
void Layer::collectAll(std::vector<Element*>& elements) const
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->gatherAll(elements);
}

void Layer::refreshSprites()
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->refreshSprites();
}

void Layer::startElements()
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->startElements();
}

void Layer::finishLoading(bool editing)
{
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        tree->finishLoading(editing);
}

bool Layer::setNeededSounds()
{
    bool changed = false;
    // The call stands left of the || on purpose: with the operands swapped, the first tree
    // reporting a change would short-circuit the rest, and their sounds would not be set.
    for (const std::unique_ptr<QuadTree>& tree : m_trees)
        changed = tree->setNeededSounds() || changed;
    return changed;
}

void Layer::readXML(XmlElement& element, Level& level)
{
    element.getString("name", m_name);
    element.getBool("sorteddraw", m_sortedDraw);
    element.getBool("drawabove", m_drawAbove);
    element.getDouble("parx", m_parallaxX);
    element.getDouble("pary", m_parallaxY);
    element.getBool("horlock", m_horLock);

    // The child position is kept in the element itself, so it is reset before the walk to start at
    // the first child and again afterwards for the next reader.
    element.resetIteration();
    for (XmlElement child = element.nextChildElement(); child.isValid(); child = element.nextChildElement()) {
        if (child.getName() != "goostart")
            continue;
        auto start = std::make_shared<ElementGooStart>();
        start->readXML(child);
        // A start point of an unknown entity type is logged and dropped before it is filed, so
        // neither the trees nor the level see it, and the load goes on.
        if (!ElementGooStart::isKnownEntityType(start->getEntityType())) {
            KEngine::logMessage("%s", ("level layer '" + m_name + "': a start point of entity type " +
                                       std::to_string(start->getEntityType()) + " is skipped")
                                          .c_str());
            continue;
        }
        addLoadedPriority(*start);
        // The start point is shared: the layer's tree draws and updates it like other elements,
        // while the level keeps its own list of starts.
        addElement(start);
        level.addGooStart(start);
    }
    element.resetIteration();
}

void Layer::writeXML(XmlElement& element) const
{
    element.setString("name", m_name);
    element.setBool("sorteddraw", m_sortedDraw);
    element.setBool("drawabove", m_drawAbove);
    element.setDouble("parx", m_parallaxX);
    element.setDouble("pary", m_parallaxY);
    element.setBool("horlock", m_horLock);
    std::vector<Element*> elements;
    collectAll(elements);
    for (const Element* held : elements) {
        // Only start points go into the XML; the six other kinds are written by writeBinary.
        if (held->getElementType() != Element::kGooStart)
            continue;
        XmlElement child("goostart");
        held->writeXML(child);
        // The file holds the priority before the load adds its offset.
        child.setInt("priority", LevelRecordState::wrappingSubtract(held->getPriority(), Element::kLoadedPriorityOffset));
        element.addChild(child);
    }
}

// Reads the six blocks in fixed order, each a count followed by that many records. Elements are
// filed and registered as they are read, so a failure leaves earlier ones in both the layer and
// the level; Level::loadFiles then removes the layers and clears the level.
bool Layer::readBinary(BinaryReader& reader, int version, Level& level, int layerIndex)
{
    const std::string& path = reader.getPath();
    for (int block = 0; block < 6; ++block) {
        // Done before every block, an empty one included, exactly as writeBinary does; otherwise
        // values carried over from the previous block would enter this one.
        LevelRecordState::resetRunningValues();
        const int32_t count = reader.readCount(kMinRecordBytes);
        if (reader.hasFailed()) {
            LevelRecordState::noteProblem("layer " + std::to_string(layerIndex) + ": bad " + kBlockNames[block] +
                                          " count");
            return false;
        }
        for (int32_t record = 0; record < count; ++record) {
            std::shared_ptr<Element> element;
            std::shared_ptr<ElementEntity> entity;
            bool read = false;
            switch (block) {
            case 0:
                element = std::make_shared<ElementWall>();
                read = element->readBinary(reader, version);
                break;
            case 1:
                element = std::make_shared<ElementDefinedArea>();
                read = element->readBinary(reader, version);
                break;
            case 2:
                element = std::make_shared<ElementPath>();
                read = element->readBinary(reader, version);
                break;
            case 3: {
                const std::string definitionName = reader.readString();
                // Leaves the switch with read still false, so the failure check below reports the
                // record and ends the load.
                if (reader.hasFailed())
                    break;
                // The definition name comes ahead of the record's other data because it selects
                // the prototype to clone.
                std::shared_ptr<ElementEntity> prototype = ElementEntityDefs::getInstance()->getDefinition(definitionName);
                if (!prototype) {
                    // The record's layout does not depend on its definition: a plain entity
                    // reads it past, and no prototype is touched.
                    ElementEntity discarded;
                    discarded.setName(definitionName, false);
                    read = discarded.readBinary(reader, version);
                    if (read)
                        KEngine::logMessage("%s", ("level '" + path + "': unknown entity definition '" +
                                                   definitionName + "'; its record is skipped")
                                                      .c_str());
                    break;
                }
                // The clone is prepared with its skeleton and level before its record is read, and
                // the rule flag is cached only after a good read, when the record's values are in
                // place.
                entity = prototype->cloneShared();
                entity->initSkeleton();
                entity->setLevel(&level);
                read = entity->readBinary(reader, version);
                if (read)
                    entity->cacheRuleFlag();
                element = entity;
                break;
            }
            case 4:
                element = std::make_shared<ElementDecoration>();
                read = element->readBinary(reader, version);
                break;
            default:
                element = std::make_shared<ElementWater>();
                read = element->readBinary(reader, version);
                break;
            }
            if (!read) {
                LevelRecordState::noteProblem("layer " + std::to_string(layerIndex) + ", " + kBlockNames[block] +
                                              " record " + std::to_string(record) + ": cut short or bad");
                return false;
            }
            // Null only for an entity whose definition is unknown: its bytes have been consumed,
            // so the next record starts at the right place.
            if (!element)
                continue;
            addLoadedPriority(*element);
            addElement(element);
            // The block number fixes the concrete type made above, which is what makes the static
            // casts valid. Walls and decorations need no registration with the level.
            switch (block) {
            case 1:
                level.addDefinedArea(std::static_pointer_cast<ElementDefinedArea>(element));
                break;
            case 2:
                level.addPath(std::static_pointer_cast<ElementPath>(element));
                break;
            case 3:
                level.addLoadedEntity(entity);
                break;
            case 5:
                level.getWaterAreas()->addWaterArea(std::static_pointer_cast<ElementWater>(element), &level);
                break;
            default:
                break;
            }
        }
    }
    return true;
}

// Groups the elements by type, since the trees mix the kinds, and writes the blocks in the order
// readBinary expects. Start points are in the trees too but match no entry here, so they are left
// to writeXML.
void Layer::writeBinary(BinaryWriter& writer, int version) const
{
    static const int kBlockKinds[] = {Element::kWall,   Element::kDefinedArea, Element::kPath,
                                      Element::kEntity, Element::kDecoration,  Element::kWater};
    std::vector<Element*> elements;
    collectAll(elements);
    for (int kind : kBlockKinds) {
        LevelRecordState::resetRunningValues();
        std::vector<Element*> block;
        for (Element* element : elements) {
            if (element->getElementType() == kind)
                block.push_back(element);
        }
        // Written even when the block is empty, because the reader expects six counts.
        writer.writeInt(static_cast<int32_t>(block.size()));
        for (Element* element : block) {
            const int loadedPriority = element->getPriority();
            // The file priority is put into the live element just for the write and the loaded one
            // restored right after. The saved value is used for that, so the element ends up
            // exactly as it was although this method is const.
            element->setPriority(LevelRecordState::wrappingSubtract(loadedPriority, Element::kLoadedPriorityOffset));
            element->writeBinary(writer, version);
            element->setPriority(loadedPriority);
        }
    }
}
