#pragma once

#include "game/screens/TabletQuestionDialog.h"

// The question, inside the controls dialog, whether click-to-go should really be off on what looks
// like a tablet. Named "confirmwindow"; the controls dialog owns it as a hidden child and reads the
// answer in its update. It accepts a press at once.
class NotTabletConfirmWindow : public TabletQuestionDialog {
public:
    NotTabletConfirmWindow();
    ~NotTabletConfirmWindow() override;
};
