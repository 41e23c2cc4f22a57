#pragma once

#include <string>

class EatenIconList;

// What the game window tells the screen that closes a won level ("victorywindow", found by its name
// through the GUI manager): the kinds eaten, the result and whether it is a new record.
class VictoryNotice {
public:
    // Not owned: the game window keeps the list.
    virtual void setEatenIcons(EatenIconList* icons) = 0;
    virtual void setup(int milliseconds, const std::string& levelName, int playerCount, bool deadly) = 0;
    virtual void setNewRecord(bool newRecord) = 0;

protected:
    VictoryNotice() = default;
    VictoryNotice(const VictoryNotice&) = default;
    VictoryNotice& operator=(const VictoryNotice&) = default;
    virtual ~VictoryNotice() = default;
};
