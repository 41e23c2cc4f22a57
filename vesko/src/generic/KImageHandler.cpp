/*
 * Defines the destructor of the base class behind the format handlers.
 */
#include "KImageHandler.h"

KImageHandler::~KImageHandler() = default;
