/*
 * Passes two fixed strings to the base dialog and adds no behaviour.
 */
#include "game/screens/NotTabletConfirmWindow.h"

NotTabletConfirmWindow::NotTabletConfirmWindow() : TabletQuestionDialog("confirmwindow", "nottabletclicktogo") {}

NotTabletConfirmWindow::~NotTabletConfirmWindow() = default;
