// Minimal for now; completed with the manager.
#pragma once

#include <cstdint>

// The GUI's event record, built from every engine event before the manager dispatches it.
struct GuiEvent {
    // 1 move, 2 button up, 3 button down, 4 character, 5 key down, 6 key up, 8 and 9 wheel up and
    // down, -1 not translated.
    int type = -1;
    int x = 0;
    int y = 0;
    // Copied unchanged from the engine event; nothing fills or reads them.
    int reserved1 = 0;
    int reserved2 = 0;
    int reserved3 = 0;
    // Character events; 127 (delete) arrives as 8 (backspace).
    uint8_t character = 0;
    // Key events: the key's remap index, -1 when it has none.
    int key = -1;
    bool shift = false;
    bool control = false;
    // Mouse-button events: 1 left, 2 right, 3 middle; 0 otherwise.
    int button = 0;
};
