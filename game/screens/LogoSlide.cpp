/*
 * Plays a picture along a timeline of its own. start rewinds the time and loads the picture,
 * advance moves the time and derives the alpha from it, isFinished tells the owner when to go on,
 * and release frees the picture. Since draw reads just the stored alpha, advance has to run for a
 * fade to be seen.
 */
#include "game/screens/LogoSlide.h"

#include <algorithm>
#include <cmath>

#include "game/app/sound/IntroLoop.h"
#include "pzui/ChunkedImage.h"
#include "pzui/DebugLog.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"

namespace {

// The slides count their own time in fixed steps, whatever the game's time scale.
const double kSlideStep = 0.01;

} // namespace

LogoSlide::LogoSlide(const std::string& pictureName, const std::string& folder, bool startsMusic)
    : m_pictureName(pictureName)
    , m_folder(folder)
    , m_startsMusic(startsMusic)
{
}

LogoSlide::~LogoSlide() = default;

void LogoSlide::start()
{
    m_elapsed = 0.0;
    // A picture still held from an earlier start is reused. A failed load resets the pointer, so
    // null is the one sign of a missing picture that isFinished and draw need to check.
    if (!m_pictureName.empty() && !m_picture) {
        m_picture = std::make_unique<ChunkedImage>();
        if (!m_picture->load(m_folder, m_pictureName) || !m_picture->isLoaded())
            m_picture.reset();
    }
    if (m_startsMusic) {
        DebugLog::getInstance()->write("Play IntroLoop");
        IntroLoop::getInstance()->play();
    }
}

void LogoSlide::release() { m_picture.reset(); }

void LogoSlide::advance()
{
    m_elapsed += kSlideStep;
    const double shown = m_fadeInTime + m_holdTime;
    const double total = shown + m_fadeOutTime;
    // With fades of 0.5 and a hold of 3.0, shown is 3.5 and total 4.0: alpha is 0.5 at 0.25, 1.0
    // at 2.0 and 0.5 again at 3.75, after about 400 steps in all.
    if (m_elapsed < m_fadeInTime)
        m_alpha = m_elapsed / m_fadeInTime;
    else if (m_elapsed < shown)
        m_alpha = 1.0;
    else if (m_elapsed < total)
        m_alpha = (total - m_elapsed) / m_fadeOutTime;
    else
        m_alpha = 0.0;
    m_alpha = std::clamp(m_alpha, 0.0, 1.0);
}

bool LogoSlide::isFinished() const
{
    if (!m_picture)
        return true;
    return m_elapsed >= m_fadeInTime + m_holdTime + m_fadeOutTime;
}

void LogoSlide::draw() const
{
    Manager* manager = Manager::getInstance();
    const int screenWidth = manager->getScreenWidth();
    const int screenHeight = manager->getScreenHeight();
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, 0.0, 0.0, screenWidth, screenHeight, m_backgroundColour.r, m_backgroundColour.g,
                     m_backgroundColour.b, m_backgroundColour.a);
    if (m_picture && m_picture->getHeight() > 0) {
        const int width = m_picture->getWidth();
        const int height = m_picture->getHeight();
        // A 1200 x 768 picture on an 800 x 600 screen gets scale 0.78125 and is drawn 938 x 600
        // from x = -69, so both sides are cropped alike.
        if (height > screenHeight) {
            const double scale = static_cast<double>(screenHeight) / height;
            const int drawnWidth = static_cast<int>(std::ceil(width * scale));
            const int drawnHeight = static_cast<int>(std::ceil(height * scale));
            m_picture->drawScaled((screenWidth - drawnWidth) / 2, (screenHeight - drawnHeight) / 2, drawnWidth,
                                  drawnHeight, 1.0f);
        } else {
            m_picture->draw((screenWidth - width) / 2, (screenHeight - height) / 2, 1.0f);
        }
    }
    // Drawn last to cover background and picture together; the picture itself is drawn at full
    // opacity throughout.
    shapes->fillRect(nullptr, 0.0, 0.0, screenWidth, screenHeight, 0.0, 0.0, 0.0, std::clamp(1.0 - m_alpha, 0.0, 1.0));
}
