/*
 * Shows a tip as text, with an optional picture at its left, over the running game. The text and
 * image name are plain fields; they reach the widgets in relayout, which runs each time the window
 * gains focus and sizes the window to fit. The button, the keys and the joystick all end in close,
 * which slides the window out and hands focus and pointer back to the game. onHide unloads the
 * picture, and the next relayout loads it again.
 */
#include "game/screens/TipWindow.h"

#include "KInput.h"
#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/ChunkedImage.h"
#include "pzui/ChunkedImageWindow.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

#include <algorithm>

namespace {

FramedDialog::Look tipLook()
{
    FramedDialog::Look look;
    look.modal = false;
    return look;
}

const int kTextWidth = 460;
const int kTextHeight = 300;
const int kMargin = 30;

} // namespace

TipWindow::TipWindow() : FramedDialog(1, "tipwindow", tipLook())
{
    // The frame's own title; the first relayout takes it away again.
    PZUI::FancyWindow::setTitle(StringTable::getInstance()->getText("tip"));
    placeCentred(360, 340);
    setModal(true);

    m_continueButton = makeTextButton(0, "continue", kMargin, kMargin, 250, kAnchorRight, kAnchorBottom);
    m_continueButton->setTooltip(true, StringTable::getInstance()->getText("tipcontinuetip"));
    m_continueButton->setAlwaysOnTop(true);

    m_textBox = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignCentre, 0);
    m_textBox->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_textBox->setLineSpacing(8);
    m_textBox->setMouseTransparent(true);
    placeWidget(*m_textBox, 0, kMargin, kTextWidth, kTextHeight, kAnchorCentre, kAnchorTop);
    addChild(m_textBox.get());

    m_picture = std::make_unique<PZUI::ChunkedImageWindow>();
    placeWidget(*m_picture, kMargin, kMargin, -1, -1, kAnchorLeft, kAnchorTop);
    addChild(m_picture.get());
}

TipWindow::~TipWindow() = default;

// Empties the fields alone; the widgets keep their old content until the next relayout.
void TipWindow::clear()
{
    m_title.clear();
    m_text.clear();
    m_image.clear();
}

void TipWindow::loadImage()
{
    // Only a script names the picture; what its loading logs is the scripts' to answer for.
    const ScriptManager::ScriptCausedLines scriptCaused;
    if (m_image.empty()) {
        m_picture->unload();
        return;
    }
    // A changed name replaces the image. With the same name load still runs, because onHide has
    // unloaded the picture in the meantime.
    if (m_picture->getImageFile() != m_image) {
        m_picture->unload();
        m_picture->setSingleImage(Paths::getInstance()->getGraphicsFolder(), m_image);
    }
    m_picture->load();
}

void TipWindow::relayout()
{
    PZUI::FancyWindow::setTitle(std::string());
    m_textBox->setText(m_text);
    loadImage();
    // The text box has to take in the new text before its content height is read. Both layouts use
    // the same text width, so the height measured here holds for either.
    m_textBox->update();
    const int textHeight = m_textBox->getContentHeight();
    // A picture file that could not be read leaves an image of no size: laid out as no picture.
    const ChunkedImage* image = m_picture->isLoaded() ? m_picture->getImage() : nullptr;
    if (!image || image->getWidth() <= 0) {
        m_picture->setVisible(false);
        placeWidget(*m_textBox, 0, kMargin, kTextWidth, kTextHeight, kAnchorCentre, kAnchorTop);
        m_textBox->setAlignment(PZUI::TextBox::kAlignCentre, 0);
        // Leaves 30 on each side of the text. A text 100 high gives a window of 520 by 244.
        setWidth(kTextWidth + 60);
        setHeight(textHeight + 144);
        m_continueButton->setAnchors(kAnchorCentre, kAnchorBottom);
        return;
    }
    m_picture->setVisible(true);
    const int pictureWidth = m_picture->getWidth();
    const int pictureHeight = m_picture->getHeight();
    // Across: margin 30, picture, gap 20, text 460, margin 30. A picture of 200 by 150 puts the
    // text at 250 and makes the window 740 wide. With a text 100 high, the height is the larger of
    // 264 and 210, so 264.
    placeWidget(*m_textBox, pictureWidth + 50, kMargin, kTextWidth, kTextHeight, kAnchorLeft, kAnchorTop);
    m_textBox->setAlignment(PZUI::TextBox::kAlignLeft, 0);
    setWidth(pictureWidth + 80 + kTextWidth);
    setHeight(std::max(textHeight + 164, pictureHeight + 60));
    m_continueButton->setAnchors(kAnchorRight, kAnchorBottom);
}

void TipWindow::close()
{
    setTransition(makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut, 90.0, 0.3));
    setFocusLock(false);
    // The parent is normally asked first; if it is not a game window, the running game is used.
    // With neither, the tip still closes.
    GameWindow* game = dynamic_cast<GameWindow*>(getParent());
    if (!game)
        game = GameWindow::getRunning();
    if (game) {
        game->setFocusLock(true);
        game->setTipActive(false);
    }
    // The question about touch controls, when it is up, needs the pointer free for its buttons.
    const bool questionUp = game && game->isTabletOfferShown();
    // Relative mouse mode is switched on for control method type 0 alone; with other types the
    // pointer mode stays as it is.
    if (!questionUp && Options::getInstance()->getEffectiveControlMethodType() == 0)
        PZUI::Input::getInstance()->setRelativeMouseMode(true);
}

void TipWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    Manager* manager = Manager::getInstance();
    // Tints the whole screen at half the window's alpha before the frame is drawn, so the tint
    // fades along with the window.
    Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(),
                                    defaultColourRed(), defaultColourGreen(), defaultColourBlue(),
                                    0.5 * getEffectiveAlpha());
    FramedDialog::draw();
}

void TipWindow::update()
{
    FramedDialog::update();
    // Without the transition test, a button held down would start the closing anew on every
    // update.
    if (isVisible() && !getTransition() && PZUI::Input::getInstance()->findJoystickWithAPressed())
        close();
}

void TipWindow::handleEvent(const GuiEvent& event)
{
    // Reacts to the release of the key, not the press. The event then goes straight to
    // PZUI::Window.
    if (event.type == GuiEvent::kKeyUp && (event.key == kKeyEscape || event.key == kKeyReturn))
        close();
    PZUI::Window::handleEvent(event);
}

void TipWindow::onFocus()
{
    // The layout comes before the base class call, so the window has its new size by then. Fields
    // must be filled before focus arrives.
    relayout();
    FramedDialog::onFocus();
}

void TipWindow::onHide()
{
    m_picture->unload();
    FramedDialog::onHide();
}

void TipWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_continueButton.get())
        close();
}
