#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Finds a face's glyph by code point: one page of 2048 entries for every code point >> 11 in use,
// each entry the 1-based position of the glyph in the face's list (0: none). The keys are searched
// linearly: a font touches few scripts, so there are rarely more than a handful.
class KTextGlyphLookup {
public:
    static constexpr int kPageSize = 2048;

    // codePointAt(i) gives the code point of glyph i for i in 0..count-1. When a code point is listed
    // twice, the first position wins.
    template <typename CodePointAt>
    void build(long count, CodePointAt codePointAt)
    {
        clear();
        if (count <= 0)
            return;
        for (long i = 0; i < count; ++i)
            m_keys.push_back(codePointAt(i) >> 11);
        std::sort(m_keys.begin(), m_keys.end());
        m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
        m_entries.assign(m_keys.size() * kPageSize, 0);
        for (long i = count - 1; i >= 0; --i) {
            const long entry = entryIndex(codePointAt(i));
            if (entry >= 0)
                m_entries[static_cast<size_t>(entry)] = static_cast<int32_t>(i + 1);
        }
    }

    void clear()
    {
        m_keys.clear();
        m_entries.clear();
    }

    // The glyph's 0-based position, or -1.
    long find(int codePoint) const
    {
        const long entry = entryIndex(codePoint);
        return entry >= 0 ? static_cast<long>(m_entries[static_cast<size_t>(entry)]) - 1 : -1;
    }

private:
    // Where the code point's entry is, or -1 when no page holds it.
    long entryIndex(int32_t codePoint) const
    {
        const int32_t key = codePoint >> 11;
        for (size_t k = 0; k < m_keys.size(); ++k) {
            if (m_keys[k] == key)
                return static_cast<long>(k) * kPageSize + (codePoint & 0x7FF);
        }
        return -1;
    }

    std::vector<int32_t> m_keys; // ascending
    std::vector<int32_t> m_entries; // one page per key, in key order
};
