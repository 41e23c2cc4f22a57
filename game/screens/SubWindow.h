#pragma once

#include "pzui/Window.h"

class EntityGallery;

// One page of the creature gallery; when it has slid away it tells the gallery, which then shows
// the new page number.
class SubWindow : public PZUI::Window {
public:
    explicit SubWindow(EntityGallery* gallery) : m_gallery(gallery) {}

    void transitionFinished(bool endsVisible) override;

private:
    EntityGallery* m_gallery;
};
