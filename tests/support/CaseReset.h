#pragma once

namespace testsupport {

// Run whole, a test program runs its cases one after another in one process, in any order under
// --gtest_shuffle (ctest runs each case in a process of its own). Whatever a case leaves behind in
// the process (singletons, settings kept in statics, the environment, SDL) is put back between cases
// by the resets that each floor's tests register here. They run after every case, once its fixture
// is gone: the game's first, then the GUI library's, then the engine's and the process's own, so
// that nothing is deleted before what still refers to it.
enum class ResetFloor { kGame, kGui };

// Called from a static initializer of the floor's reset file, which the floor's test programs
// link; answers true so that it can initialize a constant.
bool addCaseReset(ResetFloor floor, void (*reset)());

// Notes the process as the program found it (environment, SDL's log, working folder). TestMain
// calls it once before the first case.
void rememberProcessState();

// Every registered reset, highest floor first, then the engine and the process put back as
// remembered. TestMain calls it after each case.
void resetBetweenCases();

} // namespace testsupport
