#pragma once

#include "KObjectBase.h"

template <class T> class KList;

// An intrusive list node: an object can be in at most one KList at a time. Both links are null
// while the object is in no list.
class KObjectListable : public KObjectBase {
public:
    KObjectListable() = default;
    // Copies are separate objects and start outside any list.
    KObjectListable(const KObjectListable&) : KObjectBase() {}
    KObjectListable& operator=(const KObjectListable&) { return *this; }

    KObjectListable* getNext() const { return m_next; }
    KObjectListable* getPrevious() const { return m_previous; }

private:
    template <class T> friend class KList;

    KObjectListable* m_next = nullptr;
    KObjectListable* m_previous = nullptr;
};
