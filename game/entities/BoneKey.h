#pragma once

// One key of a bone track: at a time of the animation cycle (0 to 1), an angle added to the
// bone's rest angle and, for a positioned bone, an offset added to its position.
struct BoneKey {
    float time = 0.0f;
    float angle = 0.0f;
    // Stored in the file and kept for writers; nothing reads it.
    float unused = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};
