#pragma once

#include "game/controllers/ContVars.h"

#include <string>

// A level's "randarea" block: the entity wanders inside the level's defined area of that name.
class ContVarRandomArea : public ContVars {
public:
    ContVarRandomArea()
        : ContVars(0.0, 0.55)
    {
    }
    ContVarRandomArea(const ContVarRandomArea&) = default;
    ContVarRandomArea& operator=(const ContVarRandomArea&) = default;

    void readXml(const XmlElement& element);
    void writeXml(XmlElement& element) const;
    // False when the record is cut short or holds a number no level holds.
    bool readBinary(BinaryReader& reader, int version);
    void writeBinary(BinaryWriter& writer, int version) const;

    const std::string& getDefinedAreaName() const { return m_definedAreaName; }
    void setDefinedAreaName(const std::string& name) { m_definedAreaName = name; }

private:
    std::string m_definedAreaName;
};
