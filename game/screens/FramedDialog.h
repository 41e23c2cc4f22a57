#pragma once

#include <memory>
#include <string>

#include "pzui/FancyWindow.h"
#include "pzui/Listener.h"

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// The base of the framed dialogs of the front end: a frame window that listens to its own widgets
// and takes the shared behaviour its Look asks for (modal hit test, backdrop, black clear, covering
// the options menu). Created hidden or shown by its owner; widgets report to the Listener part.
class FramedDialog : public PZUI::FancyWindow, public PZUI::Listener {
public:
    enum class Backdrop { None, Opaque, Dimmed };

    struct Look {
        bool modal = true;
        Backdrop backdrop = Backdrop::None;
        bool clearsBlack = false;
        bool coversOptions = false;
    };

    // Named, with the focus lock and raise-on-click off.
    FramedDialog(int style, const std::string& name, const Look& look);
    ~FramedDialog() override;

    bool hitTest(int x, int y) const override;
    bool hitTestRelative(double fractionX, double fractionY) const override;
    // The backdrop, then the frame and the children.
    void draw() override;
    void update() override;
    void transitionFinished(bool endsVisible) override;

protected:
    // The size in pixels, centred on the screen both ways. The focus lock is left as it is: a
    // shown dialog placed again stays modal and keeps hearing its keys.
    void placeCentred(int width, int height);
    // A child text button of the style with the string-table text of `key`, placed by margins and
    // anchors, reporting to this dialog. The height is the style's.
    std::unique_ptr<PZUI::TextButton> makeTextButton(int style, const std::string& key, int marginX, int marginY,
                                                     int width, int horizontalAnchor, int verticalAnchor);
    // A centred, background-less child text box with the string-table text of `key`.
    std::unique_ptr<PZUI::TextBox> makeMessage(const std::string& key, int marginX, int marginY, int width,
                                               int height, int verticalAnchor);

private:
    Look m_look;
};
