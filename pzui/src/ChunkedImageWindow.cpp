/*
 * Shows a ChunkedImage as a window. setChunkedImage() and setSingleImage() only record the source
 * and drop the present image; load() then builds the new one and sizes the window to it, and
 * draw() paints it before calling the base window.
 */
#include "pzui/ChunkedImageWindow.h"

#include "pzui/ChunkedImage.h"

namespace PZUI {

ChunkedImageWindow::ChunkedImageWindow() = default;
ChunkedImageWindow::~ChunkedImageWindow() = default;

void ChunkedImageWindow::setChunkedImage(const std::string& folder, const std::string& name)
{
    m_image.reset();
    m_folder = folder;
    m_name = name;
    m_chunked = true;
}

void ChunkedImageWindow::setSingleImage(const std::string& folder, const std::string& file)
{
    m_image.reset();
    m_folder = folder;
    m_name = file;
    m_chunked = false;
}

void ChunkedImageWindow::load()
{
    // An image object that exists is kept, even if its loading failed, so another attempt needs
    // unload() first.
    if (m_image) {
        return;
    }
    m_image = std::make_unique<ChunkedImage>();
    m_image->setHiRes(m_hiRes);
    if (m_chunked) {
        m_image->load(m_folder, m_name);
    } else {
        m_image->loadSingle(m_folder, m_name);
    }
    setSize(m_image->getWidth(), m_image->getHeight());
    // The size follows the picture, not an owner's choice.
    m_autoSize = true;
}

void ChunkedImageWindow::unload() { m_image.reset(); }

bool ChunkedImageWindow::isLoaded() const { return m_image && m_image->isLoaded(); }

std::string ChunkedImageWindow::getImageFile() const { return m_chunked ? std::string() : m_name; }

// Changes only how draw() stretches the picture; the window's own size is not touched.
void ChunkedImageWindow::setDrawSize(int width, int height)
{
    m_drawScaled = true;
    m_drawWidth = width;
    m_drawHeight = height;
}

// Takes effect when load() next builds an image; one already built keeps its setting.
void ChunkedImageWindow::setHiRes(bool hiRes) { m_hiRes = hiRes; }

void ChunkedImageWindow::update() { Window::update(); }

void ChunkedImageWindow::draw()
{
    if (!m_image) {
        return;
    }
    const int x = getScreenLeft();
    const int y = getScreenTop();
    const float alpha = static_cast<float>(m_effectiveAlpha);
    if (m_drawScaled) {
        m_image->drawScaled(x, y, m_drawWidth, m_drawHeight, alpha);
    } else {
        m_image->draw(x, y, alpha);
    }
    Window::draw();
}

} // namespace PZUI
