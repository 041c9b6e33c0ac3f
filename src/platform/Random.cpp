#include "platform/Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937 &generator()
{
    static std::mt19937 engine(5489u);
    return engine;
}

} // namespace

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    RandSeed(std::uint32_t(ticks) ^ std::uint32_t(std::uint64_t(ticks) >> 32));
}

void RandSeed(std::uint32_t seed)
{
    generator().seed(seed);
}

int Random(int range)
{
    if (range <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, range - 1)(generator());
}
