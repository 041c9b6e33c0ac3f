#pragma once

#include <cstdint>
#include <random>

// The program's one pseudo-random generator. It is seeded once at start-up;
// tests seed it to get a known sequence of draws.

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value.
void RandSeed(std::uint32_t seed);
// Draws an integer uniformly distributed over 0 to range - 1 (range >= 1).
int Random(int range);
// An integer uniformly distributed over 0 to range - 1 (range >= 1) from
// engine, the same for the same draws whatever the standard library.
std::uint32_t DrawBelow(std::mt19937 &engine, std::uint32_t range);
