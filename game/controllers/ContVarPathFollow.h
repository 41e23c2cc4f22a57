#pragma once

#include "game/controllers/ContVars.h"

#include <string>

// A level's "pathfol" block: the entity follows the level path of that name.
class ContVarPathFollow : public ContVars {
public:
    ContVarPathFollow()
        : ContVars(0.0, 0.55)
    {
    }
    ContVarPathFollow(const ContVarPathFollow&) = default;
    ContVarPathFollow& operator=(const ContVarPathFollow&) = default;

    void readXml(const XmlElement& element);
    void writeXml(XmlElement& element) const;
    // False when the record is cut short or holds a number no level holds.
    bool readBinary(BinaryReader& reader, int version);
    void writeBinary(BinaryWriter& writer, int version) const;

    const std::string& getPathName() const { return m_pathName; }
    bool getLoop() const { return m_loop; }
    int getType() const { return m_type; }
    double getAimAhead() const { return m_aimAhead; }
    void setPathName(const std::string& name) { m_pathName = name; }
    void setLoop(bool loop) { m_loop = loop; }
    void setType(int type) { m_type = type; }
    void setAimAhead(double widths) { m_aimAhead = widths; }

private:
    std::string m_pathName;
    bool m_loop = false;
    int m_type = 0;
    double m_aimAhead = 1.0;
};
