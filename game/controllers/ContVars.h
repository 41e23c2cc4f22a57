#pragma once

#include <initializer_list>
#include <string>

class BinaryReader;
class BinaryWriter;
class EntityController;
class XmlElement;

// The five settings every controller parameter block of a level entity begins with, as stored in
// the level files, and their hand-over to the controller built from the block.
class ContVars {
public:
    ContVars(double priority, double firstPriority)
        : m_priority(priority)
        , m_firstPriority(firstPriority)
    {
    }
    virtual ~ContVars() = default;

    // Priority, first priority, first flag, top speed and acceleration; the priority setters keep
    // the controller's own value when the block's is negative.
    void applyTo(EntityController& controller) const;

    double getPriority() const { return m_priority; }
    double getFirstPriority() const { return m_firstPriority; }
    bool isFirst() const { return m_first; }
    double getMaxSpeed() const { return m_maxSpeed; }
    double getAccel() const { return m_accel; }
    void setPriority(double priority) { m_priority = priority; }
    void setFirstPriority(double priority) { m_firstPriority = priority; }
    void setFirst(bool first) { m_first = first; }
    void setMaxSpeed(double speed) { m_maxSpeed = speed; }
    void setAccel(double accel) { m_accel = accel; }

protected:
    ContVars(const ContVars&) = default;
    ContVars& operator=(const ContVars&) = default;

    // A missing or unreadable attribute keeps the value.
    void readCommonXml(const XmlElement& element);
    void writeCommonXml(XmlElement& element) const;
    void readCommonBinary(BinaryReader& reader);
    void writeCommonBinary(BinaryWriter& writer) const;
    // The reader did not run short and every number is one a level can hold.
    static bool checkRead(const BinaryReader& reader, std::initializer_list<double> numbers);

    double m_priority;
    double m_firstPriority;
    bool m_first = false;
    double m_maxSpeed = 2.0;
    double m_accel = 10.0;
};
