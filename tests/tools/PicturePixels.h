#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace contenttest {

// A picture file's straight-alpha RGBA bytes, for the content tests that look at generated pictures.
class PicturePixels {
public:
    explicit PicturePixels(const std::string& path)
    {
        m_data = stbi_load(path.c_str(), &m_width, &m_height, &m_channels, 4);
    }
    ~PicturePixels() { stbi_image_free(m_data); }
    PicturePixels(const PicturePixels&) = delete;
    PicturePixels& operator=(const PicturePixels&) = delete;

    bool loaded() const { return m_data != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const unsigned char* at(int x, int y) const { return m_data + (static_cast<size_t>(y) * m_width + x) * 4; }
    // The largest channel difference between two pixels.
    int difference(int x1, int y1, int x2, int y2) const
    {
        int largest = 0;
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(at(x1, y1)[c] - at(x2, y2)[c]));
        return largest;
    }

private:
    unsigned char* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
};

} // namespace contenttest
