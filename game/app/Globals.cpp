/*
 * Gives the process-wide scales, unit transform, mipmap switch and queued address their starting
 * values.
 */
#include "game/app/Globals.h"

#include "game/world/PhysicsScale.h"

const double worldToPhysicsScale = physicsScale;
const double physicsToWorldScale = inversePhysicsScale;

const Matrix2x3f identityMatrix2x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

bool mipmapPictures = true;

PendingWebAddress pendingWebAddress;
