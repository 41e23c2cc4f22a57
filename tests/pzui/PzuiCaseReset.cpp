// Linked into every test program of the GUI library and of the game: between cases, the library's
// singletons are deleted and its settings put back as a new process has them.
#include "pzui/AnimationDefs.h"
#include "pzui/DebugLog.h"
#include "pzui/EggTimers.h"
#include "pzui/Fonts.h"
#include "pzui/GuiSettings.h"
#include "pzui/HttpRequest.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Languages.h"
#include "pzui/Manager.h"
#include "pzui/MultiTouchTracker.h"
#include "pzui/Path.h"
#include "pzui/Paths.h"
#include "pzui/Random.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/support/CaseReset.h"

#include <tinyxml.h>

namespace {

void resetGuiLibrary()
{
    // The manager goes first: it deletes its windows and most of the singletons below, in its own
    // order, through the services the game handed it.
    Manager::deleteInstance();
    deleteEngineWindow();
    Manager::setServices(Manager::Services());
    Manager::setMoreGamesAddress("");
    setSafeAreaInsets(0, 0, 0, 0);

    Fonts::deleteInstance();
    Languages::deleteInstance();
    MultiTouchTracker::deleteInstance();
    ImageMaps::deleteInstance();
    AnimationDefs::deleteInstance();
    EggTimers::deleteInstance();
    StringTable::deleteInstance();
    Shapes::deleteInstance();
    PZUI::Input::deleteInstance();
    Timer::deleteInstance();
    Random::deleteInstance();
    WinHttpHelperManager::deleteInstance();
    DebugLog::deleteInstance();
    Paths::deleteInstance();

    PZUI::GuiSettings::set(PZUI::GuiSettings());
    Timer::setTickSource(nullptr);
    Timer::setFrameStep(0.01);
    ImageMaps::setFolder("");
    Fonts::setFontsFolder("");
    PZUI::Path::setDebugMarkQuery(nullptr);
    mipmapPictures = true;
    HttpRequest::setWaitLimitSeconds(HttpRequest::kWaitLimitSeconds);
    seedRandomDraw(1);
    TiXmlBase::SetCondenseWhiteSpace(true);
}

const bool registered = testsupport::addCaseReset(testsupport::ResetFloor::kGui, resetGuiLibrary);

} // namespace
