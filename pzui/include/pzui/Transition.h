#pragma once

namespace PZUI {

class Window;

// A timed show or hide effect owned by one window: colour-overlay fades, slides along an angle,
// alpha fades, or a plain delayed show or hide. It can carry a follow-up transition for another
// window, handed to the manager's queue when this one completes (how screens switch).
class Transition {
public:
    // Types (for the type and the secondary type). The type alone decides the end visibility.
    static constexpr int kNone = 0;
    static constexpr int kShow = 1;          // no effect; suppresses every other effect
    static constexpr int kHide = 2;          // no effect; suppresses every other effect
    static constexpr int kShowPlain = 3;
    static constexpr int kHidePlain = 4;
    static constexpr int kOverlayIn = 5;     // overlay alpha = progress, ends hidden
    static constexpr int kOverlayOut = 6;    // overlay alpha = 1 - progress, ends visible
    static constexpr int kSlideOut = 7;
    static constexpr int kSlideIn = 8;
    static constexpr int kFadeIn = 9;
    static constexpr int kFadeOut = 10;

    static constexpr double kMinimumDuration = 0.05;

    Transition();
    // Hands a still-held chain (next transition and next window) to the manager's queue;
    // a next transition without a window is deleted.
    virtual ~Transition();

    void setType(int type);
    void setSecondaryType(int type);
    // Durations of 0.05 s or less become 0.05 s.
    void setDuration(double seconds);
    // Degrees: 0 right, 90 up, 180 left, 270 down.
    void setAngle(double degrees);
    void setColour(double r, double g, double b);
    // Takes ownership; a next transition already held is deleted.
    void setNextTransition(Transition* next);
    void setNextWindow(Window* window);

    // Called by Window::setTransition; shows the window and readies fade-in and slide-in starts.
    void attach(Window* window);
    // One step; called by the target's update, after its layout and alpha, while not finished.
    void update();
    bool isFinished() const { return m_finished; }
    bool endsVisible() const { return m_endsVisible; }
    bool endsHidden() const { return !m_endsVisible; }
    void applyEndVisibility();
    void drawOverlay();
    double slideSpeed() const;
    double ease(double progress) const;

    int getType() const { return m_type; }
    int getSecondaryType() const { return m_secondaryType; }
    double getDuration() const { return m_duration; }
    double getAngle() const { return m_angle; }
    double getProgress() const { return m_progress; }
    double getElapsed() const { return m_elapsed; }
    Window* getTarget() const { return m_target; }
    Transition* getNextTransition() const { return m_nextTransition; }
    Window* getNextWindow() const { return m_nextWindow; }
    // The overlay alpha of this moment, or a negative value when no overlay is drawn.
    double overlayAlpha() const;

private:
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    bool hasEffect(int type) const { return m_type == type || m_secondaryType == type; }
    void handOverChain();

    Window* m_target = nullptr;
    Transition* m_nextTransition = nullptr;
    Window* m_nextWindow = nullptr;
    int m_type = kShow;
    int m_secondaryType = kNone;
    bool m_endsVisible = true;
    double m_red;
    double m_green;
    double m_blue;
    double m_angle = 0.0;
    int m_startX = 0;
    int m_startY = 0;
    bool m_startNotCaptured = true;
    double m_duration = 1.0;
    double m_elapsed = 0.0;
    double m_progress = 0.0;
    bool m_finished = false;
};

} // namespace PZUI
