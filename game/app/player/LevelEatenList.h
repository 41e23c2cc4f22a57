#pragma once

class EatenIcon;

// The kinds eaten in one level, one entry per kind with its count, as the eaten totals add them
// up. The game window's list (EatenIconList, floors above) implements it.
class LevelEatenList {
public:
    virtual int getCount() const = 0;
    // Null when the index is negative or not below the count.
    virtual EatenIcon* getAt(int index) const = 0;

protected:
    LevelEatenList() = default;
    LevelEatenList(const LevelEatenList&) = default;
    LevelEatenList& operator=(const LevelEatenList&) = default;
    virtual ~LevelEatenList() = default;
};
