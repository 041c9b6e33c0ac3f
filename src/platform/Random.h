#pragma once

#include <cstdint>

// The program's one pseudo-random generator. It is seeded once at start-up;
// tests seed it to get a known sequence of draws.

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value.
void RandSeed(std::uint32_t seed);
// Draws an integer uniformly distributed over 0 to range - 1 (range >= 1).
int Random(int range);
