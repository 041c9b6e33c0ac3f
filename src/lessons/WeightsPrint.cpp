/*
 * Mixes the weights into a 64-bit hash, a whole double at a time, then XORs its halves into the
 * eight digits shown.
 */
#include "lessons/WeightsPrint.h"

#include <bit>
#include <cstdint>
#include <vector>

QString WeightsPrint(const TLetterNetwork &network)
{
    if (!network.Exists())
        return {};
    std::uint64_t hash = 14695981039346656037ull;
    for (const double weight : network.AllWeights()) {
        hash ^= std::bit_cast<std::uint64_t>(weight);
        hash *= 1099511628211ull;
    }
    return QStringLiteral("%1").arg(quint32(hash >> 32) ^ quint32(hash), 8, 16, QLatin1Char('0'));
}
