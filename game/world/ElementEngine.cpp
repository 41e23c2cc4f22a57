/*
 * Holds the layers of a level together with the Box2D world their elements live in, and loads,
 * saves, updates and draws them. After loading, decorations that play the same animation are made
 * to share one sprite, which the engine then owns. An update steps the physics, sweeps out removed
 * elements from time to time, and gathers the elements to run from the layers and the camera
 * views. Drawing sorts the layers into groups so that the water and the particles can go between
 * them. The view rectangles and the update lists are static and shared by all engines.
 */
#include "game/world/ElementEngine.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/Element.h"
#include "game/world/ElementContactFilter.h"
#include "game/world/ElementContactListener.h"
#include "game/world/ElementDecoration.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/LevelRecordState.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "game/world/QuadTree.h"
#include "pzui/AnimationDefs.h"
#include "pzui/AnimationPlayback.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/CheckBox.h"
#include "pzui/DebugDraw.h"
#include "pzui/GraphicRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// Every element of the level lies well inside this square: the sweeps and the decoration sharing
// look at all of it.
constexpr int32_t kWholeLevel = 1000000;

// The smallest cell-name record: its length.
constexpr std::size_t kMinCellNameBytes = 4;

struct ViewRect {
    double left;
    double top;
    double right;
    double bottom;
};

// Shared by every engine: only one updates at a time. The lists only grow, so an update allocates
// nothing once they have reached their size.
std::vector<ViewRect>& viewRects()
{
    static std::vector<ViewRect> rects;
    return rects;
}

std::vector<Element*>& updateList()
{
    static std::vector<Element*> list;
    return list;
}

// Needed when the camera count is not one: the visible elements of all views are gathered here,
// sorted and freed of duplicates before they join the update list.
std::vector<Element*>& mergeList()
{
    static std::vector<Element*> list;
    return list;
}

LayerView viewOf(const Camera& camera, int screenX, int screenY, int width, int height,
                 const LayerDrawState& drawState)
{
    LayerView view;
    view.compute(camera, 1.0, 1.0, screenX, screenY, width, height, false, drawState);
    return view;
}

// Covers the whole view size from the options, starting at the screen's origin, whatever rectangle
// the caller is drawing into.
LayerView fullView(const Camera& camera, const LayerDrawState& drawState)
{
    Options* options = Options::getInstance();
    return viewOf(camera, 0, 0, options->getViewWidth(), options->getViewHeight(), drawState);
}

// Takes a pointer to the member, so one helper serves each flag. Without a Cheats instance the
// flag counts as off.
bool developerFlag(bool Cheats::*flag)
{
    return Cheats::hasInstance() && Cheats::getInstance()->*flag;
}

} // namespace

// The world keeps plain pointers to the listener, the filter and the debug drawer, while the
// engine owns them, so they must stay alive as long as the world may call them. Gravity is zero at
// the start, and the debug drawer has no flags set until an update finds the outline flag on.
ElementEngine::ElementEngine(LevelPlay* owner)
    : m_owner(owner)
    , m_world(std::make_shared<b2World>(b2Vec2(0.0f, 0.0f)))
    , m_debugDraw(std::make_unique<PZUI::DebugDraw>())
    , m_contactListener(std::make_unique<ElementContactListener>())
    , m_contactFilter(std::make_unique<ElementContactFilter>())
{
    m_world->SetAllowSleeping(true);
    m_world->SetContactListener(m_contactListener.get());
    m_world->SetContactFilter(m_contactFilter.get());
    m_debugDraw->SetFlags(0);
    m_debugDraw->setPhysicsToWorldScale(inversePhysicsScale);
    m_world->SetDebugDraw(m_debugDraw.get());
    viewRects().clear();
}

// The order matters. The layers go first, while the world and its listener still exist, and before
// the shared sprites that their decorations point to. Each helper is then detached from the world
// before it is deleted, so the world never holds a pointer to a deleted one.
ElementEngine::~ElementEngine()
{
    removeLayers();
    m_sharedSprites.clear();
    m_world->SetContactListener(nullptr);
    m_world->SetContactFilter(nullptr);
    m_contactListener.reset();
    m_contactFilter.reset();
    m_world->SetDebugDraw(nullptr);
    m_debugDraw.reset();
}

// The answer is the state of the first check box among the direct children of the editor window.
// Without a manager, a window or a check box it is false.
bool ElementEngine::isEditorActive()
{
    if (!Manager::hasInstance())
        return false;
    const PZUI::Window* editor = Manager::getInstance()->findWindow("leveleditor");
    if (!editor)
        return false;
    for (const PZUI::Window* child : editor->getChildren()) {
        if (const auto* checkBox = dynamic_cast<const PZUI::CheckBox*>(child))
            return checkBox->isToggled();
    }
    return false;
}

// Layers are appended to those already present; nothing is cleared here.
void ElementEngine::readXML(XmlElement& element, Level& level)
{
    element.resetIteration();
    for (XmlElement child = element.nextChildElement("layer"); child.isValid();
         child = element.nextChildElement("layer")) {
        auto layer = std::make_unique<Layer>(this);
        layer->readXML(child, level);
        m_layers.push_back(std::move(layer));
    }
    element.resetIteration();
}

void ElementEngine::writeXML(XmlElement& element) const
{
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        XmlElement child("layer");
        layer->writeXML(child);
        element.addChild(child);
    }
}

// Fills layers that already exist: the record is read once for each layer in index order and holds
// no layer count of its own at this level. The table of cell names comes first, because it must be
// in the shared list before the layers are read. On failure the reading stops at once, and layers
// read up to then keep what they got.
bool ElementEngine::readBinary(BinaryReader& reader, int version, Level& level)
{
    std::vector<const ImageMapCellRef*>& cells = LevelRecordState::cells();
    cells.clear();
    const int32_t cellCount = reader.readCount(kMinCellNameBytes);
    if (reader.hasFailed()) {
        LevelRecordState::noteProblem("bad cell table count");
        return false;
    }
    for (int32_t i = 0; i < cellCount; ++i) {
        const std::string name = reader.readString();
        if (reader.hasFailed()) {
            LevelRecordState::noteProblem("cell table cut short at entry " + std::to_string(i));
            return false;
        }
        // The result of the lookup is stored whatever it is, so that a cell's index in this list
        // equals its place in the file's table.
        cells.push_back(ImageMaps::getInstance()->findCell(name));
    }
    // Matches the zero that writeBinary puts after the table. The value is dropped, but it has to
    // be read to keep the position right.
    reader.readInt();
    if (reader.hasFailed()) {
        LevelRecordState::noteProblem("the file ends after its cell table");
        return false;
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (!m_layers[i]->readBinary(reader, version, level, static_cast<int>(i)))
            return false;
    }
    cells.clear();
    return true;
}

// Works in two passes. The first collects the cell names of all decorations, each name once and in
// order of first use, so pictures a, b, a give a table of a, b. The second writes the layers, with
// the table still in the shared list. Animations and decorations without a sprite add no name.
void ElementEngine::writeBinary(BinaryWriter& writer, int version) const
{
    std::vector<std::string>& names = LevelRecordState::cellNames();
    names.clear();
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        std::vector<Element*> elements;
        layer->collectAll(elements);
        for (const Element* element : elements) {
            if (element->getElementType() != Element::kDecoration)
                continue;
            const GraphicRef image = static_cast<const ElementDecoration*>(element)->getImageRef();
            if (image.getKind() == GraphicRef::kCell && LevelRecordState::indexOfCellName(image.getCellName()) < 0)
                names.push_back(image.getCellName());
        }
    }
    writer.writeInt(static_cast<int32_t>(names.size()));
    for (const std::string& name : names)
        writer.writeString(name);
    writer.writeInt(0);
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->writeBinary(writer, version);
}

void ElementEngine::removeLayers()
{
    m_layers.clear();
}

// The engine owns the layer. The returned pointer stays valid when more layers are added, because
// the vector moves the owning pointers and not the layers.
Layer* ElementEngine::addLayer()
{
    m_layers.push_back(std::make_unique<Layer>(this));
    return m_layers.back().get();
}

void ElementEngine::finishLoading(bool editing)
{
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->finishLoading(editing);
    // Sharing is for play. In the editor each decoration keeps the sprite it has.
    if (!editing)
        shareDecorationSprites();
}

// The first decoration found for an animation hands its sprite to the map, and each later one
// deletes its own and points to that sprite. Three decorations with one animation thus end with
// one sprite, two having been deleted. Those without a sprite, with a single cell or with an
// already shared sprite are passed over.
void ElementEngine::shareDecorationSprites()
{
    std::vector<std::shared_ptr<Element>> decorations;
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->collectDecorationsIn(-kWholeLevel, -kWholeLevel, kWholeLevel, kWholeLevel, decorations);
    for (const std::shared_ptr<Element>& element : decorations) {
        if (element->getElementType() != Element::kDecoration)
            continue;
        auto& decoration = static_cast<ElementDecoration&>(*element);
        ImageMapSprite* sprite = decoration.getSprite();
        if (!sprite || !sprite->getAnimation() || decoration.isSpriteShared())
            continue;
        const std::string key = AnimationDefs::getInstance()->nameOf(sprite->getAnimation()->getDefinition());
        auto found = m_sharedSprites.find(key);
        if (found != m_sharedSprites.end()) {
            delete sprite;
            decoration.setSprite(found->second.get());
        } else {
            m_sharedSprites.emplace(key, std::unique_ptr<ImageMapSprite>(sprite));
        }
        // Set in both cases: the decoration that gave its sprite away no longer owns it either,
        // and without the flag the sprite would have two owners.
        decoration.setSpriteShared(true);
    }
}

void ElementEngine::startElements()
{
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->startElements();
}

void ElementEngine::refreshSprites()
{
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->refreshSprites();
}

void ElementEngine::setNeededSounds()
{
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->setNeededSounds();
}

// For elements that join a running level. They get their start call here, because an earlier
// startElements pass could not have reached them. A bad layer index or a null element gives false
// and changes nothing.
bool ElementEngine::addElement(const std::shared_ptr<Element>& element, int layerIndex)
{
    Layer* layer = getLayer(layerIndex);
    if (!layer || !element)
        return false;
    layer->addElement(element);
    element->onLevelStarted();
    return true;
}

int ElementEngine::findLayerOf(const Element* element) const
{
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        QuadTree* node = nullptr;
        if (m_layers[i]->findNodeOf(element, node))
            return static_cast<int>(i);
    }
    return -1;
}

void ElementEngine::collectEntities(std::vector<std::shared_ptr<ElementEntity>>& entities) const
{
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->collectEntities(entities);
}

// An index out of range is logged and gives null, so callers have to check the result.
Layer* ElementEngine::getLayer(int index) const
{
    if (index < 0 || index >= getLayerCount()) {
        KEngine::logMessage("%s", ("element world: no layer " + std::to_string(index) + " among " +
                                   std::to_string(getLayerCount()))
                                      .c_str());
        return nullptr;
    }
    return m_layers[static_cast<std::size_t>(index)].get();
}

void ElementEngine::update(const Camera* const* cameras, int count)
{
    PhysicsBridge::step(*m_world, Timer::getFrameStepF(), kVelocityIterations, kPositionIterations);
    // Contacts are dealt with after the step has returned, since Box2D locks its world during the
    // step and bodies cannot be created or destroyed then.
    m_contactListener->processContacts();

    m_sweepTimer += Timer::getFrameStep();
    if (m_sweepTimer >= kSweepPeriod) {
        // The timer restarts from zero instead of keeping the remainder, so one very long frame
        // causes one sweep and not several.
        m_sweepTimer = 0.0;
        // Has to come before the lists are filled: they hold plain pointers, and a sweep after
        // that point could leave them pointing at released elements.
        sweepRemoved();
    }

    const bool outlines = developerFlag(&Cheats::showPhysicsDebug);
    if (outlines != m_physicsOutlines) {
        m_physicsOutlines = outlines;
        m_debugDraw->SetFlags(outlines ? b2Draw::e_shapeBit : 0);
        m_world->SetDebugDraw(m_debugDraw.get());
    }

    std::vector<Element*>& list = updateList();
    list.clear();
    // These elements run wherever the cameras look, and they come first in the list, ahead of what
    // the views add.
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->collectAlwaysUpdated(list);

    std::vector<ViewRect>& rects = viewRects();
    rects.clear();
    std::vector<Element*>& merged = mergeList();
    merged.clear();
    const LayerDrawState drawState = initDrawRecord();
    for (int i = 0; i < count && cameras; ++i) {
        if (!cameras[i])
            continue;
        const LayerView view = fullView(*cameras[i], drawState);
        rects.push_back(ViewRect{view.getWorldLeft(), view.getWorldTop(), view.getWorldRight(), view.getWorldBottom()});
        // Left and top are rounded down and right and bottom up, so the whole-number rectangle
        // never cuts off part of the view: 10.4 to 20.2 becomes 10 to 21.
        const int32_t left = LevelRecordState::toRoundedInt(std::floor(view.getWorldLeft()));
        const int32_t top = LevelRecordState::toRoundedInt(std::floor(view.getWorldTop()));
        const int32_t right = LevelRecordState::toRoundedInt(std::ceil(view.getWorldRight()));
        const int32_t bottom = LevelRecordState::toRoundedInt(std::ceil(view.getWorldBottom()));
        // With a single camera the elements go straight into the update list, which saves the sort
        // and the merge. The test uses the count passed in, so null cameras are included in it.
        for (const std::unique_ptr<Layer>& layer : m_layers)
            layer->collectVisibleUpdated(left, top, right, bottom, count == 1 ? list : merged);
    }
    if (count != 1) {
        // Equal priorities are ordered by address so that an element two views share lies next to
        // its twin and is updated once.
        std::sort(merged.begin(), merged.end(), [](const Element* a, const Element* b) {
            if (a->getPriority() != b->getPriority())
                return a->getPriority() < b->getPriority();
            return std::less<const Element*>()(a, b);
        });
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        list.insert(list.end(), merged.begin(), merged.end());
    }

    for (Element* element : list) {
        // An element updated earlier in this pass may have marked this one as removed, so the flag
        // is tested right before each call.
        if (!element->isRemoved())
            element->update();
    }
    // Decorations have no update of their own, so shared sprites are advanced here, once a frame
    // however many decorations show them.
    for (auto& shared : m_sharedSprites)
        shared.second->updateAnimation();
}

// The layers fill the list with the tree nodes they touched, and processRemovals then drops those
// that have become empty.
void ElementEngine::sweepRemoved()
{
    std::vector<QuadTree*> nodes;
    for (const std::unique_ptr<Layer>& layer : m_layers)
        layer->sweepRemoved(-kWholeLevel, -kWholeLevel, kWholeLevel, kWholeLevel, nodes);
    processRemovals(nodes);
}

// Climbs from the node towards the root and drops each empty node on the way, stopping at the
// first one that still holds something. The root has no parent and therefore stays, even when
// empty. The parent is fetched before the child is dropped, as the node must not be used
// afterwards.
void ElementEngine::pruneTreeUpward(QuadTree* node)
{
    while (node && node->isEmpty() && node->getParent()) {
        QuadTree* parent = node->getParent();
        parent->removeChild(node);
        node = parent;
    }
}

// Takes out a single entity at once, without waiting for the next sweep. It gives false when the
// entity is not marked as removed, has no tree node, or is not found in that node.
bool ElementEngine::releaseRemoved(ElementEntity& entity)
{
    QuadTree* node = entity.getQuadTreeNode();
    if (!entity.isRemoved() || !node)
        return false;
    // Held until the node is pruned and the entity told, in case the tree held it last.
    const std::shared_ptr<Element> held = node->remove(&entity);
    if (!held)
        return false;
    held->onRemoved();
    pruneTreeUpward(node);
    return true;
}

// Handles the list from its end. A node that is dropped is first erased from the list, including
// repeated entries, so no later pass meets a pointer to it. If B is an empty child of A, and A
// holds nothing else and is not the root, one pass drops both.
void ElementEngine::processRemovals(std::vector<QuadTree*>& nodes)
{
    while (!nodes.empty()) {
        QuadTree* last = nodes.back();
        QuadTree* node = last;
        while (node->isEmpty() && node->getParent()) {
            QuadTree* parent = node->getParent();
            nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
            parent->removeChild(node);
            node = parent;
        }
        // The last node is still there if it was not empty or was the root. Taking it off makes
        // the list shorter on each pass, so the loop ends.
        if (!nodes.empty() && nodes.back() == last)
            nodes.pop_back();
    }
}

// Group 0 is for layers drawn above everything else and for bad indexes; drawLayers leaves it out.
// The others follow the water layers: with the fallback values 3, 4 and 7, layers 0 to 3 are group
// 1, layer 4 is group 2, layers 5 to 7 are group 3 and the rest are group 4.
int ElementEngine::drawGroupOf(int layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= getLayerCount() || m_layers[static_cast<std::size_t>(layerIndex)]->getDrawAbove())
        return 0;
    const int farBack = m_level ? m_level->getFarBackWaterLayer() : 3;
    const int back = m_level ? m_level->getBackWaterLayer() : 4;
    const int front = m_level ? m_level->getFrontWaterLayer() : 7;
    if (layerIndex <= farBack)
        return 1;
    if (layerIndex <= back)
        return 2;
    if (layerIndex <= front)
        return 3;
    return 4;
}

// The calls run from back to front, so their order decides what covers what: backdrop, group 1,
// water body, group 2, back of the surface, group 3, arrows, particles, front of the surface,
// group 4. The water calls are left out for a level without water areas, while the layers are
// drawn all the same.
void ElementEngine::drawLayers(const Camera& camera, int screenX, int screenY, int width, int height,
                               const LayerDrawState& drawState)
{
    std::vector<int> groups[5];
    for (int i = 0; i < getLayerCount(); ++i)
        groups[drawGroupOf(i)].push_back(i);

    WaterAreas* water = m_level ? m_level->getWaterAreas() : nullptr;
    const bool hasWater = water && water->getAreaCount() > 0;
    LayerView waterView = fullView(camera, drawState);
    waterView.setDrawFlag(false);
    const double layerScale = waterView.getLayerScale();

    if (hasWater)
        water->drawBackdrop(waterView, layerScale, drawState);
    drawLayerSet(camera, screenX, screenY, width, height, drawState, groups[1]);
    if (hasWater)
        water->drawWaterBody(waterView, layerScale, drawState);
    drawLayerSet(camera, screenX, screenY, width, height, drawState, groups[2]);
    if (hasWater) {
        // The rectangles must be handed over before the back of the surface is drawn, and so
        // before the layers they come from.
        collectUprights(camera, screenX, screenY, width, height, drawState, groups[3]);
        water->setUprights(m_uprights);
        water->drawSurfaceBack(waterView, layerScale, drawState);
    }
    drawLayerSet(camera, screenX, screenY, width, height, drawState, groups[3]);
    LevelPlay* gameWindow = LevelPlay::getRunning();
    if (gameWindow)
        gameWindow->drawTutArrows(waterView);
    if (hasWater)
        water->drawParticles(waterView, layerScale);
    // Particles are left out just for a sub-level that is not the current one during a transition.
    // In all other cases they are drawn.
    if (gameWindow && !(drawState.inTransition && !drawState.isCurrentSubLevel)) {
        if (ParticleEngine* engine = gameWindow->getParticleEngine())
            engine->draw(&waterView);
        if (ParticleEngine* engine = gameWindow->getAdditiveParticleEngine())
            engine->draw(&waterView);
    }
    if (hasWater)
        water->drawSurfaceFront(waterView, layerScale, drawState);
    drawLayerSet(camera, screenX, screenY, width, height, drawState, groups[4]);
}

// Collects the screen rectangles of the decorations in the given layers that are in view,
// replacing those of the last call.
void ElementEngine::collectUprights(const Camera& camera, int screenX, int screenY, int width, int height,
                                    const LayerDrawState& drawState, const std::vector<int>& layerIndexes)
{
    m_uprights.clear();
    const int front = m_level ? m_level->getFrontWaterLayer() : 7;
    // Rounds to the nearest whole number, with halves going up: 2.5 gives 3 and -2.5 gives -2.
    auto rounded = [](double edge) { return static_cast<int32_t>(std::floor(edge + 0.5)); };
    for (int index : layerIndexes) {
        Layer* layer = getLayer(index);
        // The front water layer itself is left out, although it belongs to group 3. With the
        // fallback value 7, layers 5 and 6 count.
        if (!layer || index >= front)
            continue;
        LayerView view;
        view.computeForLayer(camera, *layer, screenX, screenY, width, height, drawState);
        m_gathered.clear();
        layer->collectDecorationsIn(rounded(view.getWorldLeft()), rounded(view.getWorldTop()),
                                    rounded(view.getWorldRight()), rounded(view.getWorldBottom()), m_gathered);
        const Matrix2x3& transform = view.getTransform();
        for (const std::shared_ptr<Element>& element : m_gathered) {
            if (element->isRemoved())
                continue;
            // The picture's own rectangle, turned: a decoration's bounds are the circle round it.
            const double radians = element->getAngle() * degreesToRadians;
            const double c = std::fabs(std::cos(radians));
            const double sn = std::fabs(std::sin(radians));
            // The absolute values keep both extents positive at any angle. A picture of 100 by 20
            // turned by 90 degrees gets a half width of 10 and a half height of 50.
            const double halfWidth = 0.5 * (c * element->getWidth() + sn * element->getHeight());
            const double halfHeight = 0.5 * (sn * element->getWidth() + c * element->getHeight());
            const Vector2 middle(element->getX(), element->getY());
            const Vector2 a = transform.transform(middle - Vector2(halfWidth, halfHeight));
            const Vector2 b = transform.transform(middle + Vector2(halfWidth, halfHeight));
            // The minimum and maximum put the edges in order, even if the transform swaps the two
            // corners.
            m_uprights.push_back({static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, b.y)),
                                  static_cast<float>(std::max(a.x, b.x)), static_cast<float>(std::max(a.y, b.y))});
        }
        // The elements stay the layer's alone.
        m_gathered.clear();
    }
}

// Draws the layers that drawLayers leaves out, so it has to be called after it for them to end up
// on top.
void ElementEngine::drawAboveLayers(const Camera& camera, int screenX, int screenY, int width, int height,
                                    const LayerDrawState& drawState)
{
    std::vector<int> above;
    for (int i = 0; i < getLayerCount(); ++i) {
        if (m_layers[static_cast<std::size_t>(i)]->getDrawAbove())
            above.push_back(i);
    }
    drawLayerSet(camera, screenX, screenY, width, height, drawState, above);
}

// Draws the layers in the order of the given indexes, then the cell outlines if that flag is on,
// and the physics outlines last so that they lie over the pictures.
void ElementEngine::drawLayerSet(const Camera& camera, int screenX, int screenY, int width, int height,
                                 const LayerDrawState& drawState, const std::vector<int>& layerIndexes)
{
    for (int index : layerIndexes) {
        Layer* layer = getLayer(index);
        if (!layer)
            continue;
        layer->draw(camera, screenX, screenY, width, height, drawState);
    }
    if (developerFlag(&Cheats::showLayerCells)) {
        for (int index : layerIndexes) {
            if (Layer* layer = getLayer(index))
                layer->drawDebug(camera, screenX, screenY, width, height);
        }
    }
    LayerView view = viewOf(camera, screenX, screenY, width, height, drawState);
    // The view is a local variable, so the drawer gets its address just for this call and is set
    // back to null before the view goes out of scope. With no flags set, the world's debug drawing
    // shows nothing.
    m_debugDraw->setView(&view);
    m_world->DebugDraw();
    m_debugDraw->setView(nullptr);
}

// Tests against the views of the last update, without the rounding used for gathering. The
// comparisons are strict, so a box that starts at 100 does not overlap a view that ends at 100.
// With no stored views the answer is false.
bool ElementEngine::overlapsLastViews(double left, double top, double right, double bottom)
{
    for (const ViewRect& rect : viewRects()) {
        if (bottom > rect.top && top < rect.bottom && right > rect.left && left < rect.right)
            return true;
    }
    return false;
}

int ElementEngine::getViewCount()
{
    return static_cast<int>(viewRects().size());
}

// After this, overlapsLastViews gives false until an update with a camera stores new views.
void ElementEngine::clearViews()
{
    viewRects().clear();
}

// The reference is to the shared list itself, which the next update of any engine clears and
// refills. The pointers in it do not keep their elements alive, so they should not be stored.
const std::vector<Element*>& ElementEngine::getUpdateList()
{
    return updateList();
}
