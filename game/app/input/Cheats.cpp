/*
 * Recognises codes and key combinations typed anywhere in the game. onKeyEvent sends key presses
 * to handleDeveloperKey, while developerMode is on, and characters to acceptTypedCharacter, which
 * watches the latest ones for the developer code or "levels". The resulting switches are members
 * for other code to read; unlocking levels is also announced to listeners. Those are static, so
 * they stay registered when the instance is deleted.
 */
#include "game/app/input/Cheats.h"

#include "game/app/input/LevelsUnlockedListener.h"
#include "game/app/player/Options.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"

#include <algorithm>

namespace {

// The length of this text is the length of the window: a code of more than eight characters could
// not be found in it.
const char* const kResetText = "        ";
const char* const kLevelsWord = "levels";

// The typed characters the buffer keeps: '0' to 'z'.
bool isAcceptedCharacter(int character) { return character >= '0' && character <= 'z'; }

} // namespace

Cheats* Cheats::s_instance = nullptr;
std::vector<LevelsUnlockedListener*> Cheats::s_levelsUnlockedListeners;

Cheats* Cheats::getInstance()
{
    if (!s_instance)
        s_instance = new Cheats();
    return s_instance;
}

void Cheats::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Cheats::Cheats()
    : typedCharacters(kResetText)
    , m_developerCode(Options::getInstance()->getDeveloperCode())
{
}

void Cheats::onKeyEvent(const GuiEvent& event)
{
    if (developerMode && event.type == GuiEvent::kKeyDown)
        handleDeveloperKey(event.key);
    if (event.type == GuiEvent::kCharacter && isAcceptedCharacter(event.character))
        acceptTypedCharacter(static_cast<char>(event.character));
}

void Cheats::handleDeveloperKey(int key)
{
    // The digits act while Tab is held; the backquote below works without it.
    if (PZUI::Input::getInstance()->isKeyDown(kKeyTab)) {
        switch (key - kKeyDigit0) {
        case 2:
            showPhysicsDebug = !showPhysicsDebug;
            break;
        case 3:
            showPathDebug = !showPathDebug;
            break;
        case 4:
            showLayerCells = !showLayerCells;
            break;
        case 6:
            // Steps through the modes and returns to 0 after the last.
            developerDisplayMode = (developerDisplayMode + 1) % kDisplayModeCount;
            break;
        case 9:
            showWaterDebug = !showWaterDebug;
            break;
        default:
            break;
        }
    }
    if (key == kKeyBackquote) {
        toggleConsole();
        resetTypedCharacters();
    }
}

void Cheats::acceptTypedCharacter(char character)
{
    // Dropping the oldest character for each new one keeps the length fixed, so the window always
    // holds the latest eight.
    typedCharacters.erase(0, 1);
    typedCharacters.push_back(character);
    // An empty code has to be excluded, because find reports an empty string as present in any
    // text and each character would toggle the mode.
    if (!m_developerCode.empty() && typedCharacters.find(m_developerCode) != std::string::npos) {
        developerMode = !developerMode;
        resetTypedCharacters();
    }
    if (typedCharacters.find(kLevelsWord) != std::string::npos) {
        unlockLevels();
        // Without the reset the word would stay in the window and unlock again on the next
        // character.
        resetTypedCharacters();
    }
}

void Cheats::resetTypedCharacters() { typedCharacters = kResetText; }

void Cheats::toggleConsole()
{
    // Events only arrive through a running GUI; a cheat never makes one.
    if (!Manager::hasInstance())
        return;
    Manager* manager = Manager::getInstance();
    manager->setConsoleOpen(!manager->isConsoleOpen());
}

void Cheats::unlockLevels()
{
    allLevelsUnlocked = true;
    // A listener may remove itself while it is told.
    const std::vector<LevelsUnlockedListener*> listeners = s_levelsUnlockedListeners;
    for (LevelsUnlockedListener* listener : listeners)
        listener->onLevelsUnlocked();
}

void Cheats::addLevelsUnlockedListener(LevelsUnlockedListener* listener)
{
    if (listener)
        s_levelsUnlockedListeners.push_back(listener);
}

void Cheats::removeLevelsUnlockedListener(LevelsUnlockedListener* listener)
{
    auto& listeners = s_levelsUnlockedListeners;
    // Removes each entry for this listener, even if it was added twice; an unknown one changes
    // nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool Cheats::noCheatsActive() const
{
    for (bool active : m_cheatActive) {
        if (active)
            return false;
    }
    return true;
}
