#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/play/ScriptValue.h"

// A request to start a coroutine on a global script function at the next delivery.
struct ScriptMessage {
    std::string functionName;
    std::vector<ScriptValue> arguments;
    // What a message a script queued holds of the scripts' memory (ScriptManager::KeptBytes).
    std::size_t keptBytes = 0;
};
