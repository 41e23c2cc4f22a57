#pragma once

#include <memory>
#include <string>

#include "pzui/Window.h"

class ChunkedImage;

namespace PZUI {

// One large picture (a comic page, a tip illustration, a backdrop) as a window: a chunked
// picture (folder + name + ".xml") or a single picture file, loaded only when asked, sized to it,
// drawn at natural size or stretched, and freed again on request. Without a loaded picture the
// window draws nothing, not even its children.
class ChunkedImageWindow : public Window {
public:
    ChunkedImageWindow();
    ~ChunkedImageWindow() override;

    // Both forget a loaded picture; the next load reads the new one.
    void setChunkedImage(const std::string& folder, const std::string& name);
    void setSingleImage(const std::string& folder, const std::string& file);
    // Does nothing while a picture is loaded; the window takes the picture's size.
    void load();
    void unload();
    bool isLoaded() const;
    // The file in single mode, empty in chunked mode.
    std::string getImageFile() const;
    // Stretches the picture to this size from now on; the window keeps its own size.
    void setDrawSize(int width, int height);
    // Half-scale pictures for the next load.
    void setHiRes(bool hiRes);

    ChunkedImage* getImage() const { return m_image.get(); }

    void update() override;
    void draw() override;

private:
    std::string m_folder;
    std::string m_name;
    std::unique_ptr<ChunkedImage> m_image;
    bool m_chunked = true;
    bool m_drawScaled = false;
    int m_drawWidth = 0;
    int m_drawHeight = 0;
    bool m_hiRes = false;
};

} // namespace PZUI
