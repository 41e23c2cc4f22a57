#pragma once

#include <string>
#include <vector>

#include "game/play/ScriptValue.h"

// A request to start a coroutine on a global script function at the next delivery.
struct ScriptMessage {
    std::string functionName;
    std::vector<ScriptValue> arguments;
};
