#include "game/app/Globals.h"

PendingWebAddress pendingWebAddress;
