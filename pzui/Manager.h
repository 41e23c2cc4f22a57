// Minimal for now; completed with the manager.
#pragma once

#include <string>
#include <vector>

namespace PZUI {
class Window;
class Transition;
class Tooltip;
} // namespace PZUI

// The process-wide object of the GUI library: owns the root window and the shared GUI objects,
// runs one frame update per fixed step, finds screens by name and hands over queued transitions.
class Manager {
public:
    // Creates the manager on first use.
    static Manager* getInstance();
    static void deleteInstance();
    // Whether a manager exists, without making one (shutdown code must not create it again).
    static bool hasInstance();

    // One fixed step.
    void update();

    // Exact, case-sensitive match among the root's direct children; null when none.
    PZUI::Window* findWindow(const std::string& name) const;
    void addWindow(PZUI::Window* window);
    // Takes effect after the root's next update.
    void bringWindowToFront(const std::string& name);
    void queueBringToFront(PZUI::Window* window);
    // The next update gives the transition (owned until then) to the window.
    void queueTransition(PZUI::Transition* transition, PZUI::Window* window);

    PZUI::Window* getRoot() const { return m_root; }
    PZUI::Tooltip* getTooltip() const { return m_tooltip; }
    int getScreenWidth() const { return m_width; }
    int getScreenHeight() const { return m_height; }
    // The pointer of the current update, in window pixels.
    int getMouseX() const { return m_mouseX; }
    int getMouseY() const { return m_mouseY; }
    int screenToVirtualX(int x) const;
    int screenToVirtualY(int y) const;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    Manager();
    ~Manager();

    void readDisplaySettings();

    PZUI::Window* m_root = nullptr;
    int m_previousMouseX = 0;
    int m_previousMouseY = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_width = 0;
    int m_height = 0;
    PZUI::Tooltip* m_tooltip = nullptr;
    std::vector<PZUI::Transition*> m_pendingTransitions;
    std::vector<PZUI::Window*> m_pendingWindows;

    static Manager* s_instance;
};

// The default GUI colour (black): background dimming and the default transition overlay.
double defaultColourRed();
double defaultColourGreen();
double defaultColourBlue();
