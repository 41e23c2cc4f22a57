// Minimal for now; completed with the manager.
#include "pzui/Manager.h"

#include "game/app/Options.h"
#include "pzui/Timer.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"

Manager* Manager::s_instance = nullptr;

Manager* Manager::getInstance()
{
    if (!s_instance) {
        s_instance = new Manager();
    }
    return s_instance;
}

void Manager::deleteInstance()
{
    // The pointer is cleared only after the destructor returns, so code that runs during the
    // teardown still gets this manager and does not create a second one.
    delete s_instance;
    s_instance = nullptr;
}

bool Manager::hasInstance() { return s_instance != nullptr; }

Manager::Manager()
{
    // Comes first because the root's parent size and virtual edges are taken from the width and
    // height it reads.
    readDisplaySettings();

    m_root = new PZUI::Window();
    m_root->setParentSize(m_width, m_height);
    m_root->setParentOrigin(0, 0);
    m_root->setRelativeMargins(0.0, 0.0);
    m_root->setRelativeSize(1.0, 1.0);
    m_root->setVirtualLeft(0.0);
    m_root->setVirtualTop(0.0);
    m_root->setVirtualRight(m_width);
    m_root->setVirtualBottom(m_height);

    m_tooltip = new PZUI::Tooltip();
}

Manager::~Manager()
{
    delete m_root;
    m_root = nullptr;
    delete m_tooltip;
    m_tooltip = nullptr;
    // Their windows are left alone.
    for (PZUI::Transition* transition : m_pendingTransitions) {
        // A queued transition belongs to the queue until update hands it over, so those still
        // waiting are deleted here.
        delete transition;
    }
    m_pendingTransitions.clear();
    m_pendingWindows.clear();
}

void Manager::readDisplaySettings()
{
    Options* options = Options::getInstance();
    m_width = options->getScreenWidth();
    m_height = options->getScreenHeight();
}

void Manager::update()
{
    // Runs before the windows update, so code that reads the frame step during that pass sees the
    // value of this step.
    Timer::getInstance()->update();

    // Swapped out first: attaching may queue further pairs, which wait for the next update.
    std::vector<PZUI::Transition*> transitions;
    std::vector<PZUI::Window*> windows;
    transitions.swap(m_pendingTransitions);
    windows.swap(m_pendingWindows);
    // Both lists grow together in queueTransition, so one index gives a transition and its window.
    for (size_t i = 0; i < transitions.size(); ++i) {
        windows[i]->setTransition(transitions[i]);
    }

    // Hidden before the tree update and not after it, so a tooltip shown by a window during that
    // pass is not hidden again by this call.
    m_tooltip->hide();
    m_root->updateTree();

    m_previousMouseX = m_mouseX;
    m_previousMouseY = m_mouseY;
}

PZUI::Window* Manager::findWindow(const std::string& name) const { return m_root->findChild(name); }

void Manager::addWindow(PZUI::Window* window) { m_root->addChild(window); }

void Manager::bringWindowToFront(const std::string& name) { m_root->bringChildToFrontByName(name); }

void Manager::queueBringToFront(PZUI::Window* window) { m_root->queueBringToFront(window); }

void Manager::queueTransition(PZUI::Transition* transition, PZUI::Window* window)
{
    // A pair is formed only when both exist.
    if (!transition) {
        return;
    }
    if (!window) {
        // The caller has already given the transition away, so without a window to receive it, it
        // is freed here and must not be used afterwards.
        delete transition;
        return;
    }
    m_pendingTransitions.push_back(transition);
    // The window is not owned, and update calls it without a check, so it must stay alive until
    // then.
    m_pendingWindows.push_back(window);
}

int Manager::screenToVirtualX(int x) const { return m_root->screenToVirtualX(x); }
int Manager::screenToVirtualY(int y) const { return m_root->screenToVirtualY(y); }

double defaultColourRed() { return 0.0; }
double defaultColourGreen() { return 0.0; }
double defaultColourBlue() { return 0.0; }
