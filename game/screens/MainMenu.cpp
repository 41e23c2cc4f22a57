/*
 * Builds the title screen's widgets from design coordinates and passes control to other screens.
 * The buttons report to buttonClicked, which picks the action by comparing the sender with the
 * stored pointers; update adds the controller press, the advertisement and the welcome text. A
 * hand-over finds its target first, then gives it the focus lock, chains the two transitions and
 * drops the menu's own lock. The widgets are owned by this class's unique pointers, while the
 * window tree gets raw pointers to them.
 */
#include "game/screens/MainMenu.h"

#include "KEngine.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/SplashAdWindow.h"
#include "pzui/ChunkedImage.h"
#include "pzui/FancyWindow.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GraphicButton.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/Languages.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

namespace {

// The design frame is 1024 pixels wide; the background picture 1366, with the frame in its middle.
const double kSmallScale = 800.0 / 1024.0;
// The three widths belong together: the inset is (1366 - 1024) / 2 = 171, and the small background
// is 1366 x 800 / 1024 = 1067.19, cut to 1067. A picture of another width needs all of them
// changed.
const int kBackgroundWidth = 1366;
const int kDesignInset = (1366 - 1024) / 2;
const int kSmallBackgroundWidth = 1067;
const double kHandOverSeconds = 0.25;
const double kExitDialogSeconds = 0.3;
const double kUpwards = 90.0;

const char* const kVersion = "1, 5, 1, 0";

// Row i describes button i of m_developerButtons, and the index is also what openDeveloperWindow
// takes, so the order ties the two arrays together.
struct DeveloperButtonRow {
    const char* caption;
    const char* windowName;
    int marginY;
};

// Developer tools that this game does not ship: the buttons stay hidden, and a press finds no window.
const DeveloperButtonRow kDeveloperButtons[MainMenu::kDeveloperButtonCount] = {
    {"Level Editor", "leveleditor", 200},
    {"Animations", "animationeditor", 225},
    {"Skeleton", "skeletoneditor", 250},
    {"Entity Def Editor", "elemententitydefeditor", 275},
    {"Old Ent Def Editor", "entitydefeditor", 300},
};

bool isSmallScreen() { return Options::getInstance()->isSmallScreen(); }

// The distance from the left edge of the menu area to the design frame. A layout width of 1366
// gives 171 - 0 = 171, a width of 1280 gives 171 - 43 = 128, and a width of 1024 gives 171 - 171 =
// 0.
int designShift()
{
    return kDesignInset - (kBackgroundWidth - Options::getInstance()->getMenuLayoutWidth()) / 2;
}

// Design length to small-screen length: 412 becomes 321.875 and so 322.
int scaled(int value) { return roundToInt(value * kSmallScale); }

} // namespace

MainMenu::MainMenu(const std::string& graphicsFolder)
{
    Options* options = Options::getInstance();
    const int width = options->getMenuLayoutWidth();
    const int height = options->getLayoutHeight();

    setName("mainmenu");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(width);
    setHeight(height);
    setAnchors(kAnchorCentre, kAnchorCentre);
    setDimBackground(true);

    // The frame exists just when the menu area leaves part of the screen free; otherwise the
    // pointer stays null, which drawAfterDimming checks. Both windows are centred, so the extra 32
    // pixels put 16 on each side.
    if (width < options->getScreenWidth() || height < options->getScreenHeight()) {
        m_frameWindow = std::make_unique<PZUI::FancyWindow>(PZUI::FancyWindow::kBorderFrame, false, std::string());
        m_frameWindow->setRelativePositionFlags(false, false);
        m_frameWindow->setRelativeSizeFlags(false, false);
        m_frameWindow->setWidth(width + 32);
        m_frameWindow->setHeight(height + 32);
        m_frameWindow->setAnchors(kAnchorCentre, kAnchorCentre);
        m_frameWindow->setMouseTransparent(true);
        m_frameWindow->setTiledFill(false);
        // Automatic drawing is off because drawAfterDimming draws the frame itself.
        m_frameWindow->setAutoDraw(false);
        m_frameWindow->setScreenSizeSlack(true);
        addChild(m_frameWindow.get());
    }

    m_playButton = makeImageButton("playbutton", "singleplayer", "singleplayertip", kAnchorBottom, 412, 5);
    m_twoPlayerButton = makeImageButton("2playerbutton", "twoplayer", "twoplayertip", kAnchorBottom, 198, 5);
    m_moreGamesButton = makeImageButton("moregamesbutton", "moregames", "", kAnchorBottom, 198, 5);
    m_optionsButton = makeImageButton("optionsbutton", "options", "optionstip", kAnchorBottom, 643, 4);
    m_exitButton = makeImageButton("exitbutton", "exit", "exittip", kAnchorBottom, 847, 17);
    // The two-player and more-games buttons have the same design position, 198, 5, so exactly one
    // of them may be visible.
    const bool phone = options->isIPhoneDevice();
    m_twoPlayerButton->setVisible(!phone);
    m_moreGamesButton->setVisible(phone);
    m_exitButton->setVisible(true);

    m_noticeLabel = std::make_unique<PZUI::Label>();
    m_noticeLabel->setText(screenText("copyrightnotice"));
    m_noticeLabel->setFontIndex(5);
    m_noticeLabel->setColour(0.0, 0.0, 0.0, 0.2);
    m_noticeLabel->setAnchors(kAnchorRight, kAnchorTop);
    m_noticeLabel->setMargins(6, 2);
    m_noticeLabel->setAlwaysOnTop(true);
    addChild(m_noticeLabel.get());

    // Design units, converted in place before use. On a small screen the box becomes 270, 498 with
    // size 270 x 19; on a larger one x alone changes.
    int boxX = 346;
    int boxY = 638;
    int boxWidth = 346;
    int boxHeight = 24;
    scaleLayoutRect(boxX, boxY, boxWidth, boxHeight);
    m_welcomeBox = std::make_unique<PZUI::Window>();
    m_welcomeBox->setMargins(boxX, boxY);
    m_welcomeBox->setWidth(boxWidth);
    m_welcomeBox->setHeight(boxHeight);
    addChild(m_welcomeBox.get());
    m_welcomeLabel = std::make_unique<PZUI::Label>();
    m_welcomeLabel->setFontIndex(isSmallScreen() ? 5 : 3);
    m_welcomeLabel->setRelativePositionFlags(false, false);
    m_welcomeLabel->setAnchors(kAnchorCentre, kAnchorCentre);
    m_welcomeLabel->setColour(1.0, 1.0, 1.0, 1.0);
    m_welcomeLabel->setShadow(true, -1, -1);
    m_welcomeLabel->setShadowColour(0.0, 0.0, 0.0, 0.3);
    // The label is a child of the box and centred in it, so it stays in the middle whatever the
    // length of the player's name.
    m_welcomeBox->addChild(m_welcomeLabel.get());

    m_changePlayerButton = makeImageButton("changeplayericon", "", "changeplayertip", kAnchorTop, 624, 642);
    m_welcomeBox->setVisible(true);
    m_changePlayerButton->setVisible(true);

    for (int i = 0; i < kDeveloperButtonCount; ++i) {
        auto button = std::make_unique<PZUI::TextButton>(PZUI::TextButton::kSmall);
        button->setText(kDeveloperButtons[i].caption);
        button->setAnchors(kAnchorRight, kAnchorTop);
        button->setMargins(20, kDeveloperButtons[i].marginY);
        button->setWidth(150);
        button->setVisible(false);
        addChild(button.get());
        m_developerButtons[static_cast<size_t>(i)] = std::move(button);
    }

    m_versionLabel = std::make_unique<PZUI::Label>();
    m_versionLabel->setText(buildVersionText());
    m_versionLabel->setRelativePositionFlags(false, false);
    m_versionLabel->setAnchors(kAnchorLeft, kAnchorTop);
    m_versionLabel->setMargins(70, 300);
    m_versionLabel->setAlwaysOnTop(true);
    m_versionLabel->setVisible(false);
    addChild(m_versionLabel.get());

    m_background = std::make_unique<ChunkedImage>();
    const std::string folder = graphicsFolder.empty() ? Paths::getInstance()->getGraphicsFolder() : graphicsFolder;
    // A failed load is logged and the menu carries on; draw tests isLoaded and leaves the picture
    // out.
    if (!m_background->load(folder, "main_page_wide"))
        KEngine::logMessage("%s", "Main menu: no background picture 'main_page_wide'");

    // All these buttons are dereferenced here, so the loop has to follow their creation. A new
    // button must be added to this list as well, or its clicks do not reach buttonClicked.
    for (PZUI::GraphicButton* button : {m_playButton.get(), m_twoPlayerButton.get(), m_optionsButton.get(),
                                        m_exitButton.get(), m_moreGamesButton.get(), m_changePlayerButton.get()})
        button->setListener(this);
    for (auto& button : m_developerButtons)
        button->setListener(this);
}

MainMenu::~MainMenu() = default;

// Creates a button, adds it to the menu and places it. An unknown cell is logged and the button is
// made all the same. The caller must store the result, since the returned pointer is the owner and
// the menu's child list holds the raw one.
std::unique_ptr<PZUI::GraphicButton> MainMenu::makeImageButton(const std::string& cell, const std::string& captionKey,
                                                               const std::string& tooltipKey, int verticalAnchor,
                                                               int designX, int designY)
{
    if (!ImageMaps::getInstance()->hasCell(cell))
        KEngine::logMessage("%s", ("Main menu: no picture '" + cell + "'").c_str());
    auto button = std::make_unique<PZUI::GraphicButton>();
    // One picture serves all four states, so the darker down colour is what marks a press.
    button->setImages(cell, cell, cell, cell);
    // An empty key leaves the caption or tooltip unset; the change-player icon has no caption, for
    // example.
    if (!captionKey.empty())
        button->setCaption(screenText(captionKey));
    if (!tooltipKey.empty())
        button->setTooltip(true, screenText(tooltipKey));
    button->setDownColour(0.8, 0.8, 0.8, 1.0);
    button->setMargins(0, 0);
    button->setAnchors(kAnchorLeft, verticalAnchor);
    addChild(button.get());
    // Placing comes after the images are set, because on a small screen placeWidget scales the
    // size the widget has at that moment.
    placeWidget(*button, designX, designY);
    return button;
}

// Call this once per widget: on a small screen it scales the current size, so a second call would
// shrink a width of 100 to 78 and then to 61. The design position is passed in afresh and has no
// such limit. On a larger screen the size is left alone.
void MainMenu::placeWidget(PZUI::Window& widget, int x, int y)
{
    if (isSmallScreen()) {
        widget.setWidth(scaled(widget.getWidth()));
        widget.setHeight(scaled(widget.getHeight()));
        widget.setMargins(scaled(x), scaled(y));
        return;
    }
    widget.setMargins(x + designShift(), y);
}

void MainMenu::scaleLayoutRect(int& x, int& y, int& width, int& height)
{
    if (isSmallScreen()) {
        x = scaled(x);
        y = scaled(y);
        width = scaled(width);
        height = scaled(height);
        return;
    }
    // The design frame is shifted sideways and not scaled here, so y, width and height stay as
    // they are.
    x += designShift();
}

std::string MainMenu::buildVersionText() { return std::string("Version: ") + kVersion + " " + "OpenGL "; }

// Senders are told apart by pointer, not by name. A null or unknown sender does nothing.
void MainMenu::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    if (sender == m_playButton.get() || sender == m_twoPlayerButton.get()) {
        startLevelSelect(sender);
    } else if (sender == m_optionsButton.get()) {
        openOptions();
    } else if (sender == m_exitButton.get()) {
        openExitConfirmation();
    } else if (sender == m_moreGamesButton.get()) {
        Manager::getInstance()->openMoreGamesPage();
    } else if (sender == m_changePlayerButton.get()) {
        openChangePlayer();
    } else {
        for (int i = 0; i < kDeveloperButtonCount; ++i) {
            if (sender == m_developerButtons[static_cast<size_t>(i)].get()) {
                openDeveloperWindow(i);
                return;
            }
        }
    }
}

// The lookup comes before any change, so when the target does not exist the menu keeps its focus
// lock and remains usable.
PZUI::Window* MainMenu::handOverTo(const std::string& name)
{
    PZUI::Window* target = findScreen(name);
    if (!target)
        return nullptr;
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kHandOverSeconds);
    PZUI::Transition* in =
        makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kSlideIn, kUpwards, kHandOverSeconds);
    Manager::getInstance()->bringWindowToFront("mainmenu");
    target->setFocusLock(true);
    chainTransitions(*this, out, in, target);
    setFocusLock(false);
    return target;
}

void MainMenu::openOptions()
{
    Profiles* profiles = Profiles::getInstance();
    // Without an active profile a default one is added and selected first, before the options
    // window is prepared.
    if (!profiles->hasActiveProfile()) {
        profiles->addDefaultProfile();
        profiles->selectDefaultProfile();
    }
    // The options menu must know where to return before it takes the focus lock.
    if (auto* options = dynamic_cast<OptionsWindow*>(findScreen("optionswindow")))
        options->setOpenedFrom(OptionsWindow::kOpenedFromMainMenu);
    handOverTo("optionswindow");
}

void MainMenu::openChangePlayer()
{
    // The cast yields null both when the window does not exist and when it has another type. The
    // dialog is filled after the transitions are chained but within this same call, the list
    // before the selection.
    auto* dialog = dynamic_cast<ChangePlayerWindow*>(handOverTo("changeplayerwindow"));
    if (!dialog)
        return;
    dialog->refreshList();
    dialog->selectActiveProfile();
}

// The index must be from 0 to kDeveloperButtonCount - 1; it is not checked here, and buttonClicked
// passes its loop counter.
void MainMenu::openDeveloperWindow(int index)
{
    handOverTo(kDeveloperButtons[index].windowName);
}

// Unlike the other hand-overs this one gives a transition to the dialog alone, and the menu is not
// faded out. That is why handOverToAdvertisement has to look at this dialog separately.
void MainMenu::openExitConfirmation()
{
    PZUI::Window* dialog = findScreen("confirmexitwindow");
    if (!dialog)
        return;
    setFocusLock(false);
    Manager::getInstance()->queueBringToFront(dialog);
    dialog->setTransition(
        makeTransition(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn, kUpwards, kExitDialogSeconds));
    dialog->setFocusLock(true);
}

void MainMenu::startLevelSelect(PZUI::Window* button)
{
    // Any button other than the two-player one counts as one player, including the play button
    // that update passes for a controller press. The number is stored in the options before the
    // lookup, so it changes even when there is no level select to open.
    const int players = button == m_twoPlayerButton.get() ? 2 : 1;
    Options::getInstance()->setNumPlayers(players);
    auto* levelSelect = dynamic_cast<LevelSelect*>(findScreen("levelselect"));
    if (!levelSelect)
        return;
    // The player count and page are set before refresh, and the highlight is updated after it, so
    // the screen is prepared before its transition is chained.
    levelSelect->setPlayers(players);
    levelSelect->setPage(0);
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, kUpwards, kHandOverSeconds);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kHandOverSeconds);
    Manager::getInstance()->bringWindowToFront("levelselect");
    levelSelect->refresh();
    levelSelect->updateHighlight();
    levelSelect->setFocusLock(true);
    chainTransitions(*this, out, in, levelSelect);
    setFocusLock(false);
}

// Polled from update. The early returns leave the feed as it is, so a ready advertisement waits
// and is tried again in the next update; a page that cannot be prepared ends the feed instead.
void MainMenu::handOverToAdvertisement()
{
    SplashAds* ads = SplashAds::getInstance();
    if (!ads->isReady())
        return;
    // The exit dialog also counts while it is moving in or out, since it has a transition then.
    PZUI::Window* exitDialog = Manager::getInstance()->findWindow("confirmexitwindow");
    if (exitDialog && (exitDialog->isVisible() || exitDialog->getTransition()))
        return;
    // Waiting for the left button to be up keeps the hand-over from starting in the middle of a
    // press.
    if (PZUI::Input::getInstance()->isLeftButtonDown() || !isVisible() || getTransition())
        return;
    auto* page = dynamic_cast<SplashAdWindow*>(findScreen("splashad"));
    if (!page || !page->prepare()) {
        // The advertisement cannot be shown: the feed ends for this run instead of asking again.
        ads->finish();
        return;
    }
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kHandOverSeconds);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kHandOverSeconds);
    page->setFocusLock(true);
    chainTransitions(*this, out, in, page);
    setFocusLock(false);
    // Marked after the page has been prepared and the transitions chained, so an attempt that was
    // put off or failed is not counted as shown.
    ads->markShown();
}

// Runs in each update, so a profile that is chosen, renamed or removed elsewhere shows up here
// without a notification. The label and the button are hidden when no profile is active; the box
// around the label stays.
void MainMenu::updateWelcome()
{
    Profiles* profiles = Profiles::getInstance();
    const bool active = profiles->hasActiveProfile();
    m_welcomeLabel->setVisible(active);
    m_changePlayerButton->setVisible(active);
    if (active)
        m_welcomeLabel->setText(screenText("profilewelcome", profiles->getActiveProfile()));
}

void MainMenu::update()
{
    PZUI::Window::update();
    handOverToAdvertisement();
    // A controller press stands for the play button and so starts a one-player game. It is ignored
    // while the menu is hidden or has a transition, which keeps a running hand-over from being
    // started again.
    if (PZUI::Input::getInstance()->findJoystickWithAPressed() && isVisible() && !getTransition())
        startLevelSelect(m_playButton.get());
    updateWelcome();
}

void MainMenu::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    if (m_background->isLoaded()) {
        const float alpha = static_cast<float>(getEffectiveAlpha());
        if (isSmallScreen()) {
            // The picture starts (1067 - 800) / 2 = 133 pixels left of the menu area, which puts
            // its middle on the 800-pixel layout.
            m_background->drawScaled(getScreenLeft() - (kSmallBackgroundWidth - 800) / 2, getScreenTop(),
                                     kSmallBackgroundWidth, getHeight(), alpha);
        } else {
            // This offset matches designShift, so buttons keep their place on the picture. Design
            // x 412 falls on picture column 583 at both widths: at 1366 the margin is 583 and the
            // picture starts at 0, at 1024 the margin is 412 and the picture starts at -171.
            m_background->draw(getScreenLeft() - (kBackgroundWidth - getWidth()) / 2, getScreenTop(), alpha);
        }
    }
    PZUI::Window::draw();
}

// Writes the title as text for languages other than English, on a dark box across the top centre.
void MainMenu::drawAfterChildren()
{
    if (!Languages::getInstance()->isNotEnglish())
        return;
    const std::string title = screenText("windowtitle");
    Font* font = Fonts::getInstance()->getFont(9);
    if (title.empty() || !font)
        return;
    const double alpha = getEffectiveAlpha();
    const int width = font->getTextWidth(title);
    const int left = (getScreenLeft() + getScreenRight()) / 2 - width / 2;
    // Derived from left, not from the centre, so an odd width loses no pixel: in a menu from 0 to
    // 1024, a width of 301 gives left 362 and right 663.
    const int right = left + width;
    const int top = getScreenTop();
    const int lineHeight = font->getLineHeight();
    // The box extends one pixel beyond the text line on each side. Box and text both use the
    // menu's alpha, so they fade with it.
    Shapes::getInstance()->fillRect(nullptr, left - 1, top + 5, right + 1, top + 6 + lineHeight + 1, 0.0, 0.0, 0.0,
                                    0.5 * alpha);
    font->setColour(1.0, 1.0, 1.0, alpha);
    font->drawCentred(title, left, right, top + 6);
}

// Does nothing when the menu area fills the screen, because no frame was created then.
void MainMenu::drawAfterDimming()
{
    if (m_frameWindow)
        m_frameWindow->draw();
}

void MainMenu::onShow() { loadUnloadNeeded(); }

void MainMenu::onHide() { loadUnloadNeeded(); }
