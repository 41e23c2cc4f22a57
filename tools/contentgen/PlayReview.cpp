#include "tools/contentgen/Autopilot.h"
#include "tools/contentgen/LiveGame.h"
#include "tools/contentgen/ScreenGrab.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/catalogue/CatalogueNotation.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/InjuryFlash.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/screens/TipWindow.h"
#include "game/startup/GameStartup.h"
#include "game/world/Camera.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"

#include "KInput.h"
#include "KWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Usage: playreview OUTPUT_FOLDER LEVEL[,LEVEL...] [tip,][SECONDS[h][,SECONDS[h]...]]
//        [1|still|floor|flooroutlines|2|split|stacked][:KEYS[/KEYS]]
// Starts each named level in the whole game as a player gets it (its own window, the game window
// with the HUD, water and creatures), lets the autopilot play it, and saves the screen as
// OUTPUT_FOLDER/LEVEL-SECONDS.png at each moment of game time (by default at the start and after
// 60 s), with the moments side by side at half size in OUTPUT_FOLDER/LEVEL-sheet.png. A level
// won or lost before a moment is shown as it ended. A first moment "tip" saves OUTPUT_FOLDER/LEVEL-tip.png
// with the level's tip open, as a player first reads it. Run it under a real X display, for example
//   xvfb-run -a -s "-screen 0 1366x768x24" playreview build/shots coral1,reef1 0,60
// with SDL_AUDIODRIVER=dummy. The game's files go to a temporary user folder of their own.
// With still, one player holds still instead of the autopilot: what a player sees who waits at the start.
// With floor, one player swims down to the seabed and along it to the right, as a player looks at the
// floor (the down key for a second, then down and right); with flooroutlines the same with the physics
// outlines drawn that Tab+2 shows in developer mode.
// With PLAYERS 2 the level starts for two players sharing the screen, and instead of the autopilot
// they test the shared view: for the first 15 s the first player swims left (arrow keys) and the
// second right (letter keys), then both swim right to the level's edge. With split the same two
// players swim the same course on a split screen, each view following its own player, both also
// swimming up so that they keep to the surface, the views side by side; with stacked one above the
// other. A moment written with an "h" (for example 45h)
// shows every view hurt: each view's injury flash starts a few updates before it and is at its
// brightest when the screen is saved. KEYS after a colon (letters of u, d, l and r) has the player hold
// those directions all the while instead of its course, to press it into a wall or a corner; with
// two players a second KEYS after a slash is the second player's (split:ur/ul presses the two
// toward the middle of the top of a split screen side by side, where the heads-up panels sit).
namespace {

constexpr double kApartSeconds = 15.0;
// The moment of the open tip, and the most updates it is given to come in and lay itself out.
constexpr double kTipMoment = -1.0;
constexpr int kTipUpdates = 2000;
// How long before a hurt moment the views' flashes start: past their rise, within their hold.
constexpr double kFlashLead = 0.08;
// How long a player looking at the floor swims down before it turns along it.
constexpr double kDownToTheFloorSeconds = 1.0;

using contentgen::ScreenPicture;
using contentgen::grabScreen;
using contentgen::writePng;

// One screen at half size, for the sheet that puts the moments of a level side by side.
ScreenPicture halve(const ScreenPicture& screen)
{
    const std::vector<unsigned char>& rgb = screen.rgb;
    const int width = screen.width;
    ScreenPicture small;
    small.width = width / 2;
    small.height = screen.height / 2;
    small.rgb.resize(static_cast<size_t>(small.width) * static_cast<size_t>(small.height) * 3);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dx, int dy) {
                    return static_cast<int>(rgb[(static_cast<size_t>(2 * y + dy) * width + 2 * x + dx) * 3 + c]);
                };
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
        }
    }
    return small;
}

bool writeSheet(const std::vector<ScreenPicture>& thumbnails, const std::string& path)
{
    if (thumbnails.empty())
        return false;
    const int height = thumbnails.front().height;
    int width = 0;
    for (const ScreenPicture& thumbnail : thumbnails) {
        if (thumbnail.height != height)
            return false;
        width += thumbnail.width;
    }
    ScreenPicture sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    int left = 0;
    for (const ScreenPicture& thumbnail : thumbnails) {
        for (int y = 0; y < height; ++y)
            std::copy_n(&thumbnail.rgb[static_cast<size_t>(y) * thumbnail.width * 3], thumbnail.width * 3,
                        &sheet.rgb[(static_cast<size_t>(y) * width + left) * 3]);
        left += thumbnail.width;
    }
    return writePng(sheet, path);
}

// Draws the whole screen once and writes it; false when it cannot be read or written.
bool saveScreen(const std::string& path, std::vector<ScreenPicture>& thumbnails)
{
    ScreenPicture screen;
    if (!grabScreen(screen))
        return false;
    thumbnails.push_back(halve(screen));
    return writePng(screen, path);
}

TipWindow* findTip(GameWindow& game)
{
    for (PZUI::Window* child : game.getChildren()) {
        if (auto* tip = dynamic_cast<TipWindow*>(child))
            return tip;
    }
    return nullptr;
}

ControllerGreyGoo* steeringOf(GameWindow& game, int player)
{
    if (player >= game.getNumPlayerEntities())
        return nullptr;
    const std::shared_ptr<ElementEntity> creature = game.getPlayer(player);
    if (!creature || creature->getControllerCount() == 0)
        return nullptr;
    return dynamic_cast<ControllerGreyGoo*>(creature->getController(0).get());
}

// The two players' course at a moment of game time: apart first, then both to the right; with
// toSurface both also swim up all the while, so that each keeps to the surface. Each player has
// one half of the keyboard, whatever the options say.
void steerApart(GameWindow& game, double seconds, bool toSurface)
{
    ControllerGreyGoo* first = steeringOf(game, 0);
    ControllerGreyGoo* second = steeringOf(game, 1);
    if (!first || !second)
        return;
    first->setInputMode(ControllerGreyGoo::kArrowsMode);
    second->setInputMode(ControllerGreyGoo::kLettersMode);
    const bool apart = seconds < kApartSeconds;
    KInput::setKeyDown(kKeyLeft, apart);
    KInput::setKeyDown(kKeyRight, !apart);
    KInput::setKeyDown(second->getKeyRight(), true);
    KInput::setKeyDown(kKeyUp, toSurface);
    KInput::setKeyDown(second->getKeyUp(), toSurface);
}

// The directions a player holds instead of its course: any of u, d, l and r.
struct Press {
    bool given = false;
    std::string keys[2];
};

bool readPress(const std::string& text, Press& press)
{
    press.given = true;
    const std::vector<std::string> parts = CatalogueNotation::splitTopLevel(text, "/");
    if (parts.empty() || parts.size() > 2)
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].find_first_not_of("udlr") != std::string::npos)
            return false;
        press.keys[i] = parts[i];
    }
    return true;
}

// Each player holds its directions on its own half of the keyboard.
void holdPress(GameWindow& game, const Press& press)
{
    for (int player = 0; player < 2; ++player) {
        ControllerGreyGoo* steering = steeringOf(game, player);
        if (!steering)
            continue;
        steering->setInputMode(player == 0 ? ControllerGreyGoo::kArrowsMode : ControllerGreyGoo::kLettersMode);
        const std::string& keys = press.keys[player];
        const bool arrows = player == 0;
        KInput::setKeyDown(arrows ? kKeyUp : steering->getKeyUp(), keys.find('u') != std::string::npos);
        KInput::setKeyDown(arrows ? kKeyDown : steering->getKeyDown(), keys.find('d') != std::string::npos);
        KInput::setKeyDown(arrows ? kKeyLeft : steering->getKeyLeft(), keys.find('l') != std::string::npos);
        KInput::setKeyDown(arrows ? kKeyRight : steering->getKeyRight(), keys.find('r') != std::string::npos);
    }
}

// One moment of game time at which the screen is saved; hurt shows every view's injury flash.
struct Moment {
    double seconds = 0.0;
    bool hurt = false;
};

void flashEveryView(GameWindow& game)
{
    for (int view = 0; view < game.getNumViews(); ++view) {
        if (Camera* camera = game.getCamera(view))
            camera->getInjuryFlash()->trigger(0.1);
    }
}

// Plays one level and saves the moments; false when the level does not start or a picture fails.
bool review(KWindow& window, const std::string& out, const std::string& name, const std::vector<Moment>& moments,
            int players, bool toSurface, bool holdStill, bool alongTheFloor, const Press& press)
{
    GameWindow* game = contentgen::showGameWindow();
    if (!game)
        return false;
    contentgen::Autopilot autopilot(*game);
    const bool started = players == 2 ? game->startLevel(name, 2, false) : autopilot.start(name);
    if (!started) {
        std::fprintf(stderr, "playreview: '%s' does not start\n", name.c_str());
        return false;
    }
    // Game time, step by step: the step before the first update is not the step of play.
    double played = 0.0;
    bool ok = true;
    bool playing = true;
    std::vector<ScreenPicture> thumbnails;
    for (const Moment& at : moments) {
        const double moment = at.seconds;
        bool flashed = !at.hurt;
        // The level waits behind its tip while it slides in.
        const TipWindow* tip = findTip(*game);
        for (int update = 0; moment == kTipMoment && tip && update < kTipUpdates && game->isTipActive(); ++update) {
            window.processEvents();
            Manager::getInstance()->update();
            if (update > 2 && !tip->getTransition())
                break;
        }
        while (playing && played + 0.5 * Timer::getFrameStep() < moment) {
            if (!flashed && played + 0.5 * Timer::getFrameStep() >= moment - kFlashLead) {
                flashEveryView(*game);
                flashed = true;
            }
            window.processEvents();
            contentgen::closeTip(*game);
            if (press.given) {
                holdPress(*game, press);
            } else if (players == 2) {
                steerApart(*game, played, toSurface);
            } else if (alongTheFloor) {
                KInput::setKeyDown(kKeyDown, true);
                KInput::setKeyDown(kKeyRight, played >= kDownToTheFloorSeconds);
            } else if (!holdStill) {
                autopilot.steer();
            }
            Manager::getInstance()->update();
            playing = players == 2 ? !game->isVictoryReached() && !game->isFailureReached() : autopilot.afterUpdate();
            played += Timer::getFrameStep();
        }
        if (!flashed)
            flashEveryView(*game);
        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), at.hurt ? "%.0fh" : "%.0f", moment);
        const std::string path = out + name + "-" + (moment == kTipMoment ? "tip" : seconds) + ".png";
        if (saveScreen(path, thumbnails)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "playreview: '%s' could not be written\n", path.c_str());
            ok = false;
        }
    }
    if (thumbnails.size() > 1 && !writeSheet(thumbnails, out + name + "-sheet.png"))
        ok = false;
    KInput::setKeyDown(kKeyDown, false);
    KInput::setKeyDown(kKeyRight, false);
    // A tip left open would stand in front of the next level's.
    contentgen::closeTip(*game);
    autopilot.finish();
    if (players != 2)
        std::printf("%s\n", autopilot.report().c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_FOLDER LEVEL[,LEVEL...] [tip,][SECONDS[h][,SECONDS[h]...]] "
                     "[1|still|floor|flooroutlines|2|split|stacked][:KEYS[/KEYS]]\n",
                     argc > 0 ? argv[0] : "playreview");
        return 2;
    }
    std::string playerArgument = argc == 5 ? argv[4] : "1";
    Press press;
    if (const std::size_t colon = playerArgument.find(':'); colon != std::string::npos) {
        if (!readPress(playerArgument.substr(colon + 1), press)) {
            std::fprintf(stderr, "playreview: KEYS are letters of u, d, l and r, a second set after a slash\n");
            return 2;
        }
        playerArgument.resize(colon);
    }
    const bool outlines = playerArgument == "flooroutlines";
    const bool alongTheFloor = playerArgument == "floor" || outlines;
    if (playerArgument != "1" && playerArgument != "still" && !alongTheFloor && playerArgument != "2" &&
        playerArgument != "split" && playerArgument != "stacked") {
        std::fprintf(stderr, "playreview: PLAYERS is 1, still, floor, flooroutlines, 2, split or stacked\n");
        return 2;
    }
    const bool stacked = playerArgument == "stacked";
    const bool split = playerArgument == "split" || stacked;
    const bool holdStill = playerArgument == "still";
    const int players = playerArgument == "1" || holdStill || alongTheFloor ? 1 : 2;
    const std::string out = std::string(argv[1]) + "/";
    const std::vector<std::string> names = CatalogueNotation::splitTopLevel(argv[2], ",");
    std::vector<Moment> moments;
    for (const std::string& item : CatalogueNotation::splitTopLevel(argc >= 4 ? argv[3] : "0,60", ",")) {
        if (item == "tip" && moments.empty()) {
            moments.push_back({kTipMoment, false});
            continue;
        }
        const bool hurt = !item.empty() && item.back() == 'h';
        const std::string number = hurt ? item.substr(0, item.size() - 1) : item;
        char* end = nullptr;
        const double seconds = std::strtod(number.c_str(), &end);
        if (end == number.c_str() || *end != '\0' || !(seconds >= 0.0) || seconds > 3600.0) {
            std::fprintf(stderr, "playreview: '%s' is not a number of seconds from 0 to 3600\n", item.c_str());
            return 2;
        }
        if (!moments.empty() && seconds < moments.back().seconds) {
            std::fprintf(stderr, "playreview: the moments must come in order\n");
            return 2;
        }
        moments.push_back({seconds, hurt});
    }

    if (!contentgen::startLiveGame("playreview"))
        return 1;
    Options::getInstance()->setStoredSplitScreen(split);
    Options::getInstance()->setStoredSplitScreenHorizontal(stacked);
    if (outlines)
        Cheats::getInstance()->showPhysicsDebug = true;
    KWindow* window = Manager::getInstance()->getEngineWindow();
    int failures = 0;
    for (const std::string& name : names) {
        if (!window || !review(*window, out, name, moments, players, split, holdStill, alongTheFloor, press))
            ++failures;
    }
    shutdownGame();
    return failures == 0 ? 0 : 1;
}
