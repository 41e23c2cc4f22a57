#pragma once

#include "pzui/FancyWindow.h"

// The gallery of the creature kinds eaten so far. Named "entitygallery"; start-up creates it hidden
// and adds it to the root window.
class EntityGallery : public PZUI::FancyWindow {
public:
    EntityGallery();
    ~EntityGallery() override;
};
