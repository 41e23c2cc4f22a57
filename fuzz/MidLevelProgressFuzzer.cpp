/*
 * Takes the mid-level progress singleton through two rounds of reading and saving, comparing the
 * entry counts and the two files. Saving has to succeed whatever was read, even if no entry came
 * in.
 */
#include "fuzz/FuzzEnvironment.h"

#include "game/app/player/MidLevelProgress.h"

#include <cstddef>
#include <cstdint>

// The input is a profile's mid-level file. Whatever was read, once saved, reads and saves again to
// the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    environment.writeUserFile("in.xml", data, size);

    MidLevelProgress::getInstance()->readXML("in.xml");
    const int count = MidLevelProgress::getInstance()->getEntryCount();
    fuzzCheck(MidLevelProgress::getInstance()->writeXML("first.xml"), "entries that were read can be saved");
    // With the old instance gone, the count checked below has to come from first.xml and not from
    // entries still in memory.
    MidLevelProgress::deleteInstance();
    MidLevelProgress::getInstance()->readXML("first.xml");
    fuzzCheck(MidLevelProgress::getInstance()->getEntryCount() == count, "saved entries read back, every one");
    fuzzCheck(MidLevelProgress::getInstance()->writeXML("second.xml"), "entries read back can be saved");
    fuzzCheck(environment.readUserFile("first.xml") == environment.readUserFile("second.xml"),
              "saved entries read back the same");
    MidLevelProgress::deleteInstance();
    return 0;
}
