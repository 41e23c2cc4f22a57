#pragma once

#include "game/world/RectangleElement.h"

#include <memory>
#include <string>
#include <vector>

class ElementEntity;

// Where a player creature enters the level and which creature it is: a square whose size follows
// the creature's starting area. Read from the level XML only; invisible and inert.
class ElementGooStart : public RectangleElement {
public:
    // Entity types name the player creature definitions.
    static constexpr int kDolphin = 0;
    static constexpr int kShark = 1;
    static constexpr int kGoldfish = 2;

    ElementGooStart();
    ElementGooStart(const ElementGooStart& other) = default;

    std::string getDebugName() const override { return "Goo Start"; }
    void scale(double factor) override { setWidth(factor * m_width); }
    void onSizeChanged() override { m_height = m_width; }
    int getElementType() const override { return kGooStart; }
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    void drawWhole(LayerView&) override {}
    std::shared_ptr<Element> clone() const override;

    void resetSize() { setWidth(100.0); }
    // Width and area convert through the definition of the start's entity type; without one
    // (a type outside 0..2, or a catalogue without it) through a default entity's proportions.
    void setWidth(double width);
    void setArea(double area);
    double getArea() const { return m_area; }
    bool isSinglePlayer() const { return m_singlePlayer; }
    bool isMultiPlayer1() const { return m_multiPlayer1; }
    bool isMultiPlayer2() const { return m_multiPlayer2; }
    void setSinglePlayer(bool flag) { m_singlePlayer = flag; }
    void setMultiPlayer1(bool flag) { m_multiPlayer1 = flag; }
    void setMultiPlayer2(bool flag) { m_multiPlayer2 = flag; }
    int getEntityType() const { return m_entityType; }
    // Not range-checked; the level reader skips starts of other types.
    void setEntityType(int type) { m_entityType = type; }
    std::string getEntityTypeName() const { return entityTypeName(m_entityType); }
    // 0 -> 1 -> 2 -> 0; any other type -> 2.
    int getNextEntityType() const;
    std::string getNextEntityTypeName() const { return entityTypeName(getNextEntityType()); }
    // "dolphin", "shark", "goldfish", else "none".
    static std::string entityTypeName(int type);
    static bool isKnownEntityType(int type) { return type >= kDolphin && type <= kGoldfish; }

    // The start of player 0 or 1 in a game of one or two players: one player takes the first
    // single-player start; in a two-player game each takes the first start marked for it, else
    // the first single-player start, player 2 then with the next creature (nextType set). Null
    // when none fits.
    static std::shared_ptr<ElementGooStart> findStartFor(const std::vector<std::shared_ptr<ElementGooStart>>& starts,
                                                         int playerCount, int playerIndex, bool& nextType);
    // A copy of the start's creature (or the next one) at the start's place, of its area (also its
    // start area), with its priority (one more for the next creature); null when the catalogue has
    // no such creature.
    std::shared_ptr<ElementEntity> createPlayerCreature(bool nextType) const;

private:
    double m_area = 10.0;
    bool m_singlePlayer = true;
    bool m_multiPlayer1 = false;
    bool m_multiPlayer2 = false;
    int m_entityType = kDolphin;
};
