#include "fuzz/FuzzEnvironment.h"

#include "game/app/player/LevelProgress.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is a profile's progress file. Whatever was read, once saved, reads and saves again to
// the same file: nothing the game keeps is lost or changed by a save.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    environment.writeUserFile("in.xml", data, size);

    LevelProgress::getInstance()->readXML("in.xml");
    if (LevelProgress::getInstance()->writeXML("first.xml")) {
        LevelProgress::deleteInstance();
        LevelProgress::getInstance()->readXML("first.xml");
        fuzzCheck(LevelProgress::getInstance()->writeXML("second.xml"), "saved progress reads back");
        fuzzCheck(environment.readUserFile("first.xml") == environment.readUserFile("second.xml"),
                  "saved progress reads back the same");
    }
    LevelProgress::deleteInstance();
    return 0;
}
