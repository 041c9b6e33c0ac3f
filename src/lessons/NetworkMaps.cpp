/*
 * Turns the state of a network into maps of numbers, colours them as pictures, and ranks or sums
 * the results of its letters. NetworkMaps picks the maps by the network's kind and calls
 * SetLetterScale last; that can be called again later, since it works from the values the maps
 * still hold. TValueMap::Image then paints a map through DivergingColour for signed values or
 * InkColour for the others. NaN means no number here: the texts show a dash, the colours grey, and
 * the ranking puts it last.
 */
#include "lessons/NetworkMaps.h"

#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/NumberText.h"

#include <QColor>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

QString SumText(double sum)
{
    if (std::isnan(sum))
        return QStringLiteral("—");
    const QString text = DecimalText(sum, 2);
    // The zero test compares texts, not numbers, so that a small positive sum that is printed as
    // zero gets no plus sign.
    return text.startsWith(u'-') || text == DecimalText(0.0, 2) ? text : u'+' + text;
}

QString OutputText(double output)
{
    return std::isnan(output) ? QStringLiteral("—") : PercentText(output);
}

QRgb DivergingColour(double value, double scale)
{
    // NaN has to leave here: std::clamp would pass it on, and std::lround has no defined result
    // for it.
    if (std::isnan(value))
        return qRgb(128, 128, 128);
    // A scale of 0 or less gives t = 0, the near white, instead of a division by zero. For value
    // -1 under scale 2, t is -0.5 and the end is blue, so the colour comes out half way, at (140,
    // 175, 210).
    const double t = std::clamp(scale > 0 ? value / scale : 0.0, -1.0, 1.0);
    // From a near white at zero toward a saturated orange or blue, so that
    // zero stands apart from both signs, equal magnitudes look equally strong,
    // and the two signs differ in lightness too, for every kind of colour sight.
    const QColor end = t >= 0 ? QColor(230, 97, 1) : QColor(33, 102, 172);
    const double a = std::abs(t);
    auto mix = [a](int zero, int far) { return int(std::lround(zero + (far - zero) * a)); };
    return qRgb(mix(247, end.red()), mix(247, end.green()), mix(247, end.blue()));
}

QRgb InkColour(double value)
{
    if (std::isnan(value))
        return qRgb(128, 128, 128);
    // 255 is white, so the level falls as the value grows: 0.25 gives 255 - 64 = 191. Values
    // outside 0..1 take the nearer end.
    const int level = 255 - int(std::lround(255 * std::clamp(value, 0.0, 1.0)));
    return qRgb(level, level, level);
}

double SymmetricScale(const double *values, std::size_t count)
{
    // Infinite values are passed over like NaN; one of them as the scale would bring every finite
    // value to the colour of zero.
    double scale = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        if (std::isfinite(values[i]))
            scale = std::max(scale, std::abs(values[i]));
    return scale > 0.0 ? scale : 1.0;
}

QImage TValueMap::Image() const
{
    // A width or height below 1 still gives an image of at least one pixel.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    for (int n = 0; n < image.width() * image.height(); ++n) {
        // Pixels past the end of values get NaN and so show grey, which lets a map with too few
        // values, or none, be drawn. Values past the last pixel are not read.
        const double value = n < int(values.size()) ? values[std::size_t(n)] : std::nan("");
        image.setPixel(n % image.width(), n / image.width(),
                       diverging ? DivergingColour(value, scale) : InkColour(scale > 0 ? value / scale : value));
    }
    return image;
}

namespace {

// The first index of the greatest value, -1 when there is none.
int firstGreatest(const std::vector<double> &values)
{
    int best = -1;
    // The strict comparison keeps the earlier index on a tie, and best < 0 lets the first value
    // that is a number in without a comparison.
    for (int i = 0; i < int(values.size()); ++i)
        if (!std::isnan(values[std::size_t(i)]) && (best < 0 || values[std::size_t(i)] > values[std::size_t(best)]))
            best = i;
    return best;
}

// The whole-glyph kind's letter maps come first, one per letter class.
bool hasLetterMaps(const TNetworkMaps &maps)
{
    // 34 is the 33 letters and the glyph that addWholeMaps puts after them. The pixel kind has two
    // maps and an empty result none, so maps[0] is not touched for those.
    return maps.maps.size() == 34 && maps.maps[0].diverging;
}

// Adds all 34 maps or none: weights that are not exactly 33 × 1024 = 33792 numbers leave result as
// it was, because the slices below would run past their end.
void addWholeMaps(const TNetworkState &state, TNetworkMaps &result)
{
    constexpr std::size_t inputs = TValueMap::Side * TValueMap::Side;
    if (state.letterWeights.size() != LetterCount * inputs)
        return;
    result.scale = SymmetricScale(state.letterWeights.data(), state.letterWeights.size());
    const int winner = firstGreatest(state.letterOutputs);
    for (int k = 1; k <= LetterCount; ++k) {
        TValueMap map;
        map.title = LetterText(k);
        // Letters count from 1 and weights from 0: letter 2 takes weights 1024 to 2047.
        const auto first = state.letterWeights.begin() + std::ptrdiff_t((k - 1) * inputs);
        map.values.assign(first, first + std::ptrdiff_t(inputs));
        map.scale = result.scale;
        // winner is an index from 0. It is -1 when no output is a number, which matches no k, so
        // that no map is outlined.
        map.outlined = k - 1 == winner;
        result.maps.push_back(std::move(map));
    }
    // The glyph must stay behind the letters, as SetLetterScale takes the first 33 maps to be
    // theirs. Its scale keeps the default of 1.0, so an input of 1 is drawn black.
    TValueMap glyph;
    glyph.title = QCoreApplication::translate("NetworkMaps", "вход сети");
    glyph.values = state.inputs;
    glyph.diverging = false;
    result.maps.push_back(std::move(glyph));
}

void addPixelMaps(const TNetworkState &state, TNetworkMaps &result)
{
    TValueMap sums;
    sums.title = QCoreApplication::translate("NetworkMaps", "сумма весов нейрона");
    sums.values = state.weightSums;
    // Taken before the move below, which gives the values away.
    result.scale = sums.scale = SymmetricScale(sums.values.data(), sums.values.size());
    result.maps.push_back(std::move(sums));
    TValueMap outputs;
    outputs.title = QCoreApplication::translate("NetworkMaps", "выходы нейронов");
    outputs.values = state.outputs;
    outputs.diverging = false;
    // Adding 1 turns the index into a neuron number and the -1 for no winner into 0.
    result.winnerNeuron = firstGreatest(state.outputs) + 1;
    result.maps.push_back(std::move(outputs));
}

} // namespace

TNetworkMaps NetworkMaps(const TNetworkState &state, TMapScale letterScale)
{
    TNetworkMaps result;
    if (!state.exists)
        return result;
    // The deep network's layers have maps of another kind, not these.
    if (state.kind == TNetKind::Deep)
        return result;
    if (state.kind == TNetKind::Whole)
        addWholeMaps(state, result);
    else
        addPixelMaps(state, result);
    // Has an effect on the whole-glyph maps alone; for the pixel kind it returns at once.
    SetLetterScale(result, letterScale);
    return result;
}

// Recomputes each letter's scale from its own values or takes the shared one back from maps.scale,
// which stays unchanged, so the two can be switched back and forth. If a letter's greatest weight
// is 0.2 and the shared scale is 4, that weight shows at a twentieth of full strength when shared
// and at full strength per letter.
void SetLetterScale(TNetworkMaps &maps, TMapScale letterScale)
{
    if (!hasLetterMaps(maps))
        return;
    maps.letterScale = letterScale;
    for (int k = 0; k < LetterCount; ++k) {
        TValueMap &map = maps.maps[std::size_t(k)];
        map.scale = letterScale == TMapScale::PerLetter ? SymmetricScale(map.values.data(), map.values.size())
                                                        : maps.scale;
    }
}

std::vector<std::pair<int, double>> RankedOutputs(const std::vector<double> &letterOutputs)
{
    std::vector<std::pair<int, double>> ranked;
    for (int k = 1; k <= int(letterOutputs.size()) && k <= LetterCount; ++k)
        ranked.emplace_back(k, letterOutputs[std::size_t(k - 1)]);
    // NaN needs its own branch: it compares false with everything, which would break the strict
    // order that the sort relies on. Outputs 0.2, NaN, 0.9, 0.2 are ranked as classes 3, 1, 4, 2;
    // the stable sort keeps 1 before 4.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (std::isnan(a.second) || std::isnan(b.second))
            return !std::isnan(a.second) && std::isnan(b.second);
        return a.second > b.second;
    });
    return ranked;
}

std::vector<double> LetterSums(const TNetworkState &state)
{
    // Scores are given only when there is one for each output, so that a caller can pair them by
    // index.
    if (state.kind == TNetKind::Deep)
        return state.letterScores.size() == state.letterOutputs.size() ? state.letterScores : std::vector<double>();
    std::vector<double> sums;
    // The weights must be exactly outputs × inputs in number, since the loop below steps through
    // them by raw pointer, one run of inputs for each letter.
    const std::size_t inputs = state.inputs.size();
    if (state.kind != TNetKind::Whole || state.letterOutputs.empty() || inputs == 0
        || state.letterWeights.size() != state.letterOutputs.size() * inputs)
        return sums;
    for (std::size_t k = 0; k < state.letterOutputs.size(); ++k) {
        const double *weights = state.letterWeights.data() + k * inputs;
        // Rounded to a double after every step, in extended precision, as
        // TNeuron::Output sums.
        double sum = +0.0;
        for (std::size_t i = 0; i < inputs; ++i)
            sum = static_cast<double>(static_cast<long double>(state.inputs[i]) * weights[i] + sum);
        sums.push_back(sum);
    }
    return sums;
}
