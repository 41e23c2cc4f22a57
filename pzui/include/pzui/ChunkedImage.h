#pragma once

#include <memory>
#include <string>
#include <vector>

class ImageMap;

// A large picture stored as rectangular chunks in one or more picture files, described by a
// chunk-list XML file (folder + name + ".xml"), or a single ordinary picture behind the same
// interface. Each picture file becomes a folder image map of its own, loaded at once and freed
// by clear; these maps are not in the image-map registry.
class ChunkedImage {
public:
    // A chunk's top-left corner within the whole picture, in pixels.
    struct ChunkPosition {
        int dstX = 0;
        int dstY = 0;
    };

    ChunkedImage();
    ~ChunkedImage();
    ChunkedImage(const ChunkedImage&) = delete;
    ChunkedImage& operator=(const ChunkedImage&) = delete;

    // Appends the picture files and chunks of folder + name + ".xml" (callers clear first when
    // they reload). A missing file changes nothing, silently; a bad one changes nothing and logs
    // one line. False in both cases.
    bool load(const std::string& folder, const std::string& name);
    // Appends one picture file (".png" or ".jpg") as one chunk at (0, 0) and takes its size.
    // False when the picture could not be loaded (the empty map is kept, as a missing chunk
    // picture is).
    bool loadSingle(const std::string& folder, const std::string& file);
    void clear();
    // At least one map is held.
    bool isLoaded() const;
    void setColour(float r, float g, float b, float a);
    // Half-scale pictures for later loads.
    void setHiRes(bool hiRes);

    // Every chunk at natural size, the picture's top-left at (x, y) in screen pixels.
    void draw(int x, int y, float alpha);
    // Every chunk scaled so that the whole picture fills the target rectangle; nothing while the
    // picture's size is unknown (0).
    void drawScaled(int x, int y, int targetWidth, int targetHeight, float alpha);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getMapCount() const { return static_cast<int>(m_maps.size()); }
    ImageMap* getMap(int index) const;
    // Empty for an index outside the maps.
    const std::vector<ChunkPosition>& getChunks(int mapIndex) const;

private:
    bool m_hiRes = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::unique_ptr<ImageMap>> m_maps;
    std::vector<std::vector<ChunkPosition>> m_chunkLists;
    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
    float m_alpha = 1.0f;
};
