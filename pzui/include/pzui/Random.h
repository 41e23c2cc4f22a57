#pragma once

#include <cstdint>
#include <random>

// The library's Mersenne Twister (MT19937), separate from the everyday 15-bit draws of Utilities.
class Random {
public:
    // Created on first use, seeded with the calendar time in whole seconds.
    static Random* getInstance();
    static void deleteInstance();

    // The next MT19937 output reinterpreted as signed, so half of all results are negative.
    int32_t nextInt();
    // Restarts the sequence as the reference init_genrand does.
    void seed(uint32_t value);

private:
    explicit Random(uint32_t seedValue);

    static Random* s_instance;
    std::mt19937 m_generator;
};
