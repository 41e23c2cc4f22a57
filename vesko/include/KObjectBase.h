#pragma once

// Root of every engine object: lets owners delete any engine object through one base.
class KObjectBase {
public:
    virtual ~KObjectBase();
};
