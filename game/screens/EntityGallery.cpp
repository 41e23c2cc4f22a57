#include "game/screens/EntityGallery.h"

#include <string>

EntityGallery::EntityGallery() : PZUI::FancyWindow(PZUI::FancyWindow::kBorderFrame, false, std::string())
{
    setName("entitygallery");
}

EntityGallery::~EntityGallery() = default;
