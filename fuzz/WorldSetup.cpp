/*
 * Builds the surroundings in which one input's level is read and takes them down again. The
 * constructor prepares files once per process, then resets the shared state for each object and
 * registers the fish definition; newLevel makes levels to load into, and the destructor deletes
 * the singletons. A WorldSetup therefore has to outlive the work done on its levels.
 */
#include "fuzz/WorldSetup.h"

#include "fuzz/FuzzEnvironment.h"

#include "game/app/input/Cheats.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/play/ScriptableEntities.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

WorldSetup::WorldSetup()
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    // The static makes the lambda run for the first WorldSetup of the process alone; later ones
    // find the settings and the image map file already written.
    static const bool ready = [&environment] {
        environment.makeSettings();
        const std::string graphics = environment.makeFolder("world-graphics");
        environment.writeFile("world-graphics/imagemaps.xml",
                              "<imagemaps><imagemap name=\"reef\" width=\"64\" height=\"64\">"
                              "<cell name=\"rock\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"32\"/>"
                              "<cell name=\"weed\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>"
                              "</imagemap></imagemaps>");
        return true;
    }();
    (void)ready;
    // From here on the steps run for each object, so that no input inherits the folder, the frame
    // step or the random sequence as an earlier one left them.
    ImageMaps::setFolder(environment.folder() + "world-graphics/");
    Timer::setFrameStep(0.016);
    seedRandomDraw(12345);

    // Natural size 100 x 100, one circle across the whole body, 50 wide.
    m_fish = std::make_shared<ElementEntity>();
    m_fish->setName("fish", true);
    m_fish->setNaturalWidth(100);
    m_fish->setNaturalHeight(100);
    m_fish->computeBounds();
    auto shapes = std::make_shared<ShapeDefs>();
    shapes->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
    m_fish->setCollisionShapes(shapes);
    const double area = m_fish->areaFromWidth(50.0);
    m_fish->setArea(area);
    // Real and displayed area get the same value, so the fish starts with no size difference to
    // grow through.
    m_fish->setDisplayedArea(area);
    m_fish->onSizeChanged();
    m_fish->resetGrowth();
    ElementEntityDefs::getInstance()->registerDefinition(m_fish);
}

WorldSetup::~WorldSetup()
{
    // m_fish is a member, so this object's own hold on the definition ends after this body, when
    // the registry is already deleted.
    ScriptableEntities::deleteInstance();
    ElementEntityDefs::deleteInstance();
    EatenEntityDefs::deleteInstance();
    EntityAICategories::deleteInstance();
    CombineEffects::deleteInstance();
    Cheats::deleteInstance();
    ImageMaps::deleteInstance();
    InteractionRule::setPlayerTypeId(-1);
    ElementEngine::clearViews();
}

std::unique_ptr<Level> WorldSetup::newLevel()
{
    auto level = std::make_unique<Level>();
    auto* engine = new ElementEngine(nullptr);
    // The engine gets the level's raw address, which stays right when the unique_ptr moves to the
    // caller.
    engine->setLevel(level.get());
    level->setElementEngine(engine);
    return level;
}

void WorldSetup::forgetEntities()
{
    ScriptableEntities::deleteInstance();
}
