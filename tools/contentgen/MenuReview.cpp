// Usage: menureview OUTPUT_FOLDER [LEVEL,LEVEL,...] — starts the whole game on the generated
// content beside the program, with a player of its own in OUTPUT_FOLDER/user, and saves what a
// player sees: the main menu, the level select with some levels won, the play dialog (of the first
// level, and of each level named, as "playdialog-LEVEL"), the options menu, the creature
// gallery, the water of every climate in the "waterclimates" level and its score screen (the
// gallery and the score screen also halfway through their fade-out). Run it
// under a real X display (xvfb-run -a -s "-screen 0 1366x768x24") and look at the pictures as a
// player would. The clock moves one fixed step per update, so the pictures do not depend on the
// machine's speed.

#include "tools/contentgen/ScreenGrab.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/EatenTable.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/play/GameWindow.h"
#include "game/screens/EntityGallery.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/VictoryWindow.h"
#include "game/startup/GameStartup.h"
#include "pzui/GraphicButton.h"
#include "pzui/Manager.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"

#include "KInput.h"
#include "KWindow.h"

#include <SDL.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using contentgen::ScreenPicture;
using contentgen::grabScreen;
using contentgen::writePng;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr uint32_t kStepMs = 16;

uint32_t g_now = 0;
uint32_t fakeTicks() { return g_now; }

std::string g_out;

void runUpdates(int count)
{
    Manager* manager = Manager::getInstance();
    for (int i = 0; i < count; ++i) {
        g_now += kStepMs;
        manager->update();
    }
}

bool runUntil(const std::function<bool()>& condition, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        runUpdates(1);
    }
    return condition();
}

bool settled(const PZUI::Window* window) { return window && window->isVisible() && !window->getTransition(); }

// Draws one frame as the main loop does and writes what the renderer holds.
bool save(const std::string& name)
{
    ScreenPicture screen;
    const std::string path = g_out + name + ".png";
    if (!grabScreen(screen) || !writePng(screen, path))
        return false;
    std::printf("%s\n", path.c_str());
    return true;
}

void click(const PZUI::Window& target)
{
    const int x = target.getScreenLeft() + target.getWidth() / 2;
    const int y = target.getScreenTop() + target.getHeight() / 2;
    PZUI::Window* root = Manager::getInstance()->getRoot();
    root->mouseDown(x, y, 1);
    root->mouseUp(x, y, 1);
}

// The first levels won with a gold, a silver and a bronze medal in turn; the next one is open.
void winFirstLevels(int count)
{
    const int difficulty = Options::getInstance()->getDifficulty();
    const LevelDefinitionList& levels = LevelDefinitions::getInstance()->getList(LevelDefinitions::kOnePlayer);
    for (int i = 0; i < count && i < static_cast<int>(levels.size()); ++i) {
        const LevelDefinition& level = *levels[static_cast<size_t>(i)];
        const int seconds[] = {level.getGoldTime(difficulty), level.getSilverTime(difficulty),
                               level.getBronzeTime(difficulty)};
        LevelProgress::getInstance()->recordResult(difficulty, level.name, 1, false, true,
                                                   (seconds[i % 3] - 1) * 1000);
    }
}

// Every third kind eaten a few times, so the gallery shows both known and unknown kinds.
void eatSomeKinds()
{
    int index = 0;
    for (const auto& entry : TotalEntitiesEaten::getInstance()->getTotals()->getEntries()) {
        if (index % 3 == 0)
            entry.second->count = 1 + index * 7;
        ++index;
    }
}

bool tourMenus(const std::vector<std::string>& dialogLevels)
{
    Manager* manager = Manager::getInstance();
    auto* menu = dynamic_cast<MainMenu*>(findScreen("mainmenu"));
    auto* levelSelect = dynamic_cast<LevelSelect*>(findScreen("levelselect"));
    auto* options = dynamic_cast<OptionsWindow*>(findScreen("optionswindow"));
    if (!menu || !levelSelect || !options) {
        std::fprintf(stderr, "menureview: a screen is missing\n");
        return false;
    }
    // The logo slides hand over to the main menu.
    if (!runUntil([&] { return settled(menu); }, 3000))
        return false;
    runUpdates(60);
    bool ok = save("mainmenu");

    click(*menu->getOptionsButton());
    ok = runUntil([&] { return settled(options); }, 400) && ok;
    runUpdates(30);
    ok = save("options") && ok;
    click(*options->getGalleryButton());
    PZUI::Window* gallery = findScreen("entitygallery");
    ok = runUntil([&] { return settled(gallery); }, 400) && ok;
    runUpdates(30);
    // The pointer rests on the first cell of the page, which grows and shows its name.
    PZUI::Window* hovered = nullptr;
    for (PZUI::Window* page : gallery ? gallery->getChildren() : std::vector<PZUI::Window*>()) {
        if (!hovered && page->isVisible() && page->getChildren().size() == 18)
            hovered = page->getChildren().front();
    }
    if (hovered) {
        hovered->mouseEnter(0, 0, false);
        runUpdates(40);
    }
    ok = save("gallery") && ok;
    // Halfway out, the creatures fade with the window.
    if (auto* shown = dynamic_cast<EntityGallery*>(gallery)) {
        click(*shown->getOkButton());
        runUpdates(8);
        ok = save("gallery_leaving") && ok;
    }
    if (gallery) {
        if (hovered)
            hovered->mouseLeave(0, 0, false);
        options->setVisible(false);
        gallery->setVisible(false);
        gallery->setFocusLock(false);
        options->setFocusLock(false);
    }

    menu->setVisible(false);
    menu->setFocusLock(false);
    levelSelect->setPlayers(1);
    levelSelect->setPage(LevelSelect::kRegularPage);
    levelSelect->refresh();
    levelSelect->updateHighlight();
    levelSelect->setVisible(true);
    levelSelect->setFocusLock(true);
    manager->bringWindowToFront("levelselect");
    runUpdates(45);
    ok = save("levelselect") && ok;

    const auto& records = levelSelect->getRecords();
    if (!records.empty()) {
        click(*records[0]->button);
        PlayLevelWindow* dialog = levelSelect->getPlayDialog();
        ok = runUntil([&] { return settled(dialog); }, 400) && ok;
        runUpdates(20);
        ok = save("playdialog") && ok;
        for (const std::string& level : dialogLevels) {
            dialog->setLevel(level, 1, false);
            runUpdates(2);
            ok = save("playdialog-" + level) && ok;
        }
    }
    return ok;
}

// Each climate's sub-level played for a while with the player swimming up to the surface and
// along it, so that the surface, the foam and the bubbles show, then down into the deep.
bool tourWater()
{
    Manager* manager = Manager::getInstance();
    auto* game = dynamic_cast<GameWindow*>(findScreen("gamewindow"));
    if (!game)
        return false;
    for (PZUI::Window* child : manager->getRoot()->getChildren()) {
        child->setVisible(false);
        child->setFocusLock(false);
    }
    if (!game->startLevel("waterclimates", 1, false))
        return false;
    game->setVisible(true);
    game->setFocusLock(true);
    manager->bringWindowToFront("gamewindow");
    bool ok = true;
    const char* const subLevels[] = {"climatetropa", "climatetempa", "climatearcta"};
    const char* const names[] = {"water_tropical", "water_temperate", "water_arctic"};
    for (int climate = 0; climate < 3; ++climate) {
        if (climate > 0)
            game->startSubLevel(subLevels[climate]);
        KInput::setKeyDown(kKeyUp, true);
        runUpdates(120);
        KInput::setKeyDown(kKeyUp, false);
        KInput::setKeyDown(kKeyRight, true);
        runUpdates(90);
        KInput::setKeyDown(kKeyRight, false);
        ok = save(names[climate]) && ok;
        // Deep down the surface is seen from below, with the motes and the light rays around.
        KInput::setKeyDown(kKeyDown, true);
        runUpdates(150);
        KInput::setKeyDown(kKeyDown, false);
        ok = save(std::string(names[climate]) + "_below") && ok;
    }
    // The score screen of the run, once its count of what was eaten has finished.
    game->openVictoryWindow();
    PZUI::Window* victory = findScreen("victorywindow");
    ok = runUntil([&] { return settled(victory); }, 600) && ok;
    runUpdates(300);
    ok = save("victory") && ok;
    // Halfway to the level select, the icons fade with the window.
    if (auto* shown = dynamic_cast<VictoryWindow*>(victory)) {
        click(*shown->getContinueButton());
        runUpdates(8);
        ok = save("victory_leaving") && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [LEVEL,LEVEL,...]\n", argc > 0 ? argv[0] : "menureview");
        return 2;
    }
    std::vector<std::string> dialogLevels;
    if (argc == 3) {
        std::stringstream names(argv[2]);
        for (std::string name; std::getline(names, name, ',');) {
            if (!name.empty())
                dialogLevels.push_back(name);
        }
    }
    g_out = std::string(argv[1]) + "/";
    const std::string user = g_out + "user";
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    setenv("XDG_DATA_HOME", std::filesystem::absolute(user).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Timer::setTickSource(fakeTicks);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0)
        return 1;
    TiXmlBase::SetCondenseWhiteSpace(false);
    const char* prefPath = SDL_GetPrefPath("brivogames", "zolvane");
    if (prefPath) {
        std::ofstream(std::string(prefPath) + "options.xml")
            << "<options><display width=\"" << kScreenWidth << "\" height=\"" << kScreenHeight
            << "\" depth=\"32\" windowed=\"true\" numruns=\"3\"/></options>";
    }
    if (!initGame()) {
        std::fprintf(stderr, "menureview: the game did not start\n");
        return 1;
    }
    winFirstLevels(5);
    eatSomeKinds();
    bool ok = tourMenus(dialogLevels);
    ok = tourWater() && ok;
    shutdownGame();
    return ok ? 0 : 1;
}
