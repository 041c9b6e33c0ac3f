/*
 * Teaches a network one glyph once and records the difference. The letter outputs and the full
 * weights are read before and after a single TeachOnce call, and the weights are compared bit by
 * bit to find which neurons moved. The deep network is described layer by layer, the single-layer
 * kinds neuron by neuron. The two weight copies kept in the step later let an undo check that the
 * network is still as the step left it, then restore it.
 */
#include "lessons/TeachingStep.h"
#include "glyph/GlyphInputs.h"

#include "letters/Alphabet.h"
#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Weights per neuron in the single-layer kinds: AllWeights is read as consecutive rows of this
// length, neuron n (from 1) starting at (n - 1) * Row.
constexpr std::size_t Row = GlyphPixels;

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Presents glyph; gives the letter outputs, and for the whole-glyph kind
// the letter sums, summed as TNeuron::Output sums (rounded to a double after
// every step, in extended precision), for the deep network its scores
// before softmax. seen, when given, takes the state they come from.
std::vector<double> letterOutputs(TLetterNetwork &network, const TBitmap &glyph, std::vector<double> &sums,
                                  TNetworkState *seen = nullptr)
{
    network.Recognize(glyph);
    TNetworkState state = network.State();
    sums.clear();
    const std::size_t inputs = state.inputs.size();
    if (state.kind == TNetKind::Whole && inputs > 0 && state.letterWeights.size() == LetterCount * inputs)
        for (std::size_t k = 0; k < LetterCount; ++k) {
            double sum = +0.0;
            for (std::size_t i = 0; i < inputs; ++i)
                sum = static_cast<double>(static_cast<long double>(state.inputs[i]) * state.letterWeights[k * inputs + i] + sum);
            sums.push_back(sum);
        }
    if (const auto *deep = dynamic_cast<const TDeepNetwork *>(&network); deep && !state.letterOutputs.empty())
        sums.assign(deep->Net().Last().logits.begin(), deep->Net().Last().logits.end());
    // Copied before state is moved into seen, which would otherwise take the outputs along.
    std::vector<double> outputs = state.letterOutputs;
    if (seen)
        *seen = std::move(state);
    return outputs;
}

// What a single layer's step taught with: its inputs, its rate and, for the
// pixel network, every neuron's output before the step.
void noteArithmetic(TTeachingStep &step, TLetterNetwork &network, TNetworkState &before)
{
    if (auto *whole = dynamic_cast<TWholeNetwork *>(&network)) {
        step.inputs = std::move(before.inputs);
        step.rate = whole->Net().Rate();
    } else if (auto *pixel = dynamic_cast<TPixelNetwork *>(&network)) {
        // Inputs and rate are read from the live net, so this must run after the glyph is
        // presented and before TeachOnce.
        const TNet &net = pixel->Net();
        for (int n = 1; n <= TNet::Size; ++n)
            step.inputs.push_back(net.Input(n));
        step.rate = net.Rate(1);
        step.neuronOutputsBefore = std::move(before.outputs);
    }
}

// The deep network's step: what its last layer and each layer moved.
void describeDeepStep(TTeachingStep &step)
{
    using Net = TDeepNet;
    const std::vector<double> &before = step.weightsBefore, &after = step.weightsAfter;
    if (before.size() != std::size_t(Net::ParameterCount) || after.size() != before.size())
        return;
    std::vector<double> change(std::size_t(Net::Outputs * Net::Hidden));
    for (int k = 0; k < Net::Outputs; ++k) {
        // A letter whose bias alone moved is listed too, though its row in the map, which holds
        // weights only, is then all zeros.
        bool moved = !sameBits(before[std::size_t(Net::OutputBiases + k)], after[std::size_t(Net::OutputBiases + k)]);
        for (int h = 0; h < Net::Hidden; ++h) {
            // The net stores these weights by hidden unit, the map by letter: with 33 outputs and
            // 64 hidden units, k = 1 and h = 3 reads offset 100 and writes place 67.
            const std::size_t at = std::size_t(Net::OutputWeights + h * Net::Outputs + k);
            moved = moved || !sameBits(before[at], after[at]);
            change[std::size_t(k * Net::Hidden + h)] = after[at] - before[at];
        }
        if (moved)
            step.moved.push_back(k + 1);
    }
    step.changes.push_back(std::move(change));
    // Each layer runs from its own offset to the next one, so the offsets must ascend; five bounds
    // give four shifts.
    const int layers[] = {Net::Conv1Weights, Net::Conv2Weights, Net::HiddenWeights, Net::OutputWeights, Net::ParameterCount};
    for (int l = 0; l + 1 < int(std::size(layers)); ++l) {
        double most = 0.0;
        for (int n = layers[l]; n < layers[l + 1]; ++n)
            most = std::max(most, std::abs(after[std::size_t(n)] - before[std::size_t(n)]));
        step.layerShifts.push_back(most);
    }
}

} // namespace

TTeachingStep TakeTeachingStep(TLetterNetwork &network, const TBitmap &glyph, const QString &answerText)
{
    if (!network.Exists())
        throw ENoNetwork(QCoreApplication::translate("TeachingStep", "Сеть не создана.").toStdString());
    if (answerText.trimmed().isEmpty())
        throw ENoRightAnswer(
            QCoreApplication::translate("TeachingStep", "Шаг обучения: не задан правильный ответ.").toStdString());
    TTeachingStep step;
    // Checked ahead of TeachOnce, so a refused answer leaves the weights untouched.
    step.letterClass = ClassOfText(answerText);
    if (step.letterClass == 0)
        throw Exception(QCoreApplication::translate("TeachingStep", "Шаг обучения: правильный ответ должен быть одной из 33 русских букв.").toStdString());
    step.kind = network.Kind();
    TNetworkState before;
    step.outputsBefore = letterOutputs(network, glyph, step.sumsBefore, &before);
    noteArithmetic(step, network, before);
    step.weightsBefore = network.AllWeights();
    network.TeachOnce(glyph, LetterText(step.letterClass));
    step.weightsAfter = network.AllWeights();
    const std::vector<double> &after = step.weightsAfter;
    step.outputsAfter = letterOutputs(network, glyph, step.sumsAfter);
    if (step.kind == TNetKind::Deep) {
        describeDeepStep(step);
        return step;
    }

    const std::size_t neurons = after.size() / Row;
    // One map covers all neurons, and those that did not move keep their 0.
    if (step.kind == TNetKind::Pixel)
        step.changes.assign(1, std::vector<double>(neurons, 0.0));
    for (std::size_t n = 0; n < neurons; ++n) {
        const double *before = step.weightsBefore.data() + n * Row;
        const double *now = after.data() + n * Row;
        bool moved = false;
        double total = 0.0;
        std::vector<double> change(Row);
        for (std::size_t i = 0; i < Row; ++i) {
            // Judged by bits, not by the difference, which is 0 when a weight goes from 0.0 to
            // -0.0.
            moved = moved || !sameBits(before[i], now[i]);
            change[i] = now[i] - before[i];
            total += change[i];
        }
        if (!moved)
            continue;
        // For the whole-glyph kind moved and changes grow together: if only letters 3 and 7 moved,
        // changes[0] belongs to 3 and changes[1] to 7.
        step.moved.push_back(int(n + 1));
        if (step.kind == TNetKind::Pixel)
            step.changes[0][n] = total / double(Row);
        else
            step.changes.push_back(std::move(change));
    }
    return step;
}

bool StepIsLastChange(const TLetterNetwork &network, const TTeachingStep &step)
{
    if (!network.Exists() || network.Kind() != step.kind || step.weightsAfter.empty())
        return false;
    const std::vector<double> now = network.AllWeights();
    // Sizes are compared first, so that memcmp never reads past the shorter array.
    return now.size() == step.weightsAfter.size()
           && std::memcmp(now.data(), step.weightsAfter.data(), now.size() * sizeof(double)) == 0;
}

void UndoTeachingStep(TLetterNetwork &network, const TTeachingStep &step)
{
    if (!StepIsLastChange(network, step))
        throw Exception(QCoreApplication::translate("TeachingStep", "Отменить шаг нельзя: сеть изменилась после него.").toStdString());
    // The weights now differ from weightsAfter if the step moved anything, so undoing the same
    // step twice is refused.
    network.SetAllWeights(step.weightsBefore);
}
