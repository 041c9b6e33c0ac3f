#pragma once

#include "lessons/NetworkMaps.h"
#include "network/LetterNetwork.h"
#include "network/WholeNetwork.h"

#include <QString>

#include <cstddef>
#include <vector>

// The weights of neurons neurons of 1024 inputs, every one different and
// none a round number, so that a CSV must write all 17 digits.
inline std::vector<double> CountingWeights(std::size_t neurons)
{
    std::vector<double> weights(neurons * 1024);
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = (double(i % 977) - 488.0) / 3.0 + 1e-17 * double(i);
    return weights;
}

// A whole-glyph network whose letter 1 has learned strongly and letter 2
// only a little, on the same pixels; every other weight is 0.
inline TNetworkState StrongAndWeakLetters()
{
    TWholeNetwork whole;
    whole.Create();
    for (int k = 1; k <= 33; ++k)
        for (int i = 1; i <= 1024; ++i)
            whole.Net().SetWeight(k, i, 0.0);
    whole.Net().SetWeight(1, 1, 4.0);
    whole.Net().SetWeight(1, 2, -2.0);
    whole.Net().SetWeight(2, 1, 0.004);
    whole.Net().SetWeight(2, 2, -0.001);
    return whole.State();
}

// A map with three values apart from 0, and how MapDescription tells it.
inline TValueMap DescribedMap()
{
    TValueMap map;
    map.title = QStringLiteral("Щ: вес × вход");
    map.values.assign(1024, 0.0);
    map.values[33] = 0.5;     // x=1, y=1
    map.values[1023] = -0.25; // x=31, y=31
    map.values[40] = 0.125;
    return map;
}
inline QString DescribedMapText()
{
    return QStringLiteral("Щ: вес × вход. Сумма +0,38. Наибольшее 0,500 в точке x=1, y=1, "
                          "наименьшее -0,250 в точке x=31, y=31. Больше нуля 2, меньше нуля 1 из 1024.");
}
