/*
 * Writes the input to a file, has AnimationDefs read it, and plays the definitions it can find
 * under five fixed names. The image maps and the frame step are prepared once for the process,
 * while both shared instances are deleted after each input, so no definition carries over to the
 * next. Apart from crashes, it checks that a refused file leaves nothing behind and that playback
 * stays within a definition's frames.
 */
#include "fuzz/FuzzEnvironment.h"

#include "pzui/AnimationDef.h"
#include "pzui/AnimationDefs.h"
#include "pzui/AnimationPlayback.h"
#include "pzui/ImageMaps.h"
#include "pzui/Timer.h"
#include "pzui/Vector2.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// The input is "animationdefs.xml", read with an image map "fish" of three cells (no picture).
// Every definition read is played for a second and a half at three speeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    // A static initialiser runs only on the first input. The folder set here has to stay in force
    // after ImageMaps is deleted below, as it is not set again.
    static const bool ready = [&environment] {
        ImageMaps::setFolder(environment.makeFolder("fish-graphics"));
        environment.writeFile("fish-graphics/imagemaps.xml",
                              "<imagemaps><imagemap name=\"fish\" width=\"64\" height=\"32\">"
                              "<cell name=\"fish_a\" x1=\"0\" y1=\"0\" x2=\"32\" y2=\"16\" cropoffsetx=\"4\""
                              " cropoffsety=\"4\" origwidth=\"48\" origheight=\"24\"/>"
                              "<cell name=\"fish_b\" x1=\"0\" y1=\"16\" x2=\"32\" y2=\"32\"/>"
                              "<cell name=\"fish_c\" x1=\"32\" y1=\"0\" x2=\"64\" y2=\"32\"/>"
                              "</imagemap></imagemaps>");
        Timer::setFrameStep(0.016);
        return true;
    }();
    (void)ready;
    const std::string path = environment.writeFile("animationdefs.xml", data, size);

    AnimationDefs* definitions = AnimationDefs::getInstance();
    if (!definitions->readXML(path)) {
        fuzzCheck(definitions->getDefinitionCount() == 0, "a refused file leaves no definition");
    }
    for (const char* name : {"swim", "turn", "idle", "a", ""}) {
        const AnimationDef* definition = definitions->find(name);
        if (!definition)
            continue;
        definition->getMaxFrameWidth();
        definition->getMaxFrameHeight();
        definition->getImageMapName();
        // The huge speed tries to carry playback far past the last frame in a single update.
        for (double speed : {1.0, 0.5, 1e6}) {
            AnimationPlayback playback;
            playback.init(definition, nullptr, speed);
            // 90 updates of 0.016 make 1.44 seconds.
            for (int update = 0; update < 90; ++update) {
                playback.update();
                // A definition without frames has no valid index, so it is exempt from the range
                // check.
                fuzzCheck(definition->getFrameCount() == 0 ||
                              (playback.getFrameIndex() >= 0 && playback.getFrameIndex() < definition->getFrameCount()),
                          "playback stays on a frame of the definition");
                bool flipX = false;
                bool flipY = false;
                float scale = 1.0f;
                float angle = 0.0f;
                float alpha = 1.0f;
                Vector2 offset;
                playback.getFrameValues(flipX, flipY, scale, angle, alpha, offset);
                playback.getFrameImageMap();
            }
        }
    }
    AnimationDefs::deleteInstance();
    ImageMaps::deleteInstance();
    return 0;
}
