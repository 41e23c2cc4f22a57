/*
 * Updates the gallery's page label after hiding; a null gallery is skipped.
 */
#include "game/screens/SubWindow.h"

#include "game/screens/EntityGallery.h"

void SubWindow::transitionFinished(bool endsVisible)
{
    if (!endsVisible && m_gallery)
        m_gallery->updatePageLabel();
}
