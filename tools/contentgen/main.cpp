#include "tools/contentgen/ContentGenerator.h"

#include <cstdio>

// Usage: contentgen ASSETS_FOLDER — writes the game's demo content into that folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argc > 0 ? argv[0] : "contentgen");
        return 2;
    }
    contentgen::Output output(argv[1]);
    if (!contentgen::generateAll(output))
        return 1;
    std::printf("contentgen: wrote %zu files under %s\n", output.written().size(), output.folder().c_str());
    return 0;
}
