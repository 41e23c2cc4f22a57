/*
 * Holds a colour as four float channels and fills it from presets, packed integers, hex text or
 * binary data. set() clamps to 0..1 and the four-channel constructor goes through it, so products
 * and sums are clamped as well. readBinary() stores floats as they come, so values outside that
 * range can enter there.
 */
#include "pzui/Colour.h"

#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Utilities.h"

namespace {

struct PresetRgb {
    float r, g, b;
};

const PresetRgb kPresets[] = {
    {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f},
    {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
};

// NaN fails both comparisons and is returned unchanged.
float clampChannel(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

uint8_t channelToByte(float value)
{
    // The integer part taken modulo 256; the value may lie outside 0..1 after readBinary.
    float scaled = value * 255.0f + 0.5f;
    // Written as a negated test so that NaN, which fails both comparisons, also ends here;
    // converting such values to int32_t would be undefined.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    // 1.0 arrives as 255.5 and gives 255; 2.0 arrives as 510.5, is cut to 510 and gives its low
    // byte, 254.
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu);
}

} // namespace

Colour::Colour(float red, float green, float blue, float alpha)
{
    set(red, green, blue, alpha);
}

Colour::Colour(int preset)
{
    setPreset(preset);
}

Colour::Colour(const std::string& hexText)
{
    hexToRgb(hexText, r, g, b);
    a = 1.0f;
}

void Colour::set(float red, float green, float blue, float alpha)
{
    r = clampChannel(red);
    g = clampChannel(green);
    b = clampChannel(blue);
    a = clampChannel(alpha);
}

void Colour::setPreset(int preset)
{
    // An index outside the table leaves the colour unchanged.
    if (preset < 0 || preset >= static_cast<int>(sizeof kPresets / sizeof kPresets[0]))
        return;
    set(kPresets[preset].r, kPresets[preset].g, kPresets[preset].b, 1.0f);
}

// Red is the top byte: 0xFF8000FF gives r 1, g 128/255, b 0 and a 1.
void Colour::setPackedRgba(uint32_t rgba)
{
    r = static_cast<float>((rgba >> 24) & 0xFFu) / 255.0f;
    g = static_cast<float>((rgba >> 16) & 0xFFu) / 255.0f;
    b = static_cast<float>((rgba >> 8) & 0xFFu) / 255.0f;
    a = static_cast<float>(rgba & 0xFFu) / 255.0f;
}

Colour Colour::operator*(const Colour& other) const
{
    return Colour(r * other.r, g * other.g, b * other.b, a * other.a);
}

Colour Colour::operator*(float factor) const
{
    return Colour(r * factor, g * factor, b * factor, a * factor);
}

// Channels of 0.8 and 0.5 add up to 1.0, since the constructor clamps.
Colour Colour::operator+(const Colour& other) const
{
    return Colour(r + other.r, g + other.g, b + other.b, a + other.a);
}

bool Colour::operator==(const Colour& other) const
{
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

void Colour::readBinary(BinaryReader& reader)
{
    r = reader.readFloat();
    g = reader.readFloat();
    b = reader.readFloat();
    a = reader.readFloat();
}

void Colour::readBinaryBytes(BinaryReader& reader)
{
    // Separate statements fix the reading order as red, green, blue, alpha, the order
    // writeBinaryBytes() uses.
    r = static_cast<float>(reader.readByte()) / 255.0f;
    g = static_cast<float>(reader.readByte()) / 255.0f;
    b = static_cast<float>(reader.readByte()) / 255.0f;
    a = static_cast<float>(reader.readByte()) / 255.0f;
}

void Colour::writeBinaryBytes(BinaryWriter& writer) const
{
    writer.writeByte(channelToByte(r));
    writer.writeByte(channelToByte(g));
    writer.writeByte(channelToByte(b));
    writer.writeByte(channelToByte(a));
}
