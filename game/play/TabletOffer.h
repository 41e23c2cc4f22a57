#pragma once

// What the game window asks of its offer to switch the controls to touch ("switchtotabletwindow",
// made by the front end and handed to the game window at start-up): which answer the player gave
// since it was last shown.
class TabletOffer {
public:
    virtual bool choseTablet() const = 0;
    virtual bool choseMouse() const = 0;

protected:
    TabletOffer() = default;
    TabletOffer(const TabletOffer&) = default;
    TabletOffer& operator=(const TabletOffer&) = default;
    virtual ~TabletOffer() = default;
};
