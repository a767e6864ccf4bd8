#pragma once
// A source of chance for the placement that repeats itself: the same seed
// draws the same numbers on every machine and in every run.
#include "scheduler/RunReport.h"

#include <cstdint>
#include <random>

struct MtRandom : RandomSource {
    explicit MtRandom(uint64_t seed) : g(seed) {}
    std::mt19937_64 g;
    int Draw(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(g); }
};
