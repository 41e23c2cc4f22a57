#pragma once

#include <cstdint>
#include <string>

class BinaryReader;
class BinaryWriter;

// Four floats r, g, b, a, each kept in 0..1 by every setter (readBinary stores what it reads).
class Colour {
public:
    enum Preset {
        kWhite = 0,
        kBlack = 1,
        kGrey = 2,
        kRed = 3,
        kGreen = 4,
        kBlue = 5,
    };

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // White.
    Colour() = default;
    Colour(float red, float green, float blue, float alpha = 1.0f);
    // A preset with alpha 1; an unknown index gives white.
    explicit Colour(int preset);
    // Six hexadecimal digits rrggbb (either case), alpha 1. Characters after the sixth are ignored;
    // a missing or non-hexadecimal character counts as 0.
    explicit Colour(const std::string& hexText);
    explicit Colour(const char* hexText) : Colour(std::string(hexText ? hexText : "")) {}

    void set(float red, float green, float blue, float alpha);
    // An unknown index leaves the colour unchanged.
    void setPreset(int preset);
    // Red in bits 31-24 down to alpha in bits 7-0.
    void setPackedRgba(uint32_t rgba);

    Colour operator*(const Colour& other) const;
    Colour operator*(float factor) const;
    Colour operator+(const Colour& other) const;
    bool operator==(const Colour& other) const;
    bool operator!=(const Colour& other) const { return !(*this == other); }

    // Four floats, stored as read.
    void readBinary(BinaryReader& reader);
    // Four bytes, each / 255.
    void readBinaryBytes(BinaryReader& reader);
    // Four bytes, each int(channel x 255 + 0.5) modulo 256.
    void writeBinaryBytes(BinaryWriter& writer) const;
};
