/*
 * Turns the deep network's weights and the activations of one Forward into maps to look at, and
 * explains an answer against a rival letter. DeepLayerMaps shows filters, input and layers as they
 * stand. ExplainDeepAnswer picks the two letters, has marginGradient carry the difference of their
 * logits back to the input points, and multiplies the gradient by the input. DeepWhyMaps then lays
 * those reasons out as maps and lines of text. The activations must come from the same network
 * with the same weights, since the backward steps combine both.
 */
#include "lessons/DeepMaps.h"

#include "letters/Alphabet.h"
#include "network/DeepLayers.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

using namespace deeplayers;

namespace {

using Net = TDeepNet;
// The convolutions read planes with a border of one cell on each side: 32 points become 34, and
// input point (x, y) lies at (y + 1) * 34 + x + 1, so the first is at 35.
constexpr int Bordered1 = Net::Side + 2, Bordered2 = Net::Pooled1 + 2;
constexpr int Inputs = Net::Side * Net::Side;

// The values are only reserved, not filled: the caller pushes width * height of them row by row
// and sets the scale.
TValueMap sized(const QString &title, int width, int height, bool diverging)
{
    TValueMap map;
    map.title = title;
    map.width = width;
    map.height = height;
    map.diverging = diverging;
    map.values.reserve(std::size_t(width * height));
    return map;
}

// The channels of a layer's sums after ReLU, one map each, under the
// greatest value of the layer.
std::vector<TValueMap> channelMaps(const float *sums, int side, int channels)
{
    std::vector<TValueMap> maps;
    double greatest = 0.0;
    for (int c = 0; c < channels; ++c) {
        TValueMap map = sized(QString::number(c + 1), side, side, false);
        for (int n = 0; n < side * side; ++n) {
            // The channels of one cell lie side by side, hence the stride. The order of the
            // arguments matters: a NaN compares false and comes out as 0.
            const double value = std::max(0.0, double(sums[n * channels + c]));
            map.values.push_back(value);
            // An infinite sum stays in the map but is kept out of the scale, which it would make
            // useless for the other values.
            if (std::isfinite(value))
                greatest = std::max(greatest, value);
        }
        maps.push_back(std::move(map));
    }
    // The greatest value is known only after the last channel, so the scales are set in a second
    // walk; a layer with nothing above zero gets 1, which keeps the scale positive.
    for (TValueMap &map : maps)
        map.scale = greatest > 0.0 ? greatest : 1.0;
    return maps;
}

} // namespace

TDeepLayerMaps DeepLayerMaps(const TDeepNet &net, const TDeepNet::Activations &a)
{
    TDeepLayerMaps result;
    if (!net.Exists())
        return result;
    const float *p = net.Parameters().data();
    std::vector<double> all;
    for (int c = 0; c < Net::Channels1; ++c) {
        TValueMap filter = sized(QString::number(c + 1), 3, 3, true);
        // Weights are stored by place in the 3 × 3 window first and by channel second, so one
        // filter is gathered in steps of Channels1.
        for (int k = 0; k < 9; ++k)
            filter.values.push_back(p[Net::Conv1Weights + k * Net::Channels1 + c]);
        all.insert(all.end(), filter.values.begin(), filter.values.end());
        result.filters.push_back(std::move(filter));
    }
    // One scale over all the filters lets their colours be compared with each other.
    result.filterScale = SymmetricScale(all.data(), all.size());
    for (TValueMap &filter : result.filters)
        filter.scale = result.filterScale;

    result.input = sized(QCoreApplication::translate("DeepMaps", "вход сети"), Net::Side, Net::Side, false);
    for (int y = 0; y < Net::Side; ++y)
        for (int x = 0; x < Net::Side; ++x)
            result.input.values.push_back(a.input[std::size_t((y + 1) * Bordered1 + x + 1)]);
    result.layer1 = channelMaps(a.sums1.data(), Net::Side, Net::Channels1);
    result.layer2 = channelMaps(a.sums2.data(), Net::Pooled1, Net::Channels2);
    // Each hidden unit is treated as a channel of a 1 × 1 layer, which gives it the same ReLU and
    // NaN handling; the single values are then regrouped into rows of 8.
    std::vector<TValueMap> hidden = channelMaps(a.hiddenSums.data(), 1, Net::Hidden);
    result.hidden = sized(QCoreApplication::translate("DeepMaps", "скрытый слой"), 8, Net::Hidden / 8, false);
    for (const TValueMap &unit : hidden)
        result.hidden.values.push_back(unit.values.front());
    const double most = SymmetricScale(result.hidden.values.data(), result.hidden.values.size());
    result.hidden.scale = most;
    return result;
}

namespace {

// The gradient of logit winner - logit other (0-based) with respect to the
// 32 × 32 inputs, through the layers as Forward left them.
std::vector<double> marginGradient(const TDeepNet &net, const TDeepNet::Activations &a, int winner, int other)
{
    const float *p = net.Parameters().data();
    float dLogits[Net::Outputs] = {};
    // These are the derivatives of winner - other by each logit: 1, -1 and 0 for the rest. Softmax
    // is left out, so the gradient explains the scores and not the probabilities.
    dLogits[winner] = 1.0f;
    dLogits[other] = -1.0f;
    // Only the inputs' gradient is wanted; the weights' land in scratch.
    std::vector<float> scratch(std::size_t(Net::Features) * Net::Hidden);
    std::vector<float> biasScratch(Net::Hidden);
    float dHidden[Net::Hidden];
    DenseBackward<Net::Hidden, Net::Outputs>(a.hidden.data(), p + Net::OutputWeights, dLogits, scratch.data(),
                                             biasScratch.data(), dHidden);
    // Takes the sums from before the ReLU, as they tell which units were cut to zero and pass no
    // gradient back.
    ReluBackward<Net::Hidden>(a.hiddenSums.data(), dHidden);
    std::vector<float> dFeatures(Net::Features);
    DenseBackward<Net::Features, Net::Hidden>(a.features.data(), p + Net::HiddenWeights, dHidden, scratch.data(),
                                              biasScratch.data(), dFeatures.data());
    std::vector<float> dSums2(std::size_t(Net::Pooled1 * Net::Pooled1 * Net::Channels2));
    // Max pooling passes a gradient only to the cell that won, which which2 recorded going
    // forward. The features have no border, hence the 0; the pooled plane below has one of a cell,
    // hence the 1 there.
    ReluPoolBackward<Net::Pooled1, Net::Channels2, 0>(a.sums2.data(), a.which2.data(), dFeatures.data(), dSums2.data());
    std::vector<float> swapped(9 * Net::Channels1 * Net::Channels2);
    // ConvBackward is given the second convolution's weights with their channel axes exchanged, in
    // a copy, so the network's own stay as they are.
    SwapChannels<Net::Channels1, Net::Channels2>(p + Net::Conv2Weights, swapped.data());
    std::vector<float> dPooled1(std::size_t(Bordered2 * Bordered2 * Net::Channels1));
    std::fill(scratch.begin(), scratch.end(), 0.0f);
    std::fill(biasScratch.begin(), biasScratch.end(), 0.0f);
    ConvBackward<Bordered2, Net::Channels1, Net::Channels2>(a.pooled1.data(), swapped.data(), dSums2.data(),
                                                            scratch.data(), biasScratch.data(), dPooled1.data());
    std::vector<float> dSums1(std::size_t(Inputs * Net::Channels1));
    ReluPoolBackward<Net::Side, Net::Channels1, 1>(a.sums1.data(), a.which1.data(), dPooled1.data(), dSums1.data());
    // The first convolution's input gradient, which teaching never needs.
    std::vector<double> bordered(std::size_t(Bordered1 * Bordered1), 0.0);
    // Each output cell hands its gradient back to the nine inputs it was summed from, k / 3 being
    // the row and k % 3 the column. For cell (0, 0) the middle weight, k = 4, lands at 34 + 1 =
    // 35, which is input point (0, 0).
    for (int y = 0; y < Net::Side; ++y)
        for (int x = 0; x < Net::Side; ++x)
            for (int k = 0; k < 9; ++k)
                for (int c = 0; c < Net::Channels1; ++c)
                    bordered[std::size_t((y + k / 3) * Bordered1 + x + k % 3)] +=
                        double(p[Net::Conv1Weights + k * Net::Channels1 + c]) * dSums1[std::size_t((y * Net::Side + x) * Net::Channels1 + c)];
    std::vector<double> gradient;
    gradient.reserve(Inputs);
    // What fell on the border is dropped, as no input point lies there.
    for (int y = 0; y < Net::Side; ++y)
        for (int x = 0; x < Net::Side; ++x)
            gradient.push_back(bordered[std::size_t((y + 1) * Bordered1 + x + 1)]);
    return gradient;
}

} // namespace

TDeepReasons ExplainDeepAnswer(const TDeepNet &net, const TDeepNet::Activations &a, int against)
{
    TDeepReasons reasons;
    if (!net.Exists() || !std::all_of(a.probabilities.begin(), a.probabilities.end(), [](float v) { return std::isfinite(v); }))
        return reasons;
    reasons.winner = TDeepNet::WinnerOf(a.probabilities);
    // A rival is taken only if it is a real class other than the winner: with winner 5, against 3
    // is kept, while 0 or 5 gives 0 and leaves the choice to the loop below.
    int other = against >= 1 && against <= Net::Outputs && against != reasons.winner ? against : 0;
    reasons.runnerUpChosen = other != 0;
    // The next best is the first of equals, as the winner is.
    for (int k = 1; !reasons.runnerUpChosen && k <= Net::Outputs; ++k)
        if (k != reasons.winner && (other == 0 || a.probabilities[std::size_t(k - 1)] > a.probabilities[std::size_t(other - 1)]))
            other = k;
    reasons.runnerUp = other;
    // Classes count from 1, the arrays from 0. The loop takes the first class that is not the
    // winner whatever its probability, so other is not 0 here.
    const std::size_t w = std::size_t(reasons.winner - 1), r = std::size_t(other - 1);
    reasons.winnerScore = a.logits[w];
    reasons.runnerUpScore = a.logits[r];
    reasons.winnerOutput = a.probabilities[w];
    reasons.runnerUpOutput = a.probabilities[r];
    reasons.gradient = marginGradient(net, a, int(w), int(r));
    // Point n is moved into the bordered plane: n = 33 is row 1, column 1, and lies at 2 * 34 + 1
    // + 1 = 70.
    for (int n = 0; n < Inputs; ++n)
        reasons.contributions.push_back(reasons.gradient[std::size_t(n)]
                                        * double(a.input[std::size_t((n / Net::Side + 1) * Bordered1 + n % Net::Side + 1)]));
    // Set last, once the other fields are filled; DeepWhyMaps gives nothing without it.
    reasons.known = true;
    return reasons;
}

TWhyMaps DeepWhyMaps(const TDeepReasons &reasons, const std::vector<double> &inputs)
{
    TWhyMaps why;
    if (!reasons.known)
        return why;
    const QString first = LetterText(reasons.winner), second = LetterText(reasons.runnerUp);
    TValueMap input = sized(QCoreApplication::translate("DeepMaps", "вход сети"), Net::Side, Net::Side, false);
    // Expected row by row without the border, Side * Side values, as the map's width and height
    // say.
    input.values = inputs;
    why.maps.push_back(std::move(input));
    TValueMap gradient = sized(QCoreApplication::translate("DeepMaps", "градиент %1 − %2").arg(first, second), Net::Side,
                               Net::Side, true);
    gradient.values = reasons.gradient;
    TValueMap contributions = sized(QCoreApplication::translate("DeepMaps", "градиент × вход"), Net::Side, Net::Side, true);
    contributions.values = reasons.contributions;
    // One scale for both: a contribution is its gradient times an input of
    // at most 1, so the second map is the first where there is ink.
    why.scale = SymmetricScale(reasons.gradient.data(), reasons.gradient.size());
    // Both scales must be set before the maps are moved into the result.
    gradient.scale = contributions.scale = why.scale;
    why.maps.push_back(std::move(gradient));
    why.maps.push_back(std::move(contributions));
    // With the same ReLUs and maxima active, the margin is this sum plus what the biases add, so
    // the two figures shown may differ.
    double total = 0.0;
    for (double c : reasons.contributions)
        total += c;
    const double margin = reasons.winnerScore - reasons.runnerUpScore;
    // Each text gets its arguments in one call, so a percent sign within an inserted one is not
    // filled again; both wordings for the rival take the same three.
    why.lines << QCoreApplication::translate("DeepMaps", "Ответ — %1: счёт до softmax %2 → выход %3.")
                     .arg(first, SumText(reasons.winnerScore), OutputText(reasons.winnerOutput))
              << (reasons.runnerUpChosen ? QCoreApplication::translate("DeepMaps", "Для сравнения — %1: счёт %2 → выход %3.")
                                         : QCoreApplication::translate("DeepMaps", "Второй — %1: счёт %2 → выход %3."))
                     .arg(second, SumText(reasons.runnerUpScore), OutputText(reasons.runnerUpOutput))
              << QCoreApplication::translate("DeepMaps", "Разница счетов %1 − %2: %3; сумма вкладов (градиент × вход): %4.")
                     .arg(first, second, SumText(margin), SumText(total))
              << QCoreApplication::translate("DeepMaps", "Оранжевые точки тянут к %1, синие — к %2.").arg(first, second)
              << QCoreApplication::translate("DeepMaps", "Это приближение: градиент говорит, как сдвинется разница при малом "
                                                         "изменении точки, а слои с ReLU и выбором максимума ломают эту "
                                                         "прямую уже рядом. У одного слоя эта страница точна: там вклады "
                                                         "складываются в счёт буквы без остатка.");
    return why;
}
