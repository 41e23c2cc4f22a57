/*
 * Lets the player edit the display settings and works out whether a change needs a restart.
 * Showing the dialog fills the resolution list and the boxes from the stored options; clicks and
 * selections then raise one of two flags, for a restart of the game or of the level. OK stores
 * everything and either closes or shows the matching notice, after which update closes the dialog.
 * The listed modes run parallel to the rows of the list, so a selected row leads directly to its
 * size and depths.
 */
#include "game/screens/DisplayWindow.h"

#include "KWindow.h"
#include "game/app/player/Options.h"
#include "game/screens/NotifyOkWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/CheckBox.h"
#include "pzui/DebugLog.h"
#include "pzui/GroupBox.h"
#include "pzui/ListBox.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"

#include <cstdlib>

namespace {

FramedDialog::Look settingsLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Opaque;
    look.coversOptions = true;
    return look;
}

// A listed size this far or further from the stored one is never taken as the nearest.
const int kFarAway = 100000;

void trace(const char* line) { DebugLog::getInstance()->write(line); }

std::string text(const std::string& key) { return StringTable::getInstance()->getText(key); }

} // namespace

DisplayWindow::DisplayWindow() : FramedDialog(1, "displaywindow", settingsLook())
{
    setTitle(text("displaywindowtitle"));
    placeCentred(680, 550);

    m_okButton = makeTextButton(0, "ok", 30, 30, 200, kAnchorRight, kAnchorBottom);
    m_okButton->setTooltip(true, text("returntooptions"));

    m_groupBox = std::make_unique<PZUI::GroupBox>();
    placeWidget(*m_groupBox, 30, 70, 180, 350, kAnchorLeft, kAnchorTop);
    addChild(m_groupBox.get());
    m_resolutionList = std::make_unique<PZUI::ListBox>();
    // Position and size are fractions of the group box, so 0.0 and 1.0 make the list fill it.
    m_resolutionList->setRelativePositionFlags(true, true);
    m_resolutionList->setRelativeSizeFlags(true, true);
    m_resolutionList->setRelativePosition(0.0, 0.0);
    m_resolutionList->setRelativeSize(1.0, 1.0);
    m_resolutionList->addColumn(0, 1000, 0);
    m_resolutionList->setStickySelection(true);
    // Selections arrive in selectionChanged, which raises the restart flag; code that selects a
    // row itself has to allow for that.
    m_resolutionList->setListener(this);
    m_groupBox->addChild(m_resolutionList.get());

    m_colour32CheckBox = makeCheckBox(text("32bitcolour"), std::string(), 70);
    m_highDetailCheckBox = makeCheckBox(text("highdetail"), text("highdetailtip"), 120);
    m_customCursorCheckBox = makeCheckBox(text("customcursor"), text("customcursortip"), 170);
    m_fullscreenCheckBox = makeCheckBox(text("fullscreen"), std::string(), 220);
    m_vsyncCheckBox = makeCheckBox("VSync", "Turn on to fix screen tearing. Might reduce responsiveness of controls.", 270);
    m_splitScreenCheckBox = makeCheckBox(text("splitscreen"), text("splitscreentip"), 320);
    m_horizontalSplitCheckBox = makeCheckBox(text("horizontalsplit"), text("horizontalsplittip"), 370);

    m_notice = std::make_unique<NotifyOkWindow>();
    addChild(m_notice.get());
}

DisplayWindow::~DisplayWindow()
{
    m_okButton.reset();
    // The list goes before the group box that has it as a child.
    m_resolutionList.reset();
    m_groupBox.reset();
    m_colour32CheckBox.reset();
    m_highDetailCheckBox.reset();
    m_customCursorCheckBox.reset();
    m_fullscreenCheckBox.reset();
    m_vsyncCheckBox.reset();
    m_splitScreenCheckBox.reset();
    m_horizontalSplitCheckBox.reset();
    m_notice.reset();
}

// Builds a box in the column right of the resolution list, which ends at 30 + 180 = 210, and makes
// this window its listener. An empty tooltip leaves the box without one. The caller must keep the
// returned pointer, since it owns the box while the window's child list refers to it.
std::unique_ptr<PZUI::CheckBox> DisplayWindow::makeCheckBox(const std::string& caption, const std::string& tooltip,
                                                            int marginY)
{
    auto box = std::make_unique<PZUI::CheckBox>(0);
    box->setText(caption);
    if (!tooltip.empty())
        box->setTooltip(true, tooltip);
    placeWidget(*box, 230, marginY, -1, -1, kAnchorLeft, kAnchorTop);
    addChild(box.get());
    box->setListener(this);
    return box;
}

// The pointer leads into m_listedModes and is valid only until refreshModeList next rebuilds that
// vector. No selection gives null, which callers have to check.
const DisplayMode* DisplayWindow::selectedMode() const
{
    const int row = m_resolutionList->getSelectedIndex();
    if (row < 0 || row >= static_cast<int>(m_listedModes.size()))
        return nullptr;
    return &m_listedModes[static_cast<size_t>(row)];
}

// Rebuilds the rows and m_listedModes together, in the same order, then restores a selection from
// the stored size. An exact match leaves the restart flag as it was; falling back to another size
// does not protect it, as the resolution then really differs from the stored one.
void DisplayWindow::refreshModeList(bool windowed)
{
    m_resolutionList->clear();
    m_listedModes.clear();
    const DisplayModes* modes = DisplayModes::getInstance();
    for (const DisplayMode& mode : windowed ? modes->getWindowedModes() : modes->getFullscreenModes()) {
        m_listedModes.push_back(mode);
        m_resolutionList->addRow(std::to_string(mode.width) + "x" + std::to_string(mode.height));
    }
    m_resolutionList->scrollToTop();

    const Options* options = Options::getInstance();
    const int storedWidth = options->getStoredWidth();
    const int storedHeight = options->getStoredHeight();
    for (size_t row = 0; row < m_listedModes.size(); ++row) {
        if (m_listedModes[row].width == storedWidth && m_listedModes[row].height == storedHeight) {
            // The stored mode is no change of resolution.
            const bool restartNeeded = m_restartNeeded;
            // Selecting can call selectionChanged, which sets the flag, hence the copy taken
            // before and put back after.
            m_resolutionList->select(static_cast<int>(row));
            m_restartNeeded = restartNeeded;
            return;
        }
    }
    // Distance is the difference in width plus the difference in height. With 1280x720 stored,
    // 1024x768 scores 256 + 48 = 304 and 1280x800 scores 80, so 1280x800 is selected. On a tie the
    // earlier row stays.
    int nearest = 0;
    int nearestDistance = kFarAway;
    for (size_t row = 0; row < m_listedModes.size(); ++row) {
        const int distance =
            std::abs(m_listedModes[row].width - storedWidth) + std::abs(m_listedModes[row].height - storedHeight);
        if (distance < nearestDistance) {
            nearest = static_cast<int>(row);
            nearestDistance = distance;
        }
    }
    m_resolutionList->select(nearest);
}

void DisplayWindow::updateDepthBox()
{
    const DisplayMode* mode = selectedMode();
    if (!mode)
        return;
    // With both depths on offer the player decides, so the tick is left alone. With just one, the
    // box is locked and shows that depth.
    if (mode->has16 && mode->has32) {
        m_colour32CheckBox->enable();
        return;
    }
    m_colour32CheckBox->disable();
    m_colour32CheckBox->setToggled(mode->has32);
}

void DisplayWindow::storeSettings()
{
    Options* options = Options::getInstance();
    options->setStoredWindowed(!m_fullscreenCheckBox->isToggled());
    options->setStoredVsync(m_vsyncCheckBox->isToggled());
    options->setStoredSplitScreen(m_splitScreenCheckBox->isToggled());
    options->setStoredSplitScreenHorizontal(m_horizontalSplitCheckBox->isToggled());
    // Without a selected row the stored size and depth stay as they are, while the box settings
    // above are still saved.
    if (const DisplayMode* mode = selectedMode()) {
        options->setStoredWidth(mode->width);
        options->setStoredHeight(mode->height);
        // The 32-bit box counts only where the mode has both depths; a mode with 16 alone stores
        // 16 whatever the box shows.
        int depth = -1;
        if (mode->has16 && mode->has32)
            depth = m_colour32CheckBox->isToggled() ? 32 : 16;
        else if (mode->has16)
            depth = 16;
        else if (mode->has32)
            depth = 32;
        options->setStoredDepth(depth);
    }
    options->writeXML();
}

void DisplayWindow::onShow()
{
    Options* options = Options::getInstance();
    // The list comes before updateDepthBox, which reads the selected row.
    refreshModeList(options->getStoredWindowed());
    m_highDetailCheckBox->setToggled(options->getHighDetail());
    m_customCursorCheckBox->setToggled(options->getCustomCursor());
    m_fullscreenCheckBox->setToggled(!options->getStoredWindowed());
    m_vsyncCheckBox->setToggled(options->getStoredVsync());
    m_splitScreenCheckBox->setToggled(options->getStoredSplitScreen());
    m_horizontalSplitCheckBox->setToggled(options->getStoredSplitScreenHorizontal());
    updateDepthBox();
    if (options->getStoredDepth() == 32)
        m_colour32CheckBox->setToggled(true);
    // Cleared after the controls are filled, because selecting a row above may have raised the
    // restart flag without the player changing anything.
    m_restartNeeded = false;
    m_levelRestartNeeded = false;
    FramedDialog::onShow();
}

void DisplayWindow::close() { closeDialogTo(*this, "optionswindow"); }

void DisplayWindow::update()
{
    FramedDialog::update();
    // Repeated on each update, so the depth box stays locked in windowed mode even when
    // updateDepthBox has just enabled it for a newly selected size.
    if (!m_fullscreenCheckBox->isToggled())
        m_colour32CheckBox->disable();
    if (m_splitScreenCheckBox->isToggled())
        m_horizontalSplitCheckBox->enable();
    else
        m_horizontalSplitCheckBox->disable();
    const DisplayModes* modes = DisplayModes::getInstance();
    // Switching makes sense only if both lists have entries; otherwise one of the two states would
    // offer no size at all.
    if (!modes->getFullscreenModes().empty() && !modes->getWindowedModes().empty())
        m_fullscreenCheckBox->enable();
    else
        m_fullscreenCheckBox->disable();
    // The second half of an OK press that raised a notice: acknowledging it closes the dialog.
    if (m_notice->isVisible() && m_notice->wasOkPressed()) {
        m_notice->setVisible(false);
        close();
    }
}

void DisplayWindow::selectionChanged(PZUI::Window*, int)
{
    m_restartNeeded = true;
    updateDepthBox();
}

// Switches at once when the selected size is the one in use and also exists in the new mode;
// otherwise the wish is stored and a restart is asked for. The list still shows the old mode's
// sizes until it is rebuilt near the end, so the selection stored here comes from that old list.
void DisplayWindow::switchFullscreen()
{
    const bool full = m_fullscreenCheckBox->isToggled();
    const DisplayModes* modes = DisplayModes::getInstance();
    if ((full ? modes->getFullscreenModes() : modes->getWindowedModes()).empty()) {
        // The target mode has no sizes, so the box goes back to its previous state and nothing is
        // stored.
        m_fullscreenCheckBox->setToggled(!full);
        return;
    }
    Options* options = Options::getInstance();
    trace("fullScreenCheckBoxA");
    options->setStoredWindowed(!full);
    trace("fullScreenCheckBoxB");
    storeSettings();
    trace("fullScreenCheckBoxC");
    // Reads back the values storeSettings has just written, and so has to follow it; the lookup is
    // made in the list of the mode being switched to.
    const bool available = modes->isModeAvailable(options->getStoredWidth(), options->getStoredHeight(),
                                                  options->getStoredDepth(), options->getStoredWindowed());
    trace("fullScreenCheckBoxD");
    const DisplayMode* mode = selectedMode();
    KWindow* window = Manager::getInstance()->getEngineWindow();
    // For example, with the screen at 1024x768 and that size selected and listed for the new mode,
    // the window switches immediately. Selecting 1280x1024 instead fails the size comparison and
    // raises the restart flag.
    if (mode && window && available && mode->width == options->getScreenWidth() &&
        mode->height == options->getScreenHeight()) {
        trace("fullScreenCheckBoxE");
        window->setFullscreen(full);
        options->setWindowed(!full);
        trace("fullScreenCheckBoxF");
    } else {
        m_restartNeeded = true;
    }
    trace("fullScreenCheckBoxG");
    // Invalidates mode, which must not be used from here on. The rebuilt list selects the size
    // stored above, or the nearest one the new mode has.
    refreshModeList(options->getStoredWindowed());
    trace("fullScreenCheckBoxH");
    // The new list may offer other depths for the selected size, so the 32-bit box is brought into
    // line.
    updateDepthBox();
    trace("fullScreenCheckBoxI");
}

void DisplayWindow::buttonClicked(PZUI::Window* sender)
{
    Options* options = Options::getInstance();
    if (sender == m_okButton.get()) {
        // Saved before any notice appears, so the settings are kept even if the player quits while
        // the notice is up.
        storeSettings();
        // A restart of the game takes precedence over a restart of the level, so only one notice
        // is shown when both flags are set.
        if (m_restartNeeded) {
            m_notice->setText(text("displayrestartmessage"));
            m_notice->setVisible(true);
        } else if (m_levelRestartNeeded) {
            m_notice->setText(text("restartleveldisplaychange"));
            m_notice->setVisible(true);
        } else {
            close();
        }
    } else if (sender == m_colour32CheckBox.get()) {
        m_restartNeeded = true;
    } else if (sender == m_highDetailCheckBox.get()) {
        m_levelRestartNeeded = true;
        // Goes to the options right away, since storeSettings does not cover this box or the
        // cursor box.
        options->setHighDetail(m_highDetailCheckBox->isToggled());
    } else if (sender == m_customCursorCheckBox.get()) {
        options->setCustomCursor(m_customCursorCheckBox->isToggled());
    } else if (sender == m_splitScreenCheckBox.get() || sender == m_horizontalSplitCheckBox.get()) {
        // Only the flag is raised; the split-screen values reach the options through
        // storeSettings.
        m_levelRestartNeeded = true;
    } else if (sender == m_fullscreenCheckBox.get()) {
        switchFullscreen();
    } else if (sender == m_vsyncCheckBox.get()) {
        m_restartNeeded = true;
        options->setStoredVsync(m_vsyncCheckBox->isToggled());
    }
}
