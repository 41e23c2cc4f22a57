/*
 * Defines the process-wide queued address, which starts out not set.
 */
#include "game/app/ads/PendingWebAddress.h"

PendingWebAddress pendingWebAddress;
