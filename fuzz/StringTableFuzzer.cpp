/*
 * Loads the input as a string table, then checks and fetches the texts of up to sixteen listed
 * keys. The shared table is deleted after each input, so no strings carry over into the next.
 */
#include "fuzz/FuzzEnvironment.h"

#include "pzui/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Keys looked up per input; each lookup also fills every placeholder.
const size_t kLookups = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    const std::string path = environment.writeFile("strings.xml", data, size);

    StringTable* table = StringTable::getInstance();
    if (table->loadFile(path)) {
        const std::vector<std::string> keys = table->findUnusedStrings();
        // A table may list fewer keys than the limit, so both bounds are needed.
        for (size_t i = 0; i < keys.size() && i < kLookups; ++i) {
            fuzzCheck(table->hasString(keys[i]), "every listed key has its text");
            table->getText(keys[i], "%2%", "two", "%1%", "", "five");
        }
        table->collectCharacters();
    }
    StringTable::deleteInstance();
    return 0;
}
