/*
 * Fills the game's process-wide singletons from the asset folder before a test body runs and
 * deletes them after it, so what one test loads does not carry over into the next. In between, a
 * test calls loadSubLevel with a bare sub-level name and gets back a Level that it owns, already
 * joined to its own ElementEngine.
 */
#pragma once

#include "game/app/levels/LevelDefinitions.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMaps.h"
#include "pzui/Paths.h"
#include "tests/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace contenttest {

// The committed content read through the game's own readers: its pictures, flip-books, skeletons
// and catalogue as the game loads them, and a sub-level's files as the level reader reads them.
class SubLevelFilesTest : public ::testing::Test {
protected:
    // Folder names are appended with no separator, so ZOLVANE_ASSETS_DIR has to end in a slash.
    static inline const std::string kAssets = ZOLVANE_ASSETS_DIR;
    // Built from kAssets, so it must stay declared after it: these statics are initialised in
    // order of declaration.
    static inline const std::string kLevels = kAssets + "editabledirect/levels/";

    SubLevelFilesTest()
    {
        ImageMaps::setFolder(kAssets + "built/graphics/");
        AnimationDefs::getInstance()->readXML(kAssets + "editabledirect/animationdefs.xml");
        SkeletonManager::getInstance()->load(kAssets + "editabledirect/skeletons.bin");
        ElementEntityDefs::getInstance()->loadEntityIntersectionsFrom(kAssets +
                                                                      "editabledirect/entityintersections.xml");
    }

    ~SubLevelFilesTest() override
    {
        // Takes down more than the constructor loads, since a test or a level load may have
        // brought up the others.
        ScriptableEntities::deleteInstance();
        LevelDefinitions::deleteInstance();
        ElementEntityDefs::deleteInstance();
        EatenEntityDefs::deleteInstance();
        EntityAICategories::deleteInstance();
        SkeletonManager::deleteInstance();
        AnimationDefs::deleteInstance();
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
        Paths::deleteInstance();
    }

    // Null where the sub-level's files do not load.
    static std::unique_ptr<Level> loadSubLevel(const std::string& name)
    {
        auto level = std::make_unique<Level>();
        auto* engine = new ElementEngine(nullptr);
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        // The level and engine already point at each other here. For the name "reef" this reads
        // reef.xml and reef.bin under kLevels; on failure the unique_ptr destroys the level on
        // return.
        if (!level->loadFiles(kLevels + name + ".xml", kLevels + name + ".bin", name, false))
            return nullptr;
        return level;
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so it stands while the singletons are loaded and deleted.
    testsupport::HeadlessWindow m_window;
};

} // namespace contenttest
