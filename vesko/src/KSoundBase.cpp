/*
 * Defines the destructor out of line, in this one source file.
 */
#include "KSoundBase.h"

KSoundBase::~KSoundBase() = default;
