#pragma once

#include "game/controllers/ContVars.h"

// A level's "movedir" block: the entity swims along a heading drawn around a base direction,
// redrawn at random intervals when the periods are not negative.
class ContVarMoveDirection : public ContVars {
public:
    // The record's size in the binary level file.
    static constexpr int kBinaryBytes = 68;

    ContVarMoveDirection()
        : ContVars(0.5, 0.5)
    {
    }
    ContVarMoveDirection(const ContVarMoveDirection&) = default;
    ContVarMoveDirection& operator=(const ContVarMoveDirection&) = default;

    void readXml(const XmlElement& element);
    void writeXml(XmlElement& element) const;
    // False when the record is cut short or holds a number no level holds.
    bool readBinary(BinaryReader& reader, int version);
    void writeBinary(BinaryWriter& writer, int version) const;

    double getDirection() const { return m_direction; }
    double getDirectionVariation() const { return m_directionVariation; }
    double getChangeDirectionMinPeriod() const { return m_changeMinPeriod; }
    double getChangeDirectionMaxPeriod() const { return m_changeMaxPeriod; }
    void setDirection(double degrees) { m_direction = degrees; }
    void setDirectionVariation(double degrees) { m_directionVariation = degrees; }
    void setChangeDirectionMinPeriod(double seconds) { m_changeMinPeriod = seconds; }
    void setChangeDirectionMaxPeriod(double seconds) { m_changeMaxPeriod = seconds; }

private:
    double m_direction = 0.0;
    double m_directionVariation = 0.0;
    double m_changeMinPeriod = -1.0;
    double m_changeMaxPeriod = -1.0;
};
