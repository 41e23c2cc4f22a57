#pragma once

#include <string>
#include <vector>

#include "pzui/Window.h"

class ImageMapCellRef;

namespace PZUI {

// The framed dialog window: paints its own frame behind its children and can carry an upper-case
// title. Style 1 (every dialog of the game) is a flat 16-pixel border with riveted edges and blue
// corners around a yellow fill; style 0 is tiled from the small-window skin with a one-line title
// and an untinted fill.
// Any other style draws no frame.
class FancyWindow : public Window {
public:
    static constexpr int kSkinnedFrame = 0;
    static constexpr int kBorderFrame = 1;
    static constexpr int kBorderWidth = 16;
    static constexpr int kRivetSpacing = 40;

    FancyWindow(int style, bool titled, const std::string& title);
    // Deletes every owned widget.
    ~FancyWindow() override;

    // Upper-cases the text; an empty text removes the title but keeps the band height. A title
    // sets the band height to its wrapped height plus 24 (just 24 without a title font), measured
    // again whenever the window's width changes until a band height is set explicitly.
    void setTitle(const std::string& text);
    const std::string& getTitle() const { return m_title; }
    bool isTitled() const { return m_titled; }
    // Fixes the band height; the title then keeps its top at 60 minus its height.
    void setTitleBandHeight(int height);
    int getTitleBandHeight() const { return m_titleBandHeight; }
    bool isTitleBandHeightExplicit() const { return m_titleBandHeightExplicit; }
    // False draws only the frame, no background fill.
    void setTiledFill(bool fill) { m_fill = fill; }
    // The border frame never uses its screen-wide and screen-tall variants for this window.
    void setSuppressSizeVariants(bool suppress) { m_suppressSizeVariants = suppress; }
    // A window up to 32 pixels smaller than the screen still counts as screen-sized.
    void setScreenSizeSlack(bool slack) { m_screenSizeSlack = slack; }
    int getStyle() const { return m_style; }

    // The window deletes the widget in its destructor (null is ignored).
    void addOwnedWidget(Window* widget);

    virtual void drawFrame();
    virtual void drawSkinnedFrame();
    virtual void drawBorderFrame();

    // The frame, then the window with its children on top.
    void draw() override;
    void setWidth(int width) override;
    void setRelativeWidth(double relativeWidth) override;
    void layout() override;
    // Presses on the frame are ordinary window presses (the frame cannot be dragged).
    void mouseDown(int x, int y, int button) override;

private:
    int titleFontIndex() const;
    // Wrapped height of the title between the insets; 0 without a font.
    int measureTitleHeight() const;
    void measureTitleBand();
    void remeasureTitleBandIfResized();
    void drawRivets(int left, int top, int right, int bottom, int cornerWidth, bool tall, bool wide);

    int m_style = kBorderFrame;
    bool m_titled = false;
    std::string m_title;
    int m_titleLeftInset = 20;
    int m_titleRightInset = 20;
    int m_titleOffset = 22;
    int m_titleBandHeight = 60;
    // The width the band was measured at; -1 when it still waits for the title font.
    int m_titleMeasuredWidth = -1;
    bool m_titleBandHeightExplicit = false;
    bool m_fill = true;
    bool m_suppressSizeVariants = false;
    bool m_screenSizeSlack = false;
    ImageMapCellRef* m_corner = nullptr;
    ImageMapCellRef* m_topEdge = nullptr;
    ImageMapCellRef* m_leftEdge = nullptr;
    ImageMapCellRef* m_fillCell = nullptr;
    ImageMapCellRef* m_rivet = nullptr;
    std::vector<Window*> m_ownedWidgets;
};

} // namespace PZUI
