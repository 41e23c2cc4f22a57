#pragma once

#include <vector>

#include "pzui/Listener.h"
#include "pzui/Vector2.h"
#include "pzui/Window.h"

namespace PZUI {

// A window whose children sit on a larger content plane that the player drags as on a touch
// screen: the content follows the pointer once it has moved more than 30 pixels, keeps its
// momentum when released, springs back when pulled past an edge and, with snap points, glides to
// the point the throw was aimed at. Children are offset by the scroll position; while a drag is
// under way the area keeps the mouse to itself, so a drag never clicks a child.
class TouchScrollArea : public Window, public Listener {
public:
    // How far the pointer moves before a press becomes a drag.
    static constexpr int kDragThreshold = 30;

    TouchScrollArea();
    ~TouchScrollArea() override;

    int parentToLocalX(int x) const override;
    int parentToLocalY(int y) const override;
    int localToParentX(int x) const override;
    int localToParentY(int y) const override;
    int getChildOriginX() const override;
    int getChildOriginY() const override;

    // Content narrower (shorter) than the view is centred: the value becomes a negative scroll.
    virtual void setScrollX(int x);
    virtual void setScrollY(int y);
    virtual void setEdgeArrows(bool enabled, float alphaFactor, float size);
    virtual void setClipToArea(bool clip);
    virtual void clearSnapPoints();
    // Jumps to the snap point without gliding.
    virtual void snapTo(int index);
    // A point in content coordinates.
    virtual void addSnapPoint(double x, double y);
    // The snap point the area settles on when released (-1 before any).
    virtual int getSnapTarget() const;
    // Nothing is written for an index outside the array.
    virtual void getSnapPoint(int index, int& x, int& y) const;
    // The pending snap request, -1 when none.
    virtual int getCurrentSnapIndex() const;
    // Clamped to the snap points; the area glides there on the following updates.
    virtual void setCurrentSnapIndex(int index);
    virtual int getSnapPointCount() const;
    virtual bool isAtRightEnd() const;
    // Clamped to the content, set as target and applied at once.
    virtual void scrollToX(int x);
    virtual void scrollToY(int y);
    virtual void setTargetX(double x);
    virtual void setTargetY(double y);
    virtual int getScrollX() const;
    virtual int getScrollY() const;
    virtual void setContentSize(int width, int height);
    virtual int getContentHeight() const;
    virtual int getContentWidth() const;
    // One step of dragging, momentum, edge bounce or gliding; run by update.
    virtual void updateScrolling();

    void update() override;
    void draw() override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void mouseDown(int x, int y, int button) override;
    void mouseUp(int x, int y, int button) override;
    void mouseUpOutside(int x, int y, int button) override;
    void handleEvent(const GuiEvent& event) override;
    bool capturesMouse() const override;

    bool isDragging() const { return m_dragging; }
    double getTargetX() const { return m_targetX; }
    double getTargetY() const { return m_targetY; }
    double getVelocityX() const { return m_velocityX; }
    double getVelocityY() const { return m_velocityY; }

private:
    // The drag's target on one axis: a pull past either edge moves at half speed.
    static double dragTarget(int scrollAtPress, int delta, int maxScroll);
    void bounceAxis(double& target, double& velocity, int maxScroll, double step);
    void glideToSnapPoint(double step);
    int nearestSnapPoint(const Vector2& aim) const;
    void drawEdgeArrows();

    bool m_edgeArrows = false;
    float m_edgeArrowAlpha = 1.0f;
    float m_edgeArrowSize = 10.0f;
    std::vector<Vector2> m_snapPoints;
    int m_snapIndex = -1;
    int m_pendingSnap = -1;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    double m_targetX = 0.0;
    double m_targetY = 0.0;
    double m_previousTargetX = 0.0;
    double m_previousTargetY = 0.0;
    double m_velocityX = 0.0;
    double m_velocityY = 0.0;
    int m_grabX = 0;
    int m_grabY = 0;
    int m_scrollAtPressX = 0;
    int m_scrollAtPressY = 0;
    int m_cachedLeft = 0;
    int m_cachedRight = 0;
    int m_cachedTop = 0;
    int m_cachedBottom = 0;
    bool m_verticalAllowed = false;
    bool m_horizontalAllowed = false;
    bool m_dragging = false;
    bool m_clipToArea = false;
};

} // namespace PZUI
