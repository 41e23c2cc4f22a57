/*
 * Declares the image handler that decodes and encodes JPEG data held in memory.
 */
#pragma once

#include "KImageHandler.h"

class KImageHandlerJpg : public KImageHandler {
public:
    bool decode(const unsigned char* data, size_t length, KImage* image) override;
    bool encode(std::vector<unsigned char>& out, const KImage* image, int quality) override;
};
