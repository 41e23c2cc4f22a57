/*
 * Turns engine events into GUI events and translates event numbers both ways through two tables.
 * The lookups build the tables on first use, so no call order is needed; -1 marks a number without
 * a counterpart. The constructor then settles the wheel type and reads the modifier keys from the
 * current input state, not from the event.
 */
#include "pzui/GuiEvent.h"

#include <array>

#include "KEvent.h"
#include "pzui/Input.h"

namespace {

// One more than the highest engine kind linked, 106; the GUI numbers fit in the same range.
constexpr int kTableSize = 107;

std::array<int, kTableSize> g_engineToGui;
std::array<int, kTableSize> g_guiToEngine;
bool g_tablesBuilt = false;

void link(int engineKind, int guiType)
{
    g_engineToGui[static_cast<size_t>(engineKind)] = guiType;
    g_guiToEngine[static_cast<size_t>(guiType)] = engineKind;
}

} // namespace

void initGuiEventTypeTable()
{
    if (g_tablesBuilt) {
        return;
    }
    g_engineToGui.fill(-1);
    g_guiToEngine.fill(-1);
    link(1, 1);
    link(2, 2);
    link(3, 3);
    link(5, 4);
    link(6, 5);
    link(7, 6);
    link(8, 7);
    // The wheel's GUI type depends on its direction; 8 stands for it in the table.
    link(11, 8);
    g_guiToEngine[9] = 11;
    link(13, 13);
    link(14, 14);
    link(100, 15);
    link(101, 16);
    // Kinds 103 to 106 become GUI types 17 to 20.
    for (int kind = 103; kind <= 106; ++kind) {
        link(kind, kind - 86);
    }
    g_tablesBuilt = true;
}

int guiEventTypeFromEngine(int engineKind)
{
    initGuiEventTypeTable();
    if (engineKind < 0 || engineKind >= kTableSize) {
        return -1;
    }
    return g_engineToGui[static_cast<size_t>(engineKind)];
}

int engineKindFromGuiEventType(int guiType)
{
    initGuiEventTypeTable();
    if (guiType < 0 || guiType >= kTableSize) {
        return -1;
    }
    return g_guiToEngine[static_cast<size_t>(guiType)];
}

GuiEvent::GuiEvent(const KEvent& event)
    : type(guiEventTypeFromEngine(event.type))
    , x(event.x)
    , y(event.y)
    , reserved1(event.reserved1)
    , reserved2(event.reserved2)
    , reserved3(event.reserved3)
    , character(event.character == 127 ? static_cast<uint8_t>(8) : event.character)
{
    // The table gives 8 for any wheel event; the sign of the movement picks the final type, and no
    // movement gives 0.
    if (event.type == kEventWheel) {
        type = event.wheel > 0 ? kWheelUp : (event.wheel < 0 ? kWheelDown : 0);
    }
    PZUI::Input* input = PZUI::Input::getInstance();
    if (type == kKeyDown || type == kKeyUp) {
        key = input->findKeyIndex(event.keyCode);
    }
    shift = input->isKeyDown(5) || input->isKeyDown(6);
    control = input->isKeyDown(8) || input->isKeyDown(9);
    if (type == kButtonDown || type == kButtonUp) {
        button = event.button;
    }
}
