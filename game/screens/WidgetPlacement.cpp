/*
 * Places widgets by pixel margins and builds the frame, slider and caption of a framed slider. The
 * three makers go through placeWidget() and line up only when they are given the same frameTop.
 * The dialog receives a plain pointer and the caller the owning one, so the caller must keep the
 * result while the dialog still uses it.
 */
#include "game/screens/WidgetPlacement.h"

#include "pzui/Font.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/Label.h"
#include "pzui/Slider.h"
#include "pzui/StringTable.h"
#include "pzui/Window.h"

#include <algorithm>

namespace {

constexpr int kCaptionRise = 20;
constexpr int kCaptionGap = 2;

} // namespace

void placeWidget(PZUI::Window& widget, int marginX, int marginY, int width, int height, int horizontalAnchor,
                 int verticalAnchor)
{
    widget.setRelativePositionFlags(false, false);
    widget.setRelativeSizeFlags(false, false);
    widget.setMargins(marginX, marginY);
    if (width >= 0)
        widget.setWidth(width);
    if (height >= 0)
        widget.setHeight(height);
    widget.setAnchors(horizontalAnchor, verticalAnchor);
}

std::unique_ptr<PZUI::GraphicGroupBox> makeSliderFrame(PZUI::Window& dialog, int frameTop)
{
    auto frame = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*frame, 30, frameTop, 340, 100, PZUI::Window::kAnchorCentre, PZUI::Window::kAnchorTop);
    dialog.addChild(frame.get());
    return frame;
}

std::unique_ptr<PZUI::Slider> makeFramedSlider(PZUI::Window& dialog, int frameTop, const std::string& lowKey,
                                               const std::string& highKey)
{
    StringTable* strings = StringTable::getInstance();
    auto slider = std::make_unique<PZUI::Slider>(1);
    slider->setLabels(strings->getText(lowKey), strings->getText(highKey));
    // The width is the frame's 340 less 6 on each side, and -1 keeps the slider's own height. The
    // slider hangs from the left edge while the frame is centred, so the inset holds only where
    // the frame starts 30 pixels in.
    placeWidget(*slider, 36, frameTop + 4, 328, -1, PZUI::Window::kAnchorLeft, PZUI::Window::kAnchorTop);
    dialog.addChild(slider.get());
    return slider;
}

std::unique_ptr<PZUI::Label> makeSliderCaption(PZUI::Window& dialog, int frameTop, const std::string& key)
{
    auto caption = std::make_unique<PZUI::Label>();
    caption->setText(StringTable::getInstance()->getText(key));
    // Twenty pixels above its frame, or higher where the font's line is taller than that: the
    // frame's top line would otherwise run through the caption's letters.
    int top = frameTop - kCaptionRise;
    // For a frameTop of 100, a line height of 16 gives min(80, 82) and stays at 80, while 24 gives
    // min(80, 74) and moves up to 74.
    if (Font* font = caption->getFont())
        top = std::min(top, frameTop - font->getLineHeight() - kCaptionGap);
    placeWidget(*caption, 30, top, -1, -1, PZUI::Window::kAnchorCentre, PZUI::Window::kAnchorTop);
    dialog.addChild(caption.get());
    return caption;
}
