#pragma once

#include <memory>
#include <string>

namespace PZUI {
class GraphicGroupBox;
class Label;
class Slider;
class Window;
} // namespace PZUI

// Places a widget in pixels by its margins from the anchored edges of its parent. A width or height
// below 0 leaves that size as the widget has it (buttons keep their style's height, labels their
// text's size).
void placeWidget(PZUI::Window& widget, int marginX, int marginY, int width, int height, int horizontalAnchor,
                 int verticalAnchor);

// The framed sliders of the settings dialogs: a 340 x 100 frame centred frameTop pixels below the
// dialog's top, the slider inside it (6 pixels in, 4 down) with the texts of its end labels, and the
// caption 20 pixels above the frame (higher when its font's line is taller, so that it stays clear
// of the frame). Each is added to the dialog.
std::unique_ptr<PZUI::GraphicGroupBox> makeSliderFrame(PZUI::Window& dialog, int frameTop);
std::unique_ptr<PZUI::Slider> makeFramedSlider(PZUI::Window& dialog, int frameTop, const std::string& lowKey,
                                               const std::string& highKey);
std::unique_ptr<PZUI::Label> makeSliderCaption(PZUI::Window& dialog, int frameTop, const std::string& key);
