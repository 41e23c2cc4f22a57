#pragma once

#include <functional>
#include <string>

// Writes the seeds of the level world's readers (levels, entity records, skeletons) through the
// game's own writers: write(target, file name, bytes) for each.
using SeedWriter = std::function<void(const std::string& target, const std::string& name, const std::string& bytes)>;
void makeWorldSeeds(const SeedWriter& write);
