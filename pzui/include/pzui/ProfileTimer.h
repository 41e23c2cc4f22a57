#pragma once

#include <string>

// Marks the steps of a slow operation (a level load) by name. Timing output is not wanted in
// released builds, so the marks print nothing; the calls stay so the steps remain named.
class ProfileTimer {
public:
    static void print(const std::string& label);
};
