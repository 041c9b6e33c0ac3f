#pragma once

#include "network/PixelNet.h"

#include <cstring>
#include <vector>

// Every weight of every neuron, to compare bit for bit.
inline std::vector<double> weightsOf(const TNet &net)
{
    std::vector<double> weights;
    weights.reserve(TNet::Size * TNeuron::Size);
    for (int i = 1; i <= TNet::Size; ++i)
        for (int j = 1; j <= TNeuron::Size; ++j)
            weights.push_back(net.Weight(i, j));
    return weights;
}

// Equal bit for bit, NaNs and signed zeros included.
inline bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    // Empty vectors may hold no storage, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
