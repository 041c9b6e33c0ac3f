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

std::uint32_t DrawBelow(std::mt19937 &engine, std::uint32_t range)
{
    // Lemire's multiply-and-reject on 32-bit draws, the mapping that
    // std::uniform_int_distribution<int> has in libstdc++ over mt19937. The
    // standard fixes mt19937's draws but not the distribution's mapping, so
    // writing it here keeps a seed's weights the same with any library.
    std::uint64_t product = std::uint64_t(engine()) * range;
    auto low = std::uint32_t(product);
    if (low < range) {
        const std::uint32_t threshold = std::uint32_t(-range) % range;
        while (low < threshold) {
            product = std::uint64_t(engine()) * range;
            low = std::uint32_t(product);
        }
    }
    return std::uint32_t(product >> 32);
}

int Random(int range)
{
    if (range <= 1)
        return 0;
    return int(DrawBelow(generator(), std::uint32_t(range)));
}
