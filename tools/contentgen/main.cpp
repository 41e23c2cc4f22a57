#include "tools/contentgen/ContentGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Usage: contentgen ASSETS_FOLDER — writes the game's demo content into that folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argc > 0 ? argv[0] : "contentgen");
        return 2;
    }
    // Measuring the kinds and writing the levels start the game's catalogue, which keeps its log and
    // settings in the per-user folder: a folder of the generator's own, so a player's stay as they are.
    std::string userFolder = (std::filesystem::temp_directory_path() / "contentgen-XXXXXX").string();
    if (!mkdtemp(userFolder.data())) {
        std::fprintf(stderr, "contentgen: no temporary folder for the game's per-user files\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
    contentgen::Output output(argv[1]);
    const bool generated = contentgen::generateAll(output);
    std::error_code ignored;
    std::filesystem::remove_all(userFolder, ignored);
    if (!generated)
        return 1;
    std::printf("contentgen: wrote %zu files under %s\n", output.written().size(), output.folder().c_str());
    return 0;
}
