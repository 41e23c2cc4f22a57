#pragma once

#include <string>

#include "pzui/Matrix2x3f.h"

// Process-wide values that time, physics and start-up are measured by.

// World units (level pixels) to Box2D units, and back.
extern const double worldToPhysicsScale;
extern const double physicsToWorldScale;

// The unit 2-D transform, passed where skeleton drawing needs no transform.
extern const Matrix2x3f identityMatrix2x3;

// Whether image maps load their pictures with mipmaps; "-nomipmaps" clears it.
extern bool mipmapPictures;

// A web address the splash-ad window queued; shutdown opens it when set.
struct PendingWebAddress {
    std::string address;
    bool isSet = false;
};
extern PendingWebAddress pendingWebAddress;
