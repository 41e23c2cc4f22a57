/*
 * Holds the single definition of the shared pendingWebAddress object.
 */
#include "game/app/startup/Globals.h"

PendingWebAddress pendingWebAddress;
