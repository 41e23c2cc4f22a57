#pragma once

#include <string>

// Where a run of a multi-level stands, as the player's mid-level progress records it: the
// multi-level's name and the sub-level it is on. The running multi-level (MultiLevelDef, one floor
// up) implements it.
class MultiLevelPosition {
public:
    virtual std::string getName() const = 0;
    // False, with the name unchanged, while no sub-level is current.
    virtual bool getCurrentSubLevelName(std::string& name) const = 0;

protected:
    MultiLevelPosition() = default;
    MultiLevelPosition(const MultiLevelPosition&) = default;
    MultiLevelPosition& operator=(const MultiLevelPosition&) = default;
    virtual ~MultiLevelPosition() = default;
};
