#include "game/play/GameWindow.h"

#include "game/play/Camera.h"

#include <cstddef>

void GameWindow::updateCameras()
{
    for (int i = 0; i < m_numViews && i < kMaxCameras; ++i) {
        Camera* camera = m_cameras[static_cast<std::size_t>(i)].get();
        if (!camera)
            continue;
        const std::shared_ptr<ElementEntity> player = m_numViews > 1 ? getPlayer(i) : nullptr;
        if (player)
            camera->setPosition(getPlayersCentre({player}));
        else
            camera->setPosition(getPlayersCentre(m_playerEntities));
    }
}
