/*
 * Supplies the shared frame for dialogs, with its behaviour picked by the Look given to the
 * constructor. The hit tests, draw(), update() and transitionFinished() each read one setting from
 * it, so a derived class that overrides one must call this version to keep that behaviour. The
 * make functions create widgets, attach them to the dialog and hand their ownership to the caller.
 */
#include "game/screens/FramedDialog.h"

#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"

FramedDialog::FramedDialog(int style, const std::string& name, const Look& look)
    : PZUI::FancyWindow(style, false, std::string())
    , m_look(look)
{
    setName(name);
    setFocusLock(false);
    setRaiseOnClick(false);
}

FramedDialog::~FramedDialog() = default;

bool FramedDialog::hitTest(int x, int y) const
{
    return m_look.modal ? dialogHitTest(*this, x, y) : PZUI::FancyWindow::hitTest(x, y);
}

bool FramedDialog::hitTestRelative(double fractionX, double fractionY) const
{
    return m_look.modal ? dialogHitTestRelative(*this, fractionX, fractionY)
                        : PZUI::FancyWindow::hitTestRelative(fractionX, fractionY);
}

void FramedDialog::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    // The backdrop is painted before the frame so that the frame lies on top of it; the visibility
    // test above keeps a hidden dialog from covering the screen.
    switch (m_look.backdrop) {
    case Backdrop::Opaque:
        fillOpaqueBackdrop(*this);
        break;
    case Backdrop::Dimmed:
        fillDimmedBackdrop(*this);
        break;
    case Backdrop::None:
        break;
    }
    PZUI::FancyWindow::draw();
}

void FramedDialog::update()
{
    if (m_look.clearsBlack)
        updateWithBlackClear(*this);
    else
        PZUI::FancyWindow::update();
}

void FramedDialog::transitionFinished(bool endsVisible)
{
    if (m_look.coversOptions)
        coverOptionsWhenShown(endsVisible);
}

void FramedDialog::placeCentred(int width, int height)
{
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(width);
    setHeight(height);
    setAnchors(kAnchorCentre, kAnchorCentre);
}

// The caller has to store the result: the dialog gets only a bare pointer, and dropping the result
// destroys the button at once. Clicks arrive in the derived class's buttonClicked().
std::unique_ptr<PZUI::TextButton> FramedDialog::makeTextButton(int style, const std::string& key, int marginX,
                                                               int marginY, int width, int horizontalAnchor,
                                                               int verticalAnchor)
{
    auto button = std::make_unique<PZUI::TextButton>(style);
    button->setText(screenText(key));
    placeWidget(*button, marginX, marginY, width, -1, horizontalAnchor, verticalAnchor);
    addChild(button.get());
    button->setListener(this);
    return button;
}

std::unique_ptr<PZUI::TextBox> FramedDialog::makeMessage(const std::string& key, int marginX, int marginY,
                                                         int width, int height, int verticalAnchor)
{
    auto message = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignCentre, PZUI::TextBox::kAlignCentre);
    // An alpha of 0 leaves the box without a visible background, so the frame shows behind the
    // text.
    message->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    message->setText(screenText(key));
    placeWidget(*message, marginX, marginY, width, height, kAnchorCentre, verticalAnchor);
    addChild(message.get());
    return message;
}
