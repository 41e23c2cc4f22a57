/*
 * Keeps one list of reset functions per floor and a snapshot of the process, and uses both to undo
 * what a test case changed. Static initializers fill the lists through addCaseReset,
 * rememberProcessState takes the snapshot, and resetBetweenCases works through the lists, the
 * engine and then the snapshot. The snapshot has to come before the first reset, because an empty
 * one would make restoreEnvironment unset every variable.
 */
#include "tests/support/CaseReset.h"

#include "KInput.h"
#include "KMiscTools.h"
#include "KResource.h"
#include "KTrueText.h"
#include "KWindow.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// The map is a static inside the function, so it is built on the first call, even when that call
// comes from another source file's static initializer.
std::vector<void (*)()>& resetsOf(ResetFloor floor)
{
    static std::map<ResetFloor, std::vector<void (*)()>> resets;
    return resets[floor];
}

struct ProcessState {
    std::map<std::string, std::string> environment;
    SDL_LogOutputFunction log = nullptr;
    void* logData = nullptr;
    std::filesystem::path folder;
};

ProcessState& remembered()
{
    static ProcessState state;
    return state;
}

std::map<std::string, std::string> currentEnvironment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

void restoreEnvironment(const std::map<std::string, std::string>& wanted)
{
    // Walks a copy, so unsetenv can change environ without upsetting the loop. Variables that a
    // case added go here; the second loop brings back the removed or changed ones.
    for (const auto& variable : currentEnvironment()) {
        if (!wanted.count(variable.first))
            unsetenv(variable.first.c_str());
    }
    for (const auto& variable : wanted) {
        const char* now = std::getenv(variable.first.c_str());
        if (!now || variable.second != now)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
}

// The engine's settings and SDL, once everything above them is gone.
void resetEngine()
{
    // SDL_mixer counts how often the device was opened and each close undoes one opening, so two
    // openings take two rounds.
    while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
        Mix_CloseAudio();
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0)
        SDL_Quit();
    SDL_ClearHints();
    for (int code = 0; code < KInput::kKeyCodeTableSize; ++code)
        KInput::setKeyDown(code, false);
    KTrueText::resetCharacterSet();
    KWindow::setVerticalSync(false);
    KResource::setArchiveRoot(nullptr);
    KMiscTools::setRendererWindow(nullptr);
}

} // namespace

bool addCaseReset(ResetFloor floor, void (*reset)())
{
    resetsOf(floor).push_back(reset);
    return true;
}

void rememberProcessState()
{
    ProcessState& state = remembered();
    state.environment = currentEnvironment();
    SDL_LogGetOutputFunction(&state.log, &state.logData);
    std::error_code ignored;
    state.folder = std::filesystem::current_path(ignored);
}

void resetBetweenCases()
{
    for (ResetFloor floor : {ResetFloor::kGame, ResetFloor::kGui}) {
        for (void (*reset)() : resetsOf(floor))
            reset();
    }
    resetEngine();

    const ProcessState& state = remembered();
    restoreEnvironment(state.environment);
    SDL_LogSetOutputFunction(state.log, state.logData);
    SDL_LogResetPriorities();
    std::error_code ignored;
    // An empty folder means it could not be read when remembered, and the current one is then
    // kept. The error_code overloads report a failure without throwing.
    if (!state.folder.empty() && std::filesystem::current_path(ignored) != state.folder)
        std::filesystem::current_path(state.folder, ignored);
}

} // namespace testsupport
