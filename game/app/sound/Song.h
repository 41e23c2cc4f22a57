#pragma once

#include <string>

// One song of the music table: its file in the sounds folder, preloaded as engine music when the
// song is made.
class Song {
public:
    explicit Song(const std::string& path);

    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};
