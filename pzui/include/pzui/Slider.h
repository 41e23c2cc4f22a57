#pragma once

#include <string>

#include "pzui/Listener.h"
#include "pzui/Window.h"

class ImageMapCellRef;

namespace PZUI {

class GraphicButton;

// The horizontal value control (0..1) of the option dialogs: a three-part track, a draggable thumb
// and two optional captions above the track's ends. The listener hears of a change through
// valueChanged in the update that sees it.
class Slider : public Window, public Listener {
public:
    // Style 1 large (100 x 88), any other style small (100 x 24).
    explicit Slider(int style);
    ~Slider() override;

    virtual void setLabels(const std::string& left, const std::string& right);
    // A disabled slider ignores presses and drags on its track and shows a disabled thumb.
    virtual void disable();
    virtual void enable();

    double getValue() const { return m_value; }
    // Clamped to 0..1; the listener hears of it on the next update.
    void setValue(double value);
    // Not owned.
    void setListener(Listener* listener);
    bool isEnabled() const { return m_enabled; }
    GraphicButton* getThumb() const { return m_thumb; }
    int getStyle() const { return m_style; }
    // Pixels the thumb can move: width - right inset - thumb width - left inset.
    int getTravel() const;

    void update() override;
    void draw() override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    // Keeps the press point for the thumb's grab offset.
    void mouseDown(int x, int y, int button) override;

    void buttonPressed(Window* sender) override;
    void buttonDragged(int x, int y, Window* sender) override;

private:
    // 0 when the thumb has no room to move.
    double valueAt(int thumbX) const;

    int m_style;
    GraphicButton* m_thumb = nullptr;
    ImageMapCellRef* m_trackCells[3] = {nullptr, nullptr, nullptr};
    // The pointer of the last press, in screen pixels.
    int m_pressScreenX = 0;
    int m_pressScreenY = 0;
    int m_grabOffsetX = 0;
    int m_grabOffsetY = 0;
    double m_valueAtPress = 0.0;
    int m_leftInset = -2;
    int m_rightInset = -3;
    double m_value = 0.5;
    double m_lastReportedValue = 0.5;
    bool m_enabled = true;
    std::string m_leftCaption;
    std::string m_rightCaption;
    Listener* m_listener = nullptr;
};

} // namespace PZUI
