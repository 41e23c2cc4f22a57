/*
 * Loads a chunk list taken from the input, checks the picture's size and its chunks against their
 * cells, then draws it plain and scaled. Drawing is tried even after a refused load, so an empty
 * picture must cope with it too.
 */
#include "fuzz/FuzzEnvironment.h"

#include "pzui/ChunkedImage.h"
#include "pzui/ImageMap.h"

#include <cstddef>
#include <cstdint>

// The input is the chunk list "picture.xml"; the one picture file beside it is "pic.png".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    // The window and the picture file are made once, on the first input; later inputs replace only
    // the chunk list.
    static const std::string folder = [&environment] {
        fuzzCheck(environment.openWindow(), "a headless window opens");
        const std::string made = environment.makeFolder("chunks");
        environment.writeSheet("chunks/pic.png");
        return made;
    }();
    environment.writeFile("chunks/picture.xml", data, size);

    ChunkedImage picture;
    const bool loaded = picture.load(folder, "picture");
    if (!loaded)
        fuzzCheck(picture.getMapCount() == 0, "a refused chunk list adds no pictures");
    fuzzCheck(picture.getWidth() >= 0 && picture.getHeight() >= 0, "a chunked picture's size is never negative");
    for (int i = 0; i < picture.getMapCount(); ++i) {
        ImageMap* map = picture.getMap(i);
        fuzzCheck(static_cast<int>(picture.getChunks(i).size()) == map->getCellCount(),
                  "every chunk has its cell");
    }
    picture.setColour(1.0f, 0.5f, 0.25f, 1.0f);
    picture.draw(3, -7, 1.0f);
    picture.drawScaled(0, 0, 200, 150, 0.5f);
    // Squeezes the whole picture into a single pixel, left of the window's edge.
    picture.drawScaled(-20, 10, 1, 1, 1.0f);
    return 0;
}
