#pragma once

#include <memory>
#include <string>

#include "pzui/Colour.h"

class ChunkedImage;

// One logo picture of the start of a run: it fades in from black, holds and fades out to black, in
// game time advanced by a fixed 0.01 per update. A slide whose picture is missing is finished at
// once. The picture is loaded when the slide starts and freed when it is released.
class LogoSlide {
public:
    LogoSlide(const std::string& pictureName, const std::string& folder, bool startsMusic);
    ~LogoSlide();

    void start();
    void release();
    void advance();
    bool isFinished() const;
    // The whole screen in the background colour, the picture centred (scaled down to the screen
    // height when taller), then a black veil of 1 - alpha.
    void draw() const;

    bool hasPicture() const { return m_picture != nullptr; }
    double getElapsed() const { return m_elapsed; }
    double getAlpha() const { return m_alpha; }

    LogoSlide(const LogoSlide&) = delete;
    LogoSlide& operator=(const LogoSlide&) = delete;

private:
    std::unique_ptr<ChunkedImage> m_picture;
    std::string m_pictureName;
    std::string m_folder;
    double m_fadeInTime = 0.5;
    double m_holdTime = 3.0;
    double m_fadeOutTime = 0.5;
    double m_elapsed = 0.0;
    double m_alpha = 0.0;
    bool m_startsMusic = false;
    Colour m_backgroundColour{0.0f, 0.0f, 0.0f, 1.0f};
};
