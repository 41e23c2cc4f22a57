#include "fuzz/FuzzEnvironment.h"

#include "game/app/player/Options.h"

#include <cstddef>
#include <cstdint>

// The input is "options.xml", read as the game reads it at start-up (which counts the run and
// saves the file again), then read once more from what was saved.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    Options::deleteInstance();
    environment.writeUserFile("options.xml", data, size);

    const Options* options = Options::getInstance();
    const int runs = options->getNumRuns();
    fuzzCheck(options->getMusicVolumeFactor() >= 0.0 && options->getMusicVolumeFactor() <= 1.0 &&
                  options->getEffectVolumeFactor() >= 0.0 && options->getEffectVolumeFactor() <= 1.0,
              "volumes stay between 0 and 1");
    Options::deleteInstance();
    const Options* again = Options::getInstance();
    fuzzCheck(again->getNumRuns() >= runs, "the run count never goes back");
    Options::deleteInstance();
    return 0;
}
