/*
 * Making a song stores its path and preloads that file.
 */
#include "game/app/sound/Song.h"

#include "KSound.h"

Song::Song(const std::string& path) : m_path(path)
{
    KSound::preloadMusic(m_path.c_str());
}
