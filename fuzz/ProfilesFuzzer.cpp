#include "fuzz/FuzzEnvironment.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void deleteProfileData()
{
    MidLevelProgress::deleteInstance();
    TotalEntitiesEaten::deleteInstance();
    LevelProgress::deleteInstance();
    Profiles::deleteInstance();
}

} // namespace

// The input is the profiles file, read as the game reads it at start-up. Whatever was read, once
// saved, reads and saves again to the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    const std::string path = Profiles::getProfilesFilePath();
    const std::string name = path.substr(environment.userFolder().size());
    environment.writeUserFile(name, data, size);

    Profiles* profiles = Profiles::getInstance();
    fuzzCheck(!profiles->hasActiveProfile() || profiles->hasProfile(profiles->getActiveProfile()),
              "the active profile is one of the list");
    if (profiles->writeXML()) {
        const std::string first = environment.readUserFile(name);
        deleteProfileData();
        fuzzCheck(Profiles::getInstance()->writeXML(), "saved profiles read back");
        fuzzCheck(environment.readUserFile(name) == first, "saved profiles read back the same");
    }
    deleteProfileData();
    return 0;
}
