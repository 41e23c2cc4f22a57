#pragma once

#include <cstdint>

struct KEvent;

// The GUI's event record, built from every engine event before the manager dispatches it.
struct GuiEvent {
    static constexpr int kMove = 1;
    static constexpr int kButtonUp = 2;
    static constexpr int kButtonDown = 3;
    static constexpr int kCharacter = 4;
    static constexpr int kKeyDown = 5;
    static constexpr int kKeyUp = 6;
    static constexpr int kWheelUp = 8;
    static constexpr int kWheelDown = 9;

    GuiEvent() = default;
    // Translates an engine event; key and modifier states are read from the input service now.
    explicit GuiEvent(const KEvent& event);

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

// Builds both type tables once; later calls do nothing.
void initGuiEventTypeTable();
// Engine event kind to GUI type (-1 when not translated, also outside 0..106).
int guiEventTypeFromEngine(int engineKind);
// GUI type back to the engine kind it comes from (-1 when none).
int engineKindFromGuiEventType(int guiType);
