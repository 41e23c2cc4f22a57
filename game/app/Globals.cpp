#include "game/app/Globals.h"

const double worldToPhysicsScale = 0.03;
const double physicsToWorldScale = 1.0 / 0.03;

const Matrix2x3f identityMatrix2x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

bool mipmapPictures = true;

PendingWebAddress pendingWebAddress;
