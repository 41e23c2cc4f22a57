#pragma once

#include <cassert>
#include <cstdint>

#include "KObjectListable.h"

// A doubly linked list of listable elements. It does not own them: a user that wants them freed
// deletes each one after unlinking it.
template <class T>
class KList : public KObjectListable {
public:
    T* getHead() const { return static_cast<T*>(m_head); }
    T* getTail() const { return static_cast<T*>(m_tail); }
    int32_t getCount() const { return m_count; }

    static T* next(const T* element) { return static_cast<T*>(element->getNext()); }
    static T* previous(const T* element) { return static_cast<T*>(element->getPrevious()); }

    // The element must not be in any list.
    void addToTail(T* element)
    {
        KObjectListable* node = element;
        assert(node && !node->m_next && !node->m_previous && node != m_head);
        if (!node || node->m_next || node->m_previous || node == m_head)
            return;
        node->m_previous = m_tail;
        if (m_tail)
            m_tail->m_next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
    }

    void addToHead(T* element)
    {
        KObjectListable* node = element;
        assert(node && !node->m_next && !node->m_previous && node != m_head);
        if (!node || node->m_next || node->m_previous || node == m_head)
            return;
        node->m_next = m_head;
        if (m_head)
            m_head->m_previous = node;
        else
            m_tail = node;
        m_head = node;
        ++m_count;
    }

    // Unlinks the element and joins its neighbours. An element that is plainly in no list
    // (no links and not the head) is left alone, so the count never drifts; false then.
    bool remove(T* element)
    {
        KObjectListable* node = element;
        if (!node)
            return false;
        if (!node->m_previous && node != m_head)
            return false;
        if (node->m_previous)
            node->m_previous->m_next = node->m_next;
        if (node->m_next)
            node->m_next->m_previous = node->m_previous;
        if (node == m_head)
            m_head = node->m_next;
        if (node == m_tail)
            m_tail = node->m_previous;
        node->m_next = nullptr;
        node->m_previous = nullptr;
        --m_count;
        return true;
    }

private:
    int32_t m_count = 0;
    KObjectListable* m_head = nullptr;
    KObjectListable* m_tail = nullptr;
};
