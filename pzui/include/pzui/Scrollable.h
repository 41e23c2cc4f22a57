#pragma once

#include "pzui/Listener.h"
#include "pzui/Window.h"

namespace PZUI {

class GraphicButton;

// A window with a content size larger than what it shows: vertical and horizontal scroll bars
// (arrow buttons, a grey track and a draggable bevelled thumb) appear when the content does not
// fit, and the wheel and the up and down keys scroll too. The scroll position is only stored and
// clamped here; each subclass applies it to what it draws. The arrow buttons are owned children.
class Scrollable : public Window, public Listener {
public:
    Scrollable();
    ~Scrollable() override;

    // Clamped to 0..max(0, content - view).
    virtual void setScrollX(int x);
    virtual void setScrollY(int y);
    virtual void setKeyScrolling(bool enabled);
    virtual void setWheelScrolling(bool enabled);
    virtual void setBackgroundColour(float r, float g, float b, float a);
    virtual void setContentHeight(int height);
    virtual void setContentWidth(int width);
    virtual int getContentHeight() const;
    virtual int getContentWidth() const;
    virtual void scrollToTop();
    // Decides which bars are shown, the view size and the bars' geometry from the current size,
    // content and scroll; places and shows or hides the arrow buttons.
    virtual void updateScrollBars();
    // A raised grey box in screen pixels at the effective alpha.
    virtual void drawBevel(int x1, int y1, int x2, int y2);

    void update() override;
    void draw() override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void mouseDown(int x, int y, int button) override;
    void mouseUp(int x, int y, int button) override;
    void mouseUpOutside(int x, int y, int button) override;
    void handleEvent(const GuiEvent& event) override;

    void buttonPressed(Window* sender) override;
    void buttonHeld(Window* sender) override;

    // Plain accessors for owners and tests; geometry is local to the window and refreshed by
    // updateScrollBars.
    int getScrollX() const { return m_scrollX; }
    int getScrollY() const { return m_scrollY; }
    int getViewWidth() const { return m_viewWidth; }
    int getViewHeight() const { return m_viewHeight; }
    bool isVerticalBarShown() const { return m_verticalBarShown; }
    bool isHorizontalBarShown() const { return m_horizontalBarShown; }
    int getVerticalThumbTop() const { return m_vThumbTop; }
    int getVerticalThumbBottom() const { return m_vThumbBottom; }
    int getVerticalBarLeft() const { return m_vBarLeft; }
    int getHorizontalThumbLeft() const { return m_hThumbLeft; }
    int getHorizontalThumbRight() const { return m_hThumbRight; }
    int getHorizontalBarTop() const { return m_hBarTop; }
    int getKeyStep() const { return m_keyStep; }
    int getArrowStep() const { return m_arrowStep; }
    int getWheelStep() const { return m_wheelStep; }
    GraphicButton* getUpButton() const { return m_upButton; }
    GraphicButton* getDownButton() const { return m_downButton; }
    GraphicButton* getLeftButton() const { return m_leftButton; }
    GraphicButton* getRightButton() const { return m_rightButton; }

protected:
    GraphicButton* makeArrowButton(const char* upCell, const char* downCell);
    // One more page while the track stays held past the thumb.
    void repeatTrackPaging(int localX, int localY);

    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;

    bool m_verticalBarShown = false;
    bool m_horizontalBarShown = false;
    bool m_draggingVerticalThumb = false;
    bool m_holdingAboveThumb = false;
    bool m_holdingBelowThumb = false;
    bool m_draggingHorizontalThumb = false;
    bool m_holdingLeftOfThumb = false;
    bool m_holdingRightOfThumb = false;

    int m_pressX = 0;
    int m_pressY = 0;
    double m_repeatTimer = 0.0;
    int m_vThumbAtPress = 0;
    int m_scrollYAtPress = 0;
    int m_hThumbAtPress = 0;
    int m_scrollXAtPress = 0;

    int m_viewLeft = 0;
    int m_viewRight = 0;
    int m_viewTop = 0;
    int m_viewBottom = 0;

    bool m_wheelScrolling = true;
    bool m_keyScrolling = true;
    int m_keyStep = 5;
    int m_arrowStep = 10;
    int m_wheelStep = 80;

    int m_upArrowHeight = 0;
    int m_downArrowHeight = 0;
    int m_leftArrowWidth = 0;
    int m_rightArrowWidth = 0;
    int m_verticalBarWidth = 0;
    int m_horizontalBarHeight = 0;

    int m_vTrackTop = 0;
    int m_vTrackBottom = 0;
    int m_vBarLeft = 0;
    int m_vBarRight = 0;
    int m_vTrackLength = 0;
    double m_vViewRatio = 0.0;
    int m_vThumbLength = 0;
    double m_vScrollRatio = 0.0;
    int m_vThumbTop = 0;
    int m_vThumbBottom = 0;
    int m_vThumbLeft = 0;
    int m_vThumbRight = 0;

    int m_hTrackLeft = 0;
    int m_hTrackRight = 0;
    int m_hBarTop = 0;
    int m_hBarBottom = 0;
    int m_hTrackLength = 0;
    double m_hViewRatio = 0.0;
    int m_hThumbLength = 0;
    double m_hScrollRatio = 0.0;
    int m_hThumbLeft = 0;
    int m_hThumbRight = 0;
    int m_hThumbTop = 0;
    int m_hThumbBottom = 0;

    float m_backgroundRed = 1.0f;
    float m_backgroundGreen = 1.0f;
    float m_backgroundBlue = 1.0f;
    float m_backgroundAlpha = 1.0f;

    GraphicButton* m_upButton = nullptr;
    GraphicButton* m_downButton = nullptr;
    GraphicButton* m_leftButton = nullptr;
    GraphicButton* m_rightButton = nullptr;
};

} // namespace PZUI
