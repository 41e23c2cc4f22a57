/*
 * Runs the GUI around one Manager object: it opens the game window, owns the root window and the
 * shared widgets, drives each frame and tears the library down. The game plugs in through a table
 * of optional functions, most of them tested before use. The engine hands events to
 * EngineCallback, which passes them through dispatchGuiEvent to the input state, then to the
 * console or the root window, then to the game. Manager::update() later turns the polled mouse
 * state into calls on the root. The engine window is shared between a global pointer and the
 * manager, so both must change together.
 */
#include "pzui/Manager.h"

#include <cstdio>

#include "KEngine.h"
#include "KEvent.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/DebugLog.h"
#include "pzui/EggTimers.h"
#include "pzui/Fonts.h"
#include "pzui/FrameRateCounter.h"
#include "pzui/GuiEvent.h"
#include "pzui/GuiSettings.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/Languages.h"
#include "pzui/MouseCursor.h"
#include "pzui/MultiTouchTracker.h"
#include "pzui/Paths.h"
#include "pzui/PlatformServices.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"
#include "pzui/WinHttpHelperManager.h"
#include "pzui/Window.h"

namespace {

// Made before the manager, which copies the pointer in its constructor and from then on deletes
// the window itself.
KWindow* g_engineWindow = nullptr;

std::string& moreGamesAddress()
{
    // A local static is built on first use, so the address can be set or read even while other
    // globals are being initialised.
    static std::string address;
    return address;
}

// Remap indexes of the frame-rate toggle: "1" while Tab is held.
const int kTabKeyIndex = 23;
const int kOneKeyIndex = 52;

void log(const std::string& text) { DebugLog::getInstance()->write(text); }

// Logs the shutdown step by name, then deletes the object and clears the pointer.
template <typename T>
void deleteLogged(const char* name, T*& object)
{
    log(std::string("Delete ") + name);
    delete object;
    object = nullptr;
}

const char* boolText(bool value) { return value ? "true" : "false"; }

std::string rateText(const char* label, double rate)
{
    // snprintf cuts the text to fit the buffer. A rate of 60 with the label "Update: " gives
    // "Update: 60.000000".
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%s%f", label, rate);
    return buffer;
}

} // namespace

Manager* Manager::s_instance = nullptr;
Manager::Services Manager::s_services;

Manager* Manager::getInstance()
{
    if (!s_instance) {
        // The result is not stored here because the constructor sets s_instance itself.
        new Manager();
    }
    return s_instance;
}

void Manager::deleteInstance()
{
    Manager* manager = s_instance;
    delete manager;
    // Cleared only after the destructor has finished, so hasInstance() stays true during the
    // teardown.
    s_instance = nullptr;
    // What loads after the manager is gone counts on the loading bar from empty again, as before
    // the first manager.
    beginLoadingProgress();
}

bool Manager::hasInstance() { return s_instance != nullptr; }

// Call this before the first getInstance(): the constructor already uses the services for the
// title, the display mode and the particle engines. The table is copied, so later changes to the
// caller's own struct have no effect.
void Manager::setServices(const Services& services) { s_services = services; }

const Manager::Services& Manager::getServices() { return s_services; }

Manager::Manager()
{
    // The objects made below reach the manager through getInstance while it is being built.
    s_instance = this;
    beginLoadingProgress();
    // Null here means that no engine window was created, and the GUI then runs without a screen.
    m_window = g_engineWindow;

    readDisplaySettings();
    m_quitting = false;
    m_active = true;
    m_clearColourRequested = false;
    m_clearRed = m_clearGreen = m_clearBlue = 0.0;
    m_gameActiveThisFrame = m_gameActivePreviousFrame = false;
    m_menuChoiceFlag = false;

    openGameWindow();

    if (m_window) {
        m_window->setTargetFrameRate(60);
        m_window->setFixedRate(true, 16, 1);
    }
    resetUIScale();

    PZUI::Input* input = PZUI::Input::getInstance();
    if (PZUI::GuiSettings::current().customCursor) {
        input->hideSystemCursor();
    }
    if (m_window) {
        m_window->resetWorldView();
        Shapes::getInstance()->fillRect(nullptr, 0, 0, m_width, m_height, 0.0, 0.0, 0.0, 1.0);
    }

    log("Init Root Window");
    m_root = new PZUI::Window();
    // The root takes the size that the window really opened with, so this must come after
    // openGameWindow(). Its virtual range equals that size: at 800 pixels wide, virtual x runs
    // from 0 to 800, one unit per pixel.
    m_root->setParentSize(m_width, m_height);
    m_root->setParentOrigin(0, 0);
    m_root->setRelativeMargins(0.0, 0.0);
    m_root->setRelativeSize(1.0, 1.0);
    m_root->setVirtualLeft(0.0);
    m_root->setVirtualTop(0.0);
    m_root->setVirtualRight(m_width);
    m_root->setVirtualBottom(m_height);

    log("Set EngineCallback");
    if (m_window) {
        // Set once the root exists, because the callback hands events to it.
        m_window->setEventCallback(EngineCallback);
    }

    // Previous and current start equal, so the first update sees no movement and no press that did
    // not happen.
    m_mouseX = m_previousMouseX = input->getMouseX();
    m_mouseY = m_previousMouseY = input->getMouseY();
    m_leftButton = m_previousLeftButton = input->isLeftButtonDown();

    m_tooltip = new PZUI::Tooltip();
    // Both engines are made for m_root, so the root has to exist already.
    m_particleEngine = makeParticleEngine(false);
    m_additiveParticleEngine = makeParticleEngine(true);
    m_consolePrompt = new PZUI::ConsolePrompt(this);

    createSharedWidgets();

    m_mouseCursor = new MouseCursor();
    m_updateRateCounter = new FrameRateCounter();
    m_drawRateCounter = new FrameRateCounter();
    m_platformServices = new PlatformServices();
}

void Manager::readDisplaySettings()
{
    const PZUI::GuiSettings& settings = PZUI::GuiSettings::current();
    m_width = settings.screenWidth;
    m_height = settings.screenHeight;
    m_depth = settings.fullscreenDepth;
    m_vsync = settings.vsync;
    m_windowed = settings.windowed;
    m_windowTitle = s_services.windowTitle ? s_services.windowTitle() : std::string();
    // The fullscreen depth does not apply in a window, so -1 replaces it.
    if (m_windowed) {
        m_depth = -1;
    }
}

void Manager::useDefaultDisplayMode()
{
    if (s_services.chooseDefaultDisplayMode) {
        s_services.chooseDefaultDisplayMode();
    }
    // Reading again brings whatever the service changed in GuiSettings into the members; without a
    // service the same settings are simply reloaded.
    readDisplaySettings();
}

void Manager::openGameWindow()
{
    // The mode is checked beforehand only if there is a window and a service to ask; otherwise the
    // first attempt to open decides.
    if (m_window && s_services.isDisplayModeAvailable &&
        !s_services.isDisplayModeAvailable(m_width, m_height, m_depth, m_windowed)) {
        useDefaultDisplayMode();
    }

    log("CreateGameWindow " + std::to_string(m_width) + " " + std::to_string(m_height) +
        " depth: " + std::to_string(m_depth) + " windowed: " + boolText(m_windowed) +
        " vsync: " + boolText(m_vsync));
    if (!m_window) {
        log("No engine window: the GUI runs without a screen");
        return;
    }

    // Applied before the window is created, on both attempts.
    KWindow::setVerticalSync(m_vsync);
    if (m_window->createGameWindow(m_width, m_height, m_depth, m_windowed, m_windowTitle.c_str())) {
        m_windowOpen = true;
        useOpenedWindowSize();
        return;
    }

    // The first attempt failed, so fall back to the default mode and try once more with a fresh
    // KWindow. The old one is deleted, so the global and the member must both be pointed at the
    // new one.
    useDefaultDisplayMode();
    log("Pre recreateKwindow");
    delete m_window;
    m_window = nullptr;
    g_engineWindow = KEngine::createKWindow(0, 0);
    log("Assign static new static class window to member");
    m_window = g_engineWindow;
    log("Post recreateKwindow");
    bool created = false;
    if (m_window) {
        KWindow::setVerticalSync(m_vsync);
        created = m_window->createGameWindow(m_width, m_height, m_depth, m_windowed, m_windowTitle.c_str());
    }
    // A second failure is not fatal here: the flag stays false and the constructor carries on with
    // the sizes from the settings.
    m_windowOpen = created;
    log(std::string("Second createGameWindow success: ") + boolText(created));
    if (created)
        useOpenedWindowSize();
}

void Manager::useOpenedWindowSize()
{
    // Needs a non-null m_window. The window may open at another size than requested, for example
    // 1024 by 768 instead of 800 by 600. The game is then told and the members follow, because the
    // root window and the mouse bounds are built on them.
    const int width = m_window->getWidth();
    const int height = m_window->getHeight();
    if (width == m_width && height == m_height)
        return;
    log("Game window opened at " + std::to_string(width) + " " + std::to_string(height));
    if (s_services.useWindowSize)
        s_services.useWindowSize(width, height);
    m_width = width;
    m_height = height;
}

void Manager::createSharedWidgets()
{
    // Both labels sit in the bottom right corner; the different margins, 30 and 10, keep them from
    // covering each other.
    m_updateFrameRateLabel = makeFrameRateLabel(30);
    m_drawFrameRateLabel = makeFrameRateLabel(10);
    m_updateFrameRateLabel->setVisible(false);
    m_drawFrameRateLabel->setVisible(false);

    m_debugInfoBox = new PZUI::TextBox(0, 2);
    m_debugInfoBox->setRelativePositionFlags(true, true);
    m_debugInfoBox->setRelativeSizeFlags(true, true);
    m_debugInfoBox->setAnchors(PZUI::Window::kAnchorCentre, PZUI::Window::kAnchorBottom);
    m_debugInfoBox->setRelativeMarginY(0.05);
    m_debugInfoBox->setRelativeSize(0.5, 0.2);
    m_debugInfoBox->setMargins(10, 10);
    m_debugInfoBox->setAlwaysOnTop(true);
    m_debugInfoBox->setFontIndex(1);
    // Starts hidden; update() shows the box whenever it has text.
    m_debugInfoBox->setVisible(false);
    m_root->addChild(m_debugInfoBox);

    m_okButton = makeSharedButton(110, "ok");
    m_yesButton = makeSharedButton(160, "yes");
    m_noButton = makeSharedButton(160, "no");
}

ParticleEngine* Manager::makeParticleEngine(bool additive)
{
    // Without the service there is no engine, and the member stays null.
    if (!s_services.createParticleEngine) {
        return nullptr;
    }
    return s_services.createParticleEngine(m_root, kParticleCount, additive);
}

void Manager::deleteParticleEngine(ParticleEngine*& engine)
{
    if (engine && s_services.deleteParticleEngine) {
        // The engine goes back through the service that pairs with the one that made it, not
        // through delete.
        s_services.deleteParticleEngine(engine);
    }
    engine = nullptr;
}

PZUI::Label* Manager::makeFrameRateLabel(int marginY)
{
    PZUI::Label* label = new PZUI::Label();
    label->setRelativePositionFlags(false, false);
    label->setRelativeSizeFlags(false, false);
    label->setMargins(10, marginY);
    label->setColour(1.0, 0.0, 0.0, 1.0);
    label->setAnchors(PZUI::Window::kAnchorRight, PZUI::Window::kAnchorBottom);
    label->setAlwaysOnTop(true);
    label->setText("");
    label->setMouseTransparent(true);
    label->setFont(Fonts::getInstance()->getFont(1));
    m_root->addChild(label);
    return label;
}

PZUI::TextButton* Manager::makeSharedButton(int width, const char* captionKey)
{
    PZUI::TextButton* button = new PZUI::TextButton(1);
    button->setSize(width, 30);
    // The caption is looked up once, here, so the string table must already hold the wanted
    // language.
    button->setText(StringTable::getInstance()->getText(captionKey));
    button->setAlwaysOnTop(true);
    button->setVisible(false);
    m_root->addChild(button);
    return button;
}

Manager::~Manager()
{
    // The manager deletes the shared labels, box and buttons by its own pointers, although they
    // are also children of the root. deleteLogged() clears each pointer, so checks such as the one
    // in isConsoleOpen() still work during the teardown.
    delete m_platformServices;
    m_platformServices = nullptr;

    deleteLogged("root", m_root);
    deleteLogged("tooltip", m_tooltip);
    log("Delete timer");
    Timer::deleteInstance();
    log("Delete particleEngine");
    deleteParticleEngine(m_particleEngine);
    log("Delete additiveParticleEngine");
    deleteParticleEngine(m_additiveParticleEngine);
    deleteLogged("consolePrompt", m_consolePrompt);
    deleteLogged("updateFrameRateLabel", m_updateFrameRateLabel);
    deleteLogged("drawFrameRateLabel", m_drawFrameRateLabel);
    deleteLogged("debugInfoBox", m_debugInfoBox);
    deleteLogged("okButton", m_okButton);
    deleteLogged("yesButton", m_yesButton);
    deleteLogged("noButton", m_noButton);
    deleteLogged("mouseCursor", m_mouseCursor);
    log("Delete framerate timers");
    delete m_updateRateCounter;
    m_updateRateCounter = nullptr;
    delete m_drawRateCounter;
    m_drawRateCounter = nullptr;

    // Their windows are left alone.
    for (PZUI::Transition* transition : m_pendingTransitions) {
        delete transition;
    }
    m_pendingTransitions.clear();
    m_pendingWindows.clear();

    // Comes last because the steps above still write to the log, which this call deletes.
    deleteLibrarySingletons();
}

void Manager::deleteLibrarySingletons()
{
    log("Delete Fonts Instance");
    Fonts::deleteInstance();
    log("Delete Languages Instance");
    Languages::deleteInstance();
    log("Delete MultiTouchTracker");
    MultiTouchTracker::deleteInstance();
    // Everything that holds pictures goes before the engine window, whose renderer owns them.
    log("Delete TileImages");
    if (s_services.deleteTileImages) {
        s_services.deleteTileImages();
    }
    log("Delete ImageMaps");
    ImageMaps::deleteInstance();
    log("Delete AnimationDefs");
    AnimationDefs::deleteInstance();
    log("Delete EggTimers");
    EggTimers::deleteInstance();
    log("Delete StringTable");
    StringTable::deleteInstance();
    log("Delete Shapes");
    Shapes::deleteInstance();
    deleteLoadingPicture();
    log("Delete window");
    // The callback is removed first, so that no event reaches a half-deleted GUI while the window
    // goes away.
    if (m_window) {
        m_window->setEventCallback(nullptr);
    }
    // Without this the global would keep pointing at the deleted window, and deleteEngineWindow()
    // would delete it a second time.
    if (g_engineWindow == m_window) {
        g_engineWindow = nullptr;
    }
    delete m_window;
    m_window = nullptr;
    log("Delete Input");
    PZUI::Input::deleteInstance();

    // The log goes after Input, whose deletion still writes to it.
    DebugLog::deleteInstance();
    Paths::deleteInstance();
}

void Manager::update()
{
    m_gameActiveThisFrame = false;
    if (s_services.updateSplashAds) {
        s_services.updateSplashAds();
    }
    // The timer comes early because later steps, such as the jump detector in Input, use its frame
    // step.
    Timer::getInstance()->update();
    PZUI::Input* input = PZUI::Input::getInstance();
    // Without focus the input state stands still, and queued left-button changes wait until the
    // window is active again.
    if (isGameWindowActive()) {
        input->update();
    }
    m_updateRateCounter->countFrame();
    m_updateRateCounter->update();
    m_drawRateCounter->update();
    WinHttpHelperManager::getInstance()->update();

    // The clear colour request, the cursor shape and the cursor alpha last for one update; whoever
    // wants something else must ask again each time.
    m_clearColourRequested = false;
    m_mouseCursor->setCursor(MouseCursor::kArrow);
    m_mouseCursor->setAlpha(1.0f);
    EggTimers::getInstance()->update();

    // Swapped out first: attaching may queue further pairs, which wait for the next update.
    std::vector<PZUI::Transition*> transitions;
    std::vector<PZUI::Window*> windows;
    transitions.swap(m_pendingTransitions);
    windows.swap(m_pendingWindows);
    for (size_t i = 0; i < transitions.size(); ++i) {
        // The two lists run in parallel: entry i of one belongs to entry i of the other.
        windows[i]->setTransition(transitions[i]);
    }

    // Hidden before the mouse is dispatched, so it stays on screen only if something shows it
    // again during this update.
    m_tooltip->hide();
    if (s_services.updateParticleEngine) {
        s_services.updateParticleEngine(m_particleEngine);
        s_services.updateParticleEngine(m_additiveParticleEngine);
    }
    // Without a screen there is no pointer to follow.
    if (m_window && isGameWindowActive()) {
        dispatchMouse();
    }

    // The text is formatted only while the label is visible.
    if (m_updateFrameRateLabel->isVisible()) {
        m_updateFrameRateLabel->setText(rateText("Update: ", m_updateRateCounter->getRate()));
    }
    if (m_drawFrameRateLabel->isVisible()) {
        m_drawFrameRateLabel->setText(rateText("Draw: ", m_drawRateCounter->getRate()));
    }
    m_debugInfoBox->setVisible(!m_debugInfoBox->getText().empty());

    // Runs after the mouse dispatch, so the windows update with this frame's input already
    // delivered.
    m_root->updateTree();
    m_consolePrompt->update();

    if (s_services.updateIntroLoop) {
        s_services.updateIntroLoop(Timer::getFrameStep());
    }
    if (s_services.updateMusicSystem) {
        s_services.updateMusicSystem(Timer::getFrameStep());
    }

    // Saved at the end, after dispatchMouse() has compared the values. If the mouse was not
    // dispatched, the old position is kept and no movement builds up.
    m_previousMouseX = m_mouseX;
    m_previousMouseY = m_mouseY;
    m_previousLeftButton = m_leftButton;
    m_gameActivePreviousFrame = m_gameActiveThisFrame;
    if (s_services.resetControllerFrame) {
        s_services.resetControllerFrame();
    }
}

void Manager::dispatchMouse()
{
    // Compares this frame with the last and calls the root for each difference. One frame can
    // bring several calls: a press inside is followed by a drag if the root became pressed, and a
    // release inside is followed by a move.
    PZUI::Input* input = PZUI::Input::getInstance();
    const int x = input->getMouseX();
    const int y = input->getMouseY();
    m_mouseX = x;
    m_mouseY = y;
    m_mouseCursor->setPosition(x, y);
    const bool down = input->isLeftButtonDown();
    m_leftButton = down;
    const bool wasDown = m_previousLeftButton;
    // The right and bottom edges are exclusive: at a width of 800, x = 799 is inside and 800 is
    // outside.
    const bool inside = x >= 0 && x < m_width && y >= 0 && y < m_height;
    const bool wasInside = m_previousMouseX >= 0 && m_previousMouseX < m_width &&
                           m_previousMouseY >= 0 && m_previousMouseY < m_height;

    // A press that starts outside is not delivered, so it does not begin a click or a drag.
    if (down && !wasDown && inside) {
        m_root->mouseDown(x, y, 1);
    }
    // A release is sent only if the root took the press. Outside the window it goes to
    // mouseUpOutside(), so a widget can let go without counting a click.
    if (!down && wasDown && m_root->isPressed()) {
        if (inside) {
            m_root->mouseUp(x, y, 1);
        } else {
            m_root->mouseUpOutside(x, y, 1);
        }
    }
    const bool moved = x != m_previousMouseX || y != m_previousMouseY;
    // Drags continue outside the window, and come even without movement, with moved set to false.
    if (down && m_root->isPressed()) {
        m_root->mouseDrag(x, y, 1, moved);
    }
    if (!down && inside) {
        m_root->mouseMove(x, y, 0, moved);
    }
    if (inside && !wasInside) {
        m_root->mouseEnter(x, y, down);
    }
    if (!inside && wasInside) {
        m_root->mouseLeave(x, y, down);
    }
}

PZUI::Window* Manager::findWindow(const std::string& name) const { return m_root->findChild(name); }

void Manager::addWindow(PZUI::Window* window) { m_root->addChild(window); }

void Manager::bringWindowToFront(const std::string& name) { m_root->bringChildToFrontByName(name); }

void Manager::queueBringToFront(PZUI::Window* window) { m_root->queueBringToFront(window); }

void Manager::queueTransition(PZUI::Transition* transition, PZUI::Window* window)
{
    // Takes ownership of the transition: a null one is ignored, and one without a window is
    // deleted at once. A valid pair waits for the next update, and the window must live until
    // then.
    if (!transition) {
        return;
    }
    if (!window) {
        delete transition;
        return;
    }
    m_pendingTransitions.push_back(transition);
    m_pendingWindows.push_back(window);
}

bool Manager::isConsoleOpen() const { return m_consolePrompt && m_consolePrompt->isOpen(); }

void Manager::setConsoleOpen(bool open)
{
    if (m_consolePrompt) {
        m_consolePrompt->setOpen(open);
    }
}

int Manager::screenToVirtualX(int x) const { return m_root->screenToVirtualX(x); }
int Manager::screenToVirtualY(int y) const { return m_root->screenToVirtualY(y); }

void Manager::setClearColour(double r, double g, double b)
{
    m_clearRed = r;
    m_clearGreen = g;
    m_clearBlue = b;
    // The request holds until the next update() clears the flag; the colour values themselves
    // stay.
    m_clearColourRequested = true;
}

void Manager::resetClearColour() { setClearColour(defaultColourRed(), defaultColourGreen(), defaultColourBlue()); }

void Manager::toggleFrameRateLabels()
{
    // Both labels follow the state of the first one, so they cannot get out of step.
    const bool show = !m_updateFrameRateLabel->isVisible();
    m_updateFrameRateLabel->setVisible(show);
    m_drawFrameRateLabel->setVisible(show);
}

void Manager::quit()
{
    // From now on dispatchGuiEvent() drops all events; the window is then asked to stop.
    m_quitting = true;
    if (m_window) {
        m_window->terminate();
    }
}

void Manager::finishStartup()
{
    endLoadingProgress();
    if (s_services.deleteStartupLoadingText) {
        s_services.deleteStartupLoadingText();
    }
    // The windows are found by name, so the game must have added them to the root before this
    // call.
    m_gameWindow = m_root->findChild("gamewindow");
    m_logoScreens = m_root->findChild("logoscreens");
    m_optionsWindow = m_root->findChild("optionswindow");
}

void Manager::openMoreGamesPage()
{
    // With no address set, the request is only logged and nothing is launched.
    if (moreGamesAddress().empty()) {
        KEngine::logMessage("%s", "No more-games page is configured");
        return;
    }
    KMiscTools::launchURL(moreGamesAddress().c_str());
}

void Manager::setMoreGamesAddress(const std::string& address) { moreGamesAddress() = address; }

const std::string& Manager::getMoreGamesAddress() { return moreGamesAddress(); }

KWindow* createEngineWindow()
{
    // Must run before the first Manager::getInstance() if the GUI is to have a screen, since the
    // constructor copies this pointer.
    g_engineWindow = KEngine::createKWindow(0, 0);
    return g_engineWindow;
}

KWindow* getCurrentEngineWindow() { return g_engineWindow; }

void deleteEngineWindow()
{
    // A window in use by the manager is left to the manager's own teardown. Asking hasInstance()
    // first avoids building a manager just to delete a window.
    if (Manager::hasInstance() && Manager::getInstance()->getEngineWindow() == g_engineWindow) {
        return;
    }
    delete g_engineWindow;
    g_engineWindow = nullptr;
}

bool EngineCallback(KEvent* event)
{
    if (!event) {
        // The answer is true for every event, null included.
        return true;
    }
    const GuiEvent guiEvent(*event);
    dispatchGuiEvent(guiEvent);
    return true;
}

void dispatchGuiEvent(const GuiEvent& event)
{
    if (!Manager::hasInstance()) {
        return;
    }
    Manager* manager = Manager::getInstance();
    // Events that arrive without a manager or after quit() are dropped before they touch the input
    // state.
    if (manager->isQuitting()) {
        return;
    }
    PZUI::Input* input = PZUI::Input::getInstance();
    // The key press is not used up here: the console or the root still gets it below.
    if (event.type == GuiEvent::kKeyDown && event.key == kOneKeyIndex && input->isKeyDown(kTabKeyIndex)) {
        manager->toggleFrameRateLabels();
    }
    if (event.type == GuiEvent::kButtonDown) {
        switch (event.button) {
        case 1:
            // The left button goes through the queue, so that a click shorter than a frame is not
            // lost; the other two buttons are set directly.
            input->queueLeftButtonDown();
            break;
        case 2:
            input->setRightButtonDown();
            break;
        case 3:
            input->setMiddleButtonDown();
            break;
        default:
            break;
        }
    } else if (event.type == GuiEvent::kButtonUp) {
        switch (event.button) {
        case 1:
            input->queueLeftButtonUp();
            break;
        case 2:
            input->setRightButtonUp();
            break;
        case 3:
            input->setMiddleButtonUp();
            break;
        default:
            break;
        }
    }
    // An open console takes all events away from the windows, but the game's own handler below
    // still hears them.
    if (manager->isConsoleOpen()) {
        manager->getConsolePrompt()->onKey(event);
    } else {
        manager->getRoot()->handleEvent(event);
    }
    const Manager::Services& services = Manager::getServices();
    if (services.onGameEvent) {
        services.onGameEvent(event);
    }
}

bool isGameWindowActive()
{
    if (!Manager::hasInstance()) {
        // Counts as active without a manager or a window, so that input still works when the GUI
        // has no screen.
        return true;
    }
    KWindow* window = Manager::getInstance()->getEngineWindow();
    return window ? window->hasFocus() : true;
}

double defaultColourRed() { return 0.0; }
double defaultColourGreen() { return 0.0; }
double defaultColourBlue() { return 0.0; }
