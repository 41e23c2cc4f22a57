/*
 * Serves random 32-bit integers from one shared generator, created on first use with a clock seed.
 */
#include "pzui/Random.h"

#include <cstring>
#include <ctime>

Random* Random::s_instance = nullptr;

Random* Random::getInstance()
{
    if (!s_instance)
        s_instance = new Random(static_cast<uint32_t>(std::time(nullptr)));
    return s_instance;
}

void Random::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Random::Random(uint32_t seedValue) : m_generator(seedValue)
{
}

// Restarts the sequence, so equal seeds give equal numbers.
void Random::seed(uint32_t value)
{
    m_generator.seed(value);
}

int32_t Random::nextInt()
{
    uint32_t bits = static_cast<uint32_t>(m_generator());
    int32_t value;
    // Keeps the bits unchanged; the upper unsigned half becomes negative.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
