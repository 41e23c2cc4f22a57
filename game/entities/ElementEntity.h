#pragma once

#include <cstdint>

class LoopSound;

// A creature, object or player creature of a level. So far only what the sound system and the
// eaten totals ask of it: the voices it holds of its two loop sounds and its edible kind.
class ElementEntity {
public:
    ElementEntity() = default;
    virtual ~ElementEntity() = default;

    // Called by a LoopSound when it stops or takes over a voice this entity owns: the entity
    // forgets the voice it kept for that loop sound (for both when its two loop sounds are one).
    virtual void onLoopSoundStopped(LoopSound* sound);

    // The index of the entity's edible kind in EatenEntityDefs; -1 when it has none.
    int32_t getEatenDefIndex() const { return m_eatenDefIndex; }
    void setEatenDefIndex(int32_t index) { m_eatenDefIndex = index; }

protected:
    // Not owned: the sound system owns every loop sound for the whole run.
    LoopSound* m_loopSound = nullptr;
    LoopSound* m_loopSound2 = nullptr;
    // The voices of m_loopSound and m_loopSound2 that sound for this entity; -1 for none.
    int32_t m_loopChannel = -1;
    int32_t m_loopChannel2 = -1;

private:
    int32_t m_eatenDefIndex = -1;
};
