/*
 * Builds a fixed two-column menu and routes a click on one of its buttons to the dialog or gallery
 * behind it. Those are separate screens looked up by name, not children of this window. The value
 * in m_openedFrom steers closeToOpener and is handed on to the difficulty dialog, while
 * m_coveredByDialog suppresses drawing. The joystick setting travels from Options into the check
 * box in onShow, and from there back into Options and its file when OK is clicked.
 */
#include "game/screens/OptionsWindow.h"

#include "KMiscTools.h"
#include "game/app/player/Difficulty.h"
#include "game/app/player/Options.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/screens/DifficultyWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/CheckBox.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

FramedDialog::Look optionsLook()
{
    FramedDialog::Look look;
    look.clearsBlack = true;
    return look;
}

const double kCloseSeconds = 0.25;

// The renderer name may be null, which std::string cannot be built from, hence the substitute.
// With build code "7" and no renderer the label reads "1.5.1.0.7.winsdl_RendererNA_r".
std::string buildText()
{
    const char* renderer = KMiscTools::getRendererName();
    return "1.5.1.0." + Options::getInstance()->getBuildCode() + ".winsdl_" +
           std::string(renderer ? renderer : "RendererNA") + "_r";
}

} // namespace

OptionsWindow::OptionsWindow() : FramedDialog(1, "optionswindow", optionsLook())
{
    setTitle(StringTable::getInstance()->getText("options"));
    placeCentred(600, 560);

    m_okButton = makeTextButton(0, "ok", 30, 30, 200, kAnchorCentre, kAnchorBottom);
    m_okButton->setTooltip(true, StringTable::getInstance()->getText("previousscreen"));
    // Rows are 86 pixels apart: 70, 156, 242, 328. Two columns of 260 with side margins of 30
    // leave a 20-pixel gap in the 600-pixel window. High scores and more games share the fourth
    // slot on the left, so showing both would put one over the other.
    m_difficultyButton = makeMenuButton("difficultywindowbutton", "difficultytip", kAnchorLeft, 70);
    m_displayButton = makeMenuButton("displaybutton", "displaybuttontip", kAnchorLeft, 156);
    m_soundButton = makeMenuButton("soundbutton", "soundbuttontip", kAnchorLeft, 242);
    m_highScoresButton = makeMenuButton("highscores", "highscorestip", kAnchorLeft, 328);
    m_moreGamesButton = makeMenuButton("moregamesbutton", nullptr, kAnchorLeft, 328);
    m_gameCentreButton = makeMenuButton("gcgamecenterbutton", nullptr, kAnchorRight, 328);
    m_controlsButton = makeMenuButton("controlsbutton", "controlsbuttontip", kAnchorRight, 70);
    m_bloodButton = makeMenuButton("bloodbutton", "bloodbuttontip", kAnchorRight, 156);
    m_galleryButton = makeMenuButton("gallery", "gallerytip", kAnchorRight, 242);
    // This platform has no online-score, achievement or more-games page to open from here.
    m_highScoresButton->setVisible(false);
    m_moreGamesButton->setVisible(false);
    m_gameCentreButton->setVisible(false);

    // Although hidden, the box still carries the joystick setting: onShow loads it and the OK
    // branch stores it. Without it OK would have no value to write back, so it must exist even
    // where the player cannot see it.
    m_gamepadCheckBox = std::make_unique<PZUI::CheckBox>(1);
    m_gamepadCheckBox->setText("Gamepad");
    placeWidget(*m_gamepadCheckBox, 150, 90, -1, -1, kAnchorLeft, kAnchorTop);
    m_gamepadCheckBox->setVisible(false);
    addChild(m_gamepadCheckBox.get());
    m_gamepadCheckBox->setListener(this);

    m_buildLabel = std::make_unique<PZUI::Label>();
    m_buildLabel->setFontIndex(5);
    m_buildLabel->setColour(0.39, 0.345, 0.0, 0.5);
    placeWidget(*m_buildLabel, 30, 30, -1, -1, kAnchorRight, kAnchorBottom);
    m_buildLabel->setText(buildText());
    addChild(m_buildLabel.get());
}

OptionsWindow::~OptionsWindow() = default;

std::unique_ptr<PZUI::TextButton> OptionsWindow::makeMenuButton(const char* key, const char* tooltipKey,
                                                                int horizontalAnchor, int marginY)
{
    std::unique_ptr<PZUI::TextButton> button = makeTextButton(0, key, 30, marginY, 260, horizontalAnchor, kAnchorTop);
    // A null key leaves the button without a tooltip; the string table is not asked for one.
    if (tooltipKey)
        button->setTooltip(true, StringTable::getInstance()->getText(tooltipKey));
    return button;
}

void OptionsWindow::draw()
{
    if (m_coveredByDialog)
        return;
    FramedDialog::draw();
}

void OptionsWindow::drawAfterChildren()
{
    // The name goes on top of the difficulty button, so it is left out whenever that button is
    // hidden. It is read from Options at each draw, which lets a change of difficulty show without
    // any notification, and it uses the window's effective alpha to fade along with it.
    if (!m_difficultyButton || !m_difficultyButton->isVisible())
        return;
    Font* font = Fonts::getInstance()->getFont(3);
    if (!font)
        return;
    const std::string name =
        StringTable::getInstance()->getText(difficultyToString(Options::getInstance()->getDifficulty()));
    font->setColour(1.0, 1.0, 1.0, getEffectiveAlpha());
    font->drawCentred(name, m_difficultyButton->getScreenLeft(), m_difficultyButton->getScreenRight(),
                      m_difficultyButton->getScreenTop() + 54);
}

void OptionsWindow::onShow()
{
    m_gamepadCheckBox->setToggled(Options::getInstance()->getJoystickOnNew());
    FramedDialog::onShow();
}

void OptionsWindow::prepareGallery()
{
    ImageMaps* maps = ImageMaps::getInstance();
    // The marks come first because the load step that follows has to find the maps marked as
    // needed. The sway grids and the eaten totals are prepared after it, and the gallery opens
    // once this has returned.
    maps->setAllNeeded(true);
    maps->loadUnloadNeeded();
    ElementEntityDefs::getInstance()->createPlantSwayGrids();
    EatenEntityDefs::getInstance()->createPlantSwayGrids();
    TotalEntitiesEaten::getInstance()->refreshForGallery();
}

void OptionsWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_okButton.get()) {
        // With an opener that closeToOpener does not know, the menu stays open, yet the settings
        // below are still stored and applied.
        closeToOpener();
        Options* options = Options::getInstance();
        options->setJoystickOnNew(m_gamepadCheckBox->isToggled());
        options->writeXML();
        // Joysticks are switched by the stored option rather than by the box, so the input state
        // follows what Options now holds.
        if (options->getJoystickOnNew())
            PZUI::Input::getInstance()->enableJoysticks();
        else
            PZUI::Input::getInstance()->disableJoysticks();
    } else if (sender == m_difficultyButton.get()) {
        // The difficulty dialog needs the same opener as this menu, so it is told before it is
        // shown.
        if (auto* difficulty = dynamic_cast<DifficultyWindow*>(findScreen("difficultywindow")))
            difficulty->setOpenedFrom(m_openedFrom);
        openDialog(*this, "difficultywindow");
    } else if (sender == m_displayButton.get()) {
        openDialog(*this, "displaywindow");
    } else if (sender == m_soundButton.get()) {
        openDialog(*this, "soundwindow");
    } else if (sender == m_controlsButton.get()) {
        openDialog(*this, "controlswindow");
    } else if (sender == m_bloodButton.get()) {
        // The blood screen is reached by an overlay that runs on this window first and then on the
        // other, 0.25 seconds for either half, instead of the slide that openDialog uses.
        PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, PZUI::Transition::kNone, 0.0, kCloseSeconds);
        PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, kCloseSeconds);
        PZUI::Window* blood = findScreen("bloodwindow");
        if (blood)
            blood->setFocusLock(true);
        chainTransitions(*this, out, in, blood);
        setFocusLock(false);
    } else if (sender == m_galleryButton.get()) {
        prepareGallery();
        openDialog(*this, "entitygallery");
    }
}

void OptionsWindow::closeToOpener()
{
    Manager* manager = Manager::getInstance();
    // Here the menu slides out under the overlay, and the main menu is raised before the
    // transitions start so that it is already in front of the other screens when its own half
    // begins.
    if (m_openedFrom == kOpenedFromMainMenu) {
        PZUI::Transition* out =
            makeTransition(PZUI::Transition::kOverlayIn, PZUI::Transition::kSlideOut, 90.0, kCloseSeconds);
        PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 90.0, kCloseSeconds);
        PZUI::Window* menu = findScreen("mainmenu");
        if (menu)
            menu->setFocusLock(true);
        manager->bringWindowToFront("mainmenu");
        chainTransitions(*this, out, in, menu);
        setFocusLock(false);
    } else if (m_openedFrom == kOpenedFromGame) {
        PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, PZUI::Transition::kNone, 0.0, kCloseSeconds);
        PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, kCloseSeconds);
        PZUI::Window* game = findScreen("gamewindow");
        PZUI::Window* paused = findScreen("gamepaused");
        // The game window and the pause dialog both return together, so both take the focus lock
        // before this menu gives up its own.
        if (game)
            game->setFocusLock(true);
        if (paused)
            paused->setFocusLock(true);
        chainTransitions(*this, out, in, game);
        setFocusLock(false);
        manager->bringWindowToFront("optionswindow");
        // The chain has room for one target, the game window, so the pause dialog gets a
        // transition of its own. Its 0.5 seconds equal the two chained halves of 0.25. It is
        // created only when there is a window to take it.
        if (paused)
            paused->setTransition(makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.5));
    }
}
