#pragma once

#include "pzui/Matrix2x3f.h"
#include "pzui/Vector2.h"

#include <memory>
#include <string>
#include <vector>

class ElementEntity;
class ImageMapCellRef;
class Matrix2x3;

// A creature's drawn eye on its skeleton's "eyeball" bone: the pupil slides along the eye's
// outline (picture pixels about the eye centre, y down) toward what the creature looks at,
// crossing the eye in 0.3 s at most, and the eyelid blinks for 0.05 s every 1 to 4 s.
class EntityEyeball {
public:
    static constexpr int kSharkEye = 0;
    static constexpr int kDolphinEye = 1;
    static constexpr int kGoldfishEye = 2;

    // An empty eye; nextBlink drawn at random.
    EntityEyeball();
    // Everything but the wait for the next blink, which is drawn anew.
    EntityEyeball(const EntityEyeball& other);
    EntityEyeball& operator=(const EntityEyeball&) = delete;
    virtual ~EntityEyeball() = default;

    // One of the three built-in eyes; any other kind gives an empty eye, which never moves its
    // pupil, draws nothing and still blinks.
    static std::unique_ptr<EntityEyeball> createKind(int kind);

    // When the level collects the pictures it needs.
    virtual void markPicturesNeeded();
    // Points of the outline as drawn (y up), counter-clockwise from the positive x axis; finish
    // turns y downwards and measures the outline.
    virtual void addOutlinePoint(double x, double y);
    virtual void finishOutline();
    virtual void resetPupil();
    // Cell names of the image maps; an unknown or empty name sets no picture.
    virtual void setBasePicture(const std::string& cellName);
    virtual void setCutoutPicture(const std::string& cellName);
    virtual void setPupilPicture(const std::string& cellName);
    virtual void setEyelidPicture(const std::string& cellName);
    virtual void setPupilRadius(double radius) { m_pupilRadius = radius; }
    virtual void setEyeCentre(const Vector2& centre) { m_eyeCentre = centre; }
    virtual void setPictureSize(const Vector2& size) { m_pictureSize = size; }
    // Aims toward a level point, then blinks.
    virtual void lookAt(const ElementEntity& entity, const Vector2& point);
    // Aims toward the player's reticle when the entity has one, then blinks.
    virtual void update(const ElementEntity& entity);
    // The pupil's place for a looking direction in degrees (0 right, counter-clockwise): on the
    // outline, pulled in by the pupil radius. (0, 0) for an eye without an outline.
    virtual Vector2 pointOnOutline(double degrees) const;
    virtual void drawPupil(const Matrix2x3f& eyeTransform, float alpha);
    // Over the skeleton's pictures; transform is the entity's frame on the screen.
    virtual void draw(const ElementEntity& entity, const Matrix2x3f& transform, float alpha);

    const Vector2& getPupilOffset() const { return m_pupilOffset; }
    bool isBlinking() const { return m_blinking; }
    double getNextBlink() const { return m_nextBlink; }
    double getOutlineDiagonal() const { return m_outlineDiagonal; }
    int getOutlinePointCount() const { return static_cast<int>(m_outline.size()); }
    const ImageMapCellRef* getPupilPicture() const { return m_pupilPicture; }

private:
    // The entity's frame times the "eyeball" bone's (the entity's alone without the bone).
    static Matrix2x3 eyeFrame(const ElementEntity& entity);
    static Matrix2x3f boneTransform(const ElementEntity& entity);
    void aimAt(const ElementEntity& entity, const Vector2& point);
    void blink();

    // Not owned: the image-map registry owns the references.
    const ImageMapCellRef* m_basePicture = nullptr;
    const ImageMapCellRef* m_cutoutPicture = nullptr;
    const ImageMapCellRef* m_pupilPicture = nullptr;
    const ImageMapCellRef* m_eyelidPicture = nullptr;
    bool m_blinking = false;
    double m_blinkTimer = 0.0;
    double m_nextBlink = 0.0;
    Vector2 m_pupilOffset;
    std::vector<Vector2> m_outline;
    double m_outlineDiagonal = 0.0;
    double m_pupilRadius = 0.0;
    Vector2 m_eyeCentre;
    Vector2 m_pictureSize;
};
