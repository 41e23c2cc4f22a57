#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pzui/Listener.h"
#include "pzui/Window.h"

namespace widgettest {

// Writes every report it hears as one line: "pressed", "clicked", "held", "dragged x,y",
// "value", "selection n".
class Recorder : public PZUI::Listener {
public:
    void buttonPressed(PZUI::Window*) override { log.push_back("pressed"); }
    void buttonClicked(PZUI::Window*) override { log.push_back("clicked"); }
    void buttonHeld(PZUI::Window*) override { log.push_back("held"); }
    void buttonDragged(int x, int y, PZUI::Window*) override
    {
        log.push_back("dragged " + std::to_string(x) + "," + std::to_string(y));
    }
    void valueChanged(PZUI::Window*) override { log.push_back("value"); }
    void selectionChanged(PZUI::Window*, int index) override
    {
        log.push_back("selection " + std::to_string(index));
    }

    int count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& entry : log) {
            n += entry == line ? 1 : 0;
        }
        return n;
    }
    // The log without the drag lines.
    std::vector<std::string> withoutDrags() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry.rfind("dragged", 0) != 0) {
                out.push_back(entry);
            }
        }
        return out;
    }

    std::vector<std::string> log;
};

// A pointer driving a root window the way the GUI manager does in each update: the mouse event
// first, then the tree's update on a clock that steps 16 ms.
class Pointer {
public:
    // `update` runs one update of the tree (the fixture's stepTree).
    Pointer(PZUI::Window& root, std::function<void()> update)
        : m_root(root), m_update(std::move(update))
    {
    }

    void moveTo(int x, int y)
    {
        m_x = x;
        m_y = y;
        if (m_down) {
            m_root.mouseDrag(x, y, 1, true);
        } else {
            m_root.mouseMove(x, y, 0, true);
        }
        frame();
    }
    void press()
    {
        m_down = true;
        m_root.mouseDown(m_x, m_y, 1);
        frame();
    }
    void release()
    {
        m_down = false;
        m_root.mouseUp(m_x, m_y, 1);
        frame();
    }
    // Updates with the button held still (the manager reports a drag every update while held).
    void hold(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            if (m_down) {
                m_root.mouseDrag(m_x, m_y, 1, false);
            }
            frame();
        }
    }
    void frame() { m_update(); }
    bool isDown() const { return m_down; }

private:
    PZUI::Window& m_root;
    std::function<void()> m_update;
    int m_x = 0;
    int m_y = 0;
    bool m_down = false;
};

} // namespace widgettest
