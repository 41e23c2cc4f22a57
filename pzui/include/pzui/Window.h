#pragma once

#include <string>
#include <vector>

#include "pzui/Vector2.h"

class Font;
struct GuiEvent;

namespace PZUI {

class Transition;

// Base of every element of the GUI: the root, every screen and dialog, every widget.
//
// A window stores its rectangle in parent coordinates (pixels relative to the parent's child
// origin) and, beside it, the same position, size and margins as fractions of the parent's size.
// Which of the two forms is authoritative is chosen per axis by the relative flags; every update
// recomputes the other form and lays the window out by its anchors.
//
// Children are kept front-most first and are not owned: the code that creates a window deletes it,
// after removing it from its parent (deleting a window does not detach it).
class Window {
public:
    static constexpr int kAnchorLeft = 0;
    static constexpr int kAnchorRight = 1;
    static constexpr int kAnchorTop = 2;
    static constexpr int kAnchorBottom = 3;
    static constexpr int kAnchorCentre = 4;

    static constexpr int kHitRectangle = 0;
    static constexpr int kHitCircle = 1;
    static constexpr int kHitOwnRectangle = 2;

    Window();

    // Relative to pixel conversions. The relative forms are fractions of the parent's size, the
    // local ones fractions of this window's own size.
    virtual int relXToPixels(double fraction) const;
    virtual int relYToPixels(double fraction) const;
    virtual int relWidthToPixels(double fraction) const;
    virtual int relHeightToPixels(double fraction) const;
    virtual double pixelsToRelX(int pixels) const;
    virtual double pixelsToRelY(int pixels) const;
    virtual double pixelsToRelWidth(int pixels) const;
    virtual double pixelsToRelHeight(int pixels) const;
    virtual int localRelXToPixels(double fraction) const;
    virtual int localRelYToPixels(double fraction) const;
    virtual int localRelWidthToPixels(double fraction) const;
    virtual int localRelHeightToPixels(double fraction) const;
    virtual double pixelsToLocalRelX(int pixels) const;
    virtual double pixelsToLocalRelY(int pixels) const;
    virtual double pixelsToLocalRelWidth(int pixels) const;
    virtual double pixelsToLocalRelHeight(int pixels) const;

    // Coordinate mapping.
    virtual int parentToLocalX(int x) const;
    virtual int parentToLocalY(int y) const;
    virtual int localToParentX(int x) const;
    virtual int localToParentY(int y) const;
    virtual int parentToScreenX(int x) const;
    virtual int parentToScreenY(int y) const;
    virtual int getScreenX() const;
    virtual int getScreenY() const;
    // The screen origin children take as their parent origin (a scrolling area moves it).
    virtual int getChildOriginX() const;
    virtual int getChildOriginY() const;

    // Position and tree.
    virtual void setRelativePosition(double relativeX, double relativeY);
    // On an anchored axis the next layout overwrites the position again.
    virtual void setX(int x);
    virtual void setY(int y);
    virtual void setParent(Window* parent);
    virtual void insertChild(Window* child);
    virtual void insertChildAtBack(Window* child);
    virtual bool isInputBlocked() const;
    virtual bool childContainsPoint(int x, int y) const;
    virtual bool hasFocusedChild() const;
    // Called after a finished transition has set the visibility; may attach another transition.
    virtual void transitionFinished(bool endsVisible);
    virtual void bringChildToFront(Window* child);
    virtual void sendChildToBack(Window* child);
    virtual void describeVirtualPoint(double virtualX, double virtualY);
    virtual void updateVirtualOffsets();
    // One window's own step: geometry, alpha, tooltip and transition. Overrides call it.
    virtual void update();
    virtual void updateChildren();

    virtual ~Window();

    // Shape and size setters.
    virtual void setDimBackground(bool dim);
    virtual void setHitCircle(int centreX, int centreY, int radius);
    virtual void setHitRect(int x1, int y1, int x2, int y2);
    virtual void setRouteToNearestChild(bool route);
    virtual void setParentOrigin(int x, int y);
    virtual void setParentSize(int width, int height);
    virtual void setRelativeSize(double relativeWidth, double relativeHeight);
    virtual void setRelativeWidth(double relativeWidth);
    virtual void setRelativeHeight(double relativeHeight);
    virtual void setSize(int width, int height);
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    virtual void setRelativeMargins(double relativeMarginX, double relativeMarginY);
    virtual void setRelativeMarginX(double relativeMarginX);
    virtual void setRelativeMarginY(double relativeMarginY);
    virtual void setMargins(int marginX, int marginY);
    virtual void setMarginX(int marginX);
    virtual void setMarginY(int marginY);
    virtual void centerOnScreenX();
    virtual void centerOnScreenY();

    // Geometry getters. getParentX/Y are the parent's child origin on the screen.
    virtual int getX() const;
    virtual int getY() const;
    virtual int getWidth() const;
    virtual int getHeight() const;
    virtual int getParentX() const;
    virtual int getParentY() const;
    virtual int getParentWidth() const;
    virtual int getParentHeight() const;
    virtual double getRelativeX() const;
    virtual double getRelativeY() const;
    virtual double getRelativeWidth() const;
    virtual double getRelativeHeight() const;
    virtual int getScreenLeft() const;
    virtual int getScreenRight() const;
    virtual int getScreenTop() const;
    virtual int getScreenBottom() const;

    // Virtual space: a double coordinate space spread over the window's rectangle.
    virtual void setVirtualLeft(double left);
    virtual void setVirtualRight(double right);
    virtual void setVirtualTop(double top);
    virtual void setVirtualBottom(double bottom);
    virtual double getVirtualLeft() const;
    virtual double getVirtualRight() const;
    virtual double getVirtualTop() const;
    virtual double getVirtualBottom() const;
    virtual int virtualToPixelX(double v) const;
    virtual int virtualIntToPixelX(int v) const;
    virtual int virtualToPixelY(double v) const;
    virtual int virtualIntToPixelY(int v) const;
    virtual double virtualToScreenX(double v) const;
    virtual double virtualToScreenY(double v) const;
    virtual double virtualToPixelWidth(double d) const;
    virtual double virtualToPixelHeight(double d) const;
    // The inverse shifts without scaling: exact only where the virtual space is the pixel space.
    virtual int screenToVirtualX(int screenX) const;
    virtual int screenToVirtualY(int screenY) const;
    virtual int localToVirtualX(int x) const;
    virtual int localToVirtualY(int y) const;
    virtual Vector2 getMouseVirtualPosition() const;
    virtual void parentToVirtual(int x, int y, int& virtualX, int& virtualY) const;

    // Alpha. The effective alpha (own alpha times the parent's, 0..1) is what drawing uses.
    virtual void setAlpha(double alpha);
    virtual double getAlpha() const;
    virtual void setEffectiveAlpha(double alpha);
    virtual double getEffectiveAlpha() const;

    // Tooltip.
    virtual void startHover();
    virtual void resetHover();
    virtual void updateTooltipTimer();
    virtual void updateTooltip();
    virtual void setTooltip(bool enabled, const std::string& text);
    virtual void setTooltipDelay(double seconds);

    // Font (not owned; the font table owns it).
    virtual Font* getFont() const;
    virtual void setFontIndex(int index);
    virtual void setFont(Font* font);

    // Layout and input flags.
    virtual void setRelativePositionFlags(bool relativeX, bool relativeY);
    virtual void setRelativeSizeFlags(bool relativeWidth, bool relativeHeight);
    // Horizontal 0 left, 1 right, 4 centre; vertical 2 top, 3 bottom, 4 centre; other values
    // leave that axis's position alone.
    virtual void setAnchors(int horizontal, int vertical);
    virtual int getHorizontalAnchor() const;
    virtual int getVerticalAnchor() const;
    virtual void setRaiseOnClick(bool raise);
    virtual void setMouseTransparent(bool transparent);
    virtual void setModal(bool modal);

    // Children. addChild is the normal way to add a window; the insert forms do not set the parent.
    virtual void addChild(Window* child);
    virtual void removeChild(Window* child);
    virtual void addChildAtBack(Window* child);
    // The by-name and queue forms take effect at the end of this window's tree update.
    virtual void bringChildToFrontByName(const std::string& name);
    virtual void queueBringToFront(Window* child);
    virtual void sendChildToBackByName(const std::string& name);
    virtual void queueSendToBack(Window* child);
    virtual void applyQueuedReorders();

    // Hit testing (points in parent coordinates) and transition.
    virtual bool hitTest(int x, int y) const;
    virtual bool hitTestRelative(double fractionX, double fractionY) const;
    virtual double distanceToCenter(int x, int y) const;
    // Takes ownership; deletes the current transition and attaches the new one.
    virtual void setTransition(Transition* transition);
    virtual Transition* getTransition() const;

    // Drawing and update steps.
    virtual void drawAfterChildren();
    virtual void drawAfterDimming();
    // Called by the manager on the root once per update, and by every window on its children.
    virtual void updateTree();
    virtual void draw();
    virtual Window* nearestChildAt(int x, int y) const;
    virtual void childrenByDistance(int x, int y, std::vector<Window*>& out) const;

    // Mouse, all in the receiver's parent coordinates. Button 1 is the left button.
    virtual void mouseMove(int x, int y, int button, bool moved);
    virtual void mouseDrag(int x, int y, int button, bool moved);
    virtual void mouseEnter(int x, int y, bool buttonDown);
    virtual void mouseLeave(int x, int y, bool buttonDown);
    virtual void mouseDown(int x, int y, int button);
    virtual void mouseUp(int x, int y, int button);
    virtual void mouseUpOutside(int x, int y, int button);
    virtual void dispatchMouseUp(int x, int y, int button, const std::vector<Window*>& candidates);
    virtual void dispatchMouseUpToChildren(int x, int y, int button);
    virtual void mouseReleasedOver(int x, int y, int button);

    // Focus and visibility hooks, and keys, characters and the wheel.
    virtual void onFocus();
    virtual void onUnfocus();
    virtual void onShow();
    virtual void onHide();
    virtual void handleEvent(const GuiEvent& event);

    // State.
    // A window answering true keeps every press, drag, move and leave to itself.
    virtual bool capturesMouse() const;
    virtual bool isPressed() const;
    virtual void focusWithAncestors();
    virtual void setFocused(bool focused);
    virtual bool isFocused() const;
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;
    // False: the parent's draw skips this window and its owner draws it.
    virtual void setAutoDraw(bool autoDraw);
    virtual void setAlwaysOnTop(bool alwaysOnTop);
    virtual bool isAlwaysOnTop() const;
    // A locked window keeps its focus (its children still lose theirs).
    virtual void setFocusLock(bool locked);
    virtual bool isFocusLocked() const;

    // Naming and last steps.
    virtual void setName(const std::string& name);
    virtual std::string getName() const;
    // Direct children only, front to back, exact case-sensitive match.
    virtual Window* findChild(const std::string& name) const;
    virtual bool setChildVisible(const std::string& name, bool visible);
    virtual void layout();
    virtual void updateEffectiveAlpha();
    virtual void noOpHook();

    // Plain accessors beyond the operation table, for owners and tests.
    Window* getParent() const { return m_parent; }
    const std::vector<Window*>& getChildren() const { return m_children; }
    bool isHovered() const { return m_hovered; }
    bool isTooltipShowing() const { return m_tooltipShowing; }
    double getPressTime() const { return m_pressTime; }
    double getMouseFractionX() const { return m_mouseX; }
    double getMouseFractionY() const { return m_mouseY; }
    int getMarginX() const { return m_marginX; }
    int getMarginY() const { return m_marginY; }
    bool isAutoSize() const { return m_autoSize; }
    bool isAutoDraw() const { return m_autoDraw; }
    bool isModal() const { return m_modal; }
    bool isMouseTransparent() const { return m_mouseTransparent; }
    bool getDimBackground() const { return m_dimBackground; }
    const std::string& getTooltipText() const { return m_tooltipText; }

protected:
    // The release sent to children when a capturing window keeps the pointer to itself.
    void releaseChildrenAway(int button);
    // The child a pointer position (local coordinates) goes to: nearest or front-most hit.
    Window* targetAt(int x, int y) const;
    void removeEveryOccurrence(Window* child);

    Window* m_parent = nullptr;
    Transition* m_transition = nullptr;
    // Counts setTransition calls, so the update can tell whether a finished hook replaced it.
    unsigned m_transitionSerial = 0;
    std::string m_name;
    int m_parentX = 0;
    int m_parentY = 0;
    int m_parentWidth = 100;
    int m_parentHeight = 100;
    bool m_relativePositionX = false;
    bool m_relativePositionY = false;
    bool m_relativeSizeWidth = false;
    bool m_relativeSizeHeight = false;
    int m_horizontalAnchor = kAnchorLeft;
    int m_verticalAnchor = kAnchorTop;
    bool m_raiseOnClick = false;
    bool m_mouseTransparent = false;
    bool m_modal = false;
    bool m_autoSize = true;
    bool m_dimBackground = false;
    double m_relativeX = 0.0;
    double m_relativeY = 0.0;
    double m_relativeWidth = 1.0;
    double m_relativeHeight = 1.0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 100;
    int m_height = 100;
    double m_relativeMarginX = 0.0;
    double m_relativeMarginY = 0.0;
    int m_marginX = 0;
    int m_marginY = 0;
    double m_virtualLeft = 0.0;
    double m_virtualRight = 0.0;
    double m_virtualTop = 0.0;
    double m_virtualBottom = 0.0;
    double m_virtualOffsetX = 0.0;
    double m_virtualOffsetY = 0.0;
    double m_parentAlpha = 1.0;
    double m_alpha = 1.0;
    double m_effectiveAlpha = 1.0;
    bool m_tooltipEnabled = false;
    bool m_tooltipShowing = false;
    bool m_hovering = false;
    double m_hoverTime = 0.0;
    double m_tooltipDelay = 0.7;
    double m_tooltipX = 0.0;
    double m_tooltipY = 0.0;
    std::string m_tooltipText = "None";
    Font* m_font = nullptr;
    int m_hitShape = kHitRectangle;
    int m_circleCentreX = 0;
    int m_circleCentreY = 0;
    int m_circleRadius = 0;
    int m_hitX1 = 0;
    int m_hitY1 = 0;
    int m_hitX2 = 0;
    int m_hitY2 = 0;
    bool m_routeToNearestChild = false;
    double m_mouseX = 0.0;
    double m_mouseY = 0.0;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_focusedAtFrameStart = false;
    bool m_visible = true;
    bool m_visibleAtFrameStart = true;
    bool m_autoDraw = true;
    double m_pressTime = 0.0;
    bool m_alwaysOnTop = false;
    bool m_focusLock = false;
    std::vector<Window*> m_children;
    std::vector<Window*> m_bringToFrontQueue;
    std::vector<Window*> m_sendToBackQueue;

private:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

} // namespace PZUI
