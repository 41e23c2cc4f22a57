/*
 * Turns animation kind numbers into names and back through one table, whose order is the numbering
 * itself, so moving an entry changes the meaning of stored kinds.
 */
#include "game/entities/AnimKinds.h"

namespace {

const char* const kAnimKindNames[kAnimKindCount] = {
    "idle",
    "walk",
    "swim",
    "fly",
    "mouth_open_super_wide",
    "mouth_open_wide",
    "mouth_open_med_wide",
    "mouth_open_normal",
    "mouth_open_small",
    "attack",
    "custom1",
};

} // namespace

std::string animKindName(int kind)
{
    if (kind < 0 || kind >= kAnimKindCount)
        return "error";
    return kAnimKindNames[kind];
}

int animKindFromName(const std::string& name)
{
    for (int kind = 0; kind < kAnimKindCount; ++kind) {
        // The loop stays in range, so the word "error" matches nothing and gives -1.
        if (name == animKindName(kind))
            return kind;
    }
    return -1;
}
