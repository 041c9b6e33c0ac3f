#include "network/PixelNetwork.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/NetFile.h"
#include "platform/Cp1251.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool allFinite(const double *weights)
{
    // An infinity or a NaN has every exponent bit set, and only it then
    // carries into the sign bit when one more is added to its exponent.
    // Pairs of weights in four running ors: vector code on any x86-64.
    using Pair = std::uint64_t __attribute__((vector_size(16)));
    constexpr std::uint64_t Exponent = 0x7FF0000000000000u, ExponentOne = 0x0010000000000000u;
    const Pair mask = {Exponent, Exponent}, one = {ExponentOne, ExponentOne};
    auto carry = [&](int i) {
        Pair bits;
        std::memcpy(&bits, weights + i, sizeof bits);
        return (bits & mask) + one;
    };
    Pair a = {}, b = {}, c = {}, d = {};
    for (int i = 0; i < TNeuron::Size; i += 8) {
        a |= carry(i);
        b |= carry(i + 2);
        c |= carry(i + 4);
        d |= carry(i + 6);
    }
    const Pair any = a | b | c | d;
    return ((any[0] | any[1]) >> 63) == 0;
}

// outputs[k - 1] := net[k].Output() for the 33 letter neurons, in order,
// raising EInvalidOp for the first output that is no number unless an earlier
// neuron fails otherwise, once glyph's pixels are presented to the network.
// Every input of the neuron of a pixel is that pixel's value: a white pixel's
// neuron sums to +0.0 and a black one's to the running sum of its weights,
// which the fast kernels form to the bit. A neuron that could fault, or that
// no pixel of the glyph reaches, is left to TNeuron.
void letterOutputs(const TNet &net, const TBitmap &glyph, double *outputs)
{
    const double *rows[33];
    int rowOf[33];
    int count = 0;
    double sums[33];
    for (int k = 1; k <= 33; ++k) {
        rowOf[k - 1] = -1;
        sums[k - 1] = NAN;
        if (!FastNet::Enabled())
            continue;
        if (k > std::int64_t(glyph.Width()) * glyph.Height())
            continue;
        const double *weights = net[k].WeightArray();
        if (glyph.ScanLine((k - 1) / glyph.Width())[(k - 1) % glyph.Width()] == clWhite) {
            // Zero times every weight sums to +0.0 when the weights are finite.
            if (allFinite(weights))
                sums[k - 1] = +0.0;
        } else {
            rowOf[k - 1] = count;
            rows[count++] = weights;
        }
    }
    double rowSums[33];
    if (count > 0)
        fastkernels::ExactSums(rows, count, rowSums);
    for (int k = 1; k <= 33; ++k) {
        const double sum = rowOf[k - 1] >= 0 ? rowSums[rowOf[k - 1]] : sums[k - 1];
        outputs[k - 1] = std::isfinite(sum) && sum >= FastNet::SigmoidSafe ? FastNet::Sigmoid(sum) : net[k].Output();
        // An ordered comparison with a NaN is an invalid operation.
        if (std::isnan(outputs[k - 1]))
            throw EInvalidOp();
    }
}

} // namespace

void TPixelNetwork::Discard()
{
    net_ = TNet();
}

void TPixelNetwork::Save(const QString &fileName) const
{
    SaveNet(net_, fileName);
}

bool TPixelNetwork::Load(const QString &fileName)
{
    if (!FileExists(fileName))
        return false;
    if (net_.Exists()) {
        LoadNet(net_, fileName);
        return true;
    }
    // Every weight of the new network is overwritten, so its random draws
    // never show; it replaces nothing until the file has been read whole.
    TNet fresh;
    CreateNet(fresh);
    LoadNet(fresh, fileName);
    net_ = std::move(fresh);
    return true;
}

void TPixelNetwork::Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught)
{
    if (!taught || !net_.Exists() || answerText.isEmpty()) {
        TeachImage(net_, glyph, answerText);
        return;
    }
    // Presenting twice gives the neurons the same inputs, so teaching goes
    // exactly as without the look before it.
    SetNetInputs(net_, glyph);
    try {
        double outputs[33];
        letterOutputs(net_, glyph, outputs);
        const int letterClass = LetterToClass(UpperCp1251(FirstCharToCp1251(answerText)));
        NoteTaught(*taught, outputs, LetterToClass(ClassToLetter(FindWinner(net_))), letterClass);
    } catch (const EMathError &) {
        // A network whose arithmetic faults fails in teaching as the text has it.
        *taught = TTaught{};
    }
    TeachImage(net_, glyph, answerText);
}

TNetworkState TPixelNetwork::State()
{
    TNetworkState state;
    state.kind = TNetKind::Pixel;
    state.exists = net_.Exists();
    if (!state.exists)
        return state;
    state.weightSums.resize(TNet::Size);
    for (int n = 1; n <= TNet::Size; ++n) {
        const double *weights = static_cast<const TNet &>(net_)[n].WeightArray();
        double sum = 0.0;
        for (int i = 0; i < TNeuron::Size; ++i)
            sum += weights[i];
        state.weightSums[n - 1] = sum;
    }
    try {
        std::vector<double> outputs(TNet::Size);
        if (FastNet::Enabled()) {
            FastNet::Outputs(net_, outputs.data());
        } else {
            for (int n = 1; n <= TNet::Size; ++n)
                outputs[n - 1] = static_cast<const TNet &>(net_)[n].Output();
        }
        state.letterOutputs.assign(outputs.begin(), outputs.begin() + 33);
        state.outputs = std::move(outputs);
    } catch (const EMathError &) {
    }
    return state;
}
