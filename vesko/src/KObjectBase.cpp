/*
 * Defines the destructor out of line, in this one source file.
 */
#include "KObjectBase.h"

KObjectBase::~KObjectBase() = default;
