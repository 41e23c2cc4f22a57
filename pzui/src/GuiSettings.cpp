/*
 * Keeps one shared settings object; set overwrites it, so references from current follow.
 */
#include "pzui/GuiSettings.h"

namespace PZUI {

namespace {

GuiSettings g_current;

} // namespace

const GuiSettings& GuiSettings::current() { return g_current; }

void GuiSettings::set(const GuiSettings& settings) { g_current = settings; }

} // namespace PZUI
