/*
 * Shared helpers with which screens find, open, close and chain one another. Windows are looked up
 * by name through the Manager, and a change of screen pairs a transition with a handover of the
 * focus lock. The options menu gets special care: it is marked covered while a dialog lies over it
 * and uncovered when a dialog closes back to it.
 */
#include "game/screens/ScreenFramework.h"

#include "KEngine.h"
#include "game/screens/OptionsWindow.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/Shapes.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"

namespace {

const double kDialogSeconds = 0.25;
const double kUpwards = 90.0;
const double kDimmedAlpha = 0.75;

void fillScreen(double alpha)
{
    Manager* manager = Manager::getInstance();
    Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(),
                                    defaultColourRed(), defaultColourGreen(), defaultColourBlue(), alpha);
}

} // namespace

// Returns a new object that the caller must hand to a window or chain to another transition;
// chainTransitions deletes the one it cannot place.
PZUI::Transition* makeTransition(int type, int secondaryType, double angle, double seconds)
{
    auto* transition = new PZUI::Transition();
    transition->setType(type);
    transition->setSecondaryType(secondaryType);
    transition->setAngle(angle);
    transition->setDuration(seconds);
    return transition;
}

std::string screenText(const std::string& key, const std::string& argument1)
{
    return StringTable::getInstance()->getText(key, argument1);
}

PZUI::Window* findScreen(const std::string& name)
{
    PZUI::Window* window = Manager::getInstance()->findWindow(name);
    if (!window)
        KEngine::logMessage("%s", ("No screen named '" + name + "'").c_str());
    return window;
}

void chainTransitions(PZUI::Window& from, PZUI::Transition* out, PZUI::Transition* in, PZUI::Window* target)
{
    if (target) {
        out->setNextTransition(in);
        out->setNextWindow(target);
    } else {
        // With no target nothing would take the second transition, so it is freed here and the
        // first runs alone.
        delete in;
    }
    from.setTransition(out);
}

bool dialogHitTest(const PZUI::Window& dialog, int x, int y)
{
    // The order matters: a focus lock wins even over blocked input. A visible dialog claims points
    // anywhere on the screen, also outside its frame. The qualified call at the end skips virtual
    // dispatch, so an override may call this helper without recursing into itself.
    if (dialog.isFocusLocked())
        return true;
    if (dialog.isInputBlocked())
        return false;
    if (dialog.isVisible())
        return true;
    return dialog.PZUI::Window::hitTest(x, y);
}

bool dialogHitTestRelative(const PZUI::Window& dialog, double fractionX, double fractionY)
{
    if (dialog.isFocusLocked())
        return true;
    if (dialog.isInputBlocked())
        return false;
    if (dialog.isVisible())
        return true;
    return dialog.PZUI::Window::hitTestRelative(fractionX, fractionY);
}

void fillOpaqueBackdrop(const PZUI::Window& dialog) { fillScreen(dialog.getEffectiveAlpha()); }

// At half effective alpha the dimming is 0.75 * 0.5 = 0.375, so it fades with the dialog.
void fillDimmedBackdrop(const PZUI::Window& dialog) { fillScreen(kDimmedAlpha * dialog.getEffectiveAlpha()); }

void updateWithBlackClear(PZUI::Window& window)
{
    Manager::getInstance()->resetClearColour();
    window.PZUI::Window::update();
}

void hideErrorOnTextChange(const PZUI::Window* sender, const PZUI::Window* textInput, PZUI::Window* errorLabel)
{
    if (sender && sender == textInput && errorLabel)
        errorLabel->setVisible(false);
}

void coverOptionsWhenShown(bool endsVisible)
{
    if (!endsVisible)
        return;
    if (auto* options = dynamic_cast<OptionsWindow*>(findScreen("optionswindow")))
        options->setCoveredByDialog(true);
}

bool openDialog(PZUI::Window& opener, const std::string& name)
{
    PZUI::Window* dialog = findScreen(name);
    // Leaving before the lock is released keeps the opener usable when the dialog does not exist.
    if (!dialog)
        return false;
    opener.setFocusLock(false);
    dialog->setTransition(makeTransition(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn, kUpwards,
                                         kDialogSeconds));
    dialog->setFocusLock(true);
    Manager::getInstance()->bringWindowToFront(name);
    return true;
}

bool closeDialogTo(PZUI::Window& dialog, const std::string& name)
{
    // The dialog closes even if the target is not found; the result tells the caller whether a
    // screen took over.
    dialog.setTransition(makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut, kUpwards,
                                        kDialogSeconds));
    dialog.setFocusLock(false);
    PZUI::Window* target = findScreen(name);
    if (!target)
        return false;
    target->setFocusLock(true);
    // Uncovered before it is made visible, because a covered options menu draws nothing.
    if (auto* options = dynamic_cast<OptionsWindow*>(target))
        options->setCoveredByDialog(false);
    target->setVisible(true);
    return true;
}
