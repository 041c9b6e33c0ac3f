#include "network/WholeNet.h"

#include "network/FastNet.h"
#include "platform/Exception.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <bit>
#include <cmath>
#include <exception>
#include <new>

namespace {

constexpr std::align_val_t NeuronAlignment{64};
constexpr std::size_t ColumnDoubles = std::size_t(TWholeNet::Inputs) * fastkernels::ColumnStride;

void requireNet(const TWholeNet &net)
{
    if (!net.Exists())
        throw ENoNetwork(QCoreApplication::translate("WholeNet", "Сеть не создана.").toStdString());
}

} // namespace

void TWholeNet::Create(double rate)
{
    // All or nothing: a failed allocation leaves the old network.
    std::array<NeuronPtr, Size> fresh;
    std::unique_ptr<double[], AlignedFree> columns;
    // Every weight starts at +0.0 and nothing is drawn: what a letter's
    // weights hold is then only what teaching put there, so its map shows what
    // it learned, and the outputs start at 0.5 rather than saturated.
    static constexpr double Zeros[Inputs] = {};
    try {
        for (auto &neuron : fresh)
            neuron.reset(new (::operator new(sizeof(TNeuron), NeuronAlignment)) TNeuron(rate, Zeros));
        columns.reset(static_cast<double *>(::operator new(ColumnDoubles * sizeof(double), NeuronAlignment)));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    for (std::size_t c = 0; c < ColumnDoubles; ++c)
        columns[c] = 0.0;
    for (int k = 0; k < Size; ++k)
        for (int i = 0; i < Inputs; ++i)
            ColumnWeight(columns.get(), k + 1, i + 1) = fresh[k]->GetWeight(i + 1);
    neurons_ = std::move(fresh);
    columns_ = std::move(columns);
    neuronStale_.fill(false);
    columnStale_.fill(false);
    nonFinite_.fill(0);
    negativeZeros_.fill(false);
    inputs_.fill(0.0);
    FastWholeNet::Present(inputs_.data(), fastInputs_);
}

void TWholeNet::AlignedDelete::operator()(TNeuron *neuron) const
{
    neuron->~TNeuron();
    ::operator delete(neuron, NeuronAlignment);
}

void TWholeNet::AlignedFree::operator()(double *columns) const { ::operator delete(columns, NeuronAlignment); }

void TWholeNet::Clear()
{
    for (auto &neuron : neurons_)
        neuron.reset();
    columns_.reset();
    neuronStale_.fill(false);
    columnStale_.fill(false);
    nonFinite_.fill(0);
    negativeZeros_.fill(false);
    inputs_.fill(0.0);
    FastWholeNet::Present(inputs_.data(), fastInputs_);
}

double TWholeNet::Rate() const
{
    requireNet(*this);
    return neurons_[0]->GetRate();
}

void TWholeNet::SetWeight(int k, int i, double value)
{
    nonFinite_[k - 1] += !std::isfinite(value) - !std::isfinite(Weight(k, i));
    if (value == 0 && std::signbit(value))
        negativeZeros_[k - 1] = true;
    if (!neuronStale_[k - 1])
        neurons_[k - 1]->SetWeight(i, value);
    if (!columnStale_[k - 1])
        ColumnWeight(columns_.get(), k, i) = value;
}

void TWholeNet::Present(const TGlyphInputs &inputs)
{
    requireNet(*this);
    inputs_ = inputs;
    FastWholeNet::Present(inputs_.data(), fastInputs_);
}

TNeuron &TWholeNet::Presenting(int k) const
{
    TNeuron &neuron = *neurons_[k - 1];
    if (neuronStale_[k - 1]) {
        double *weights = neuron.WeightArray();
        for (int i = 0; i < Inputs; ++i)
            weights[i] = ColumnWeight(columns_.get(), k, i + 1);
        neuronStale_[k - 1] = false;
    }
    neuron.SetInputs(inputs_.data());
    return neuron;
}

TNeuron &TWholeNet::Teaching(int k)
{
    TNeuron &neuron = Presenting(k);
    columnStale_[k - 1] = true;
    return neuron;
}

double *TWholeNet::Columns() const
{
    for (int k = 0; k < Size; ++k)
        if (columnStale_[k]) {
            const double *weights = neurons_[k]->WeightArray();
            for (int i = 0; i < Inputs; ++i)
                ColumnWeight(columns_.get(), k + 1, i + 1) = weights[i];
            columnStale_[k] = false;
        }
    return columns_.get();
}

std::uint64_t TWholeNet::FastEligible() const
{
    std::uint64_t eligible = 0;
    for (int k = 0; k < Size; ++k)
        if (nonFinite_[k] == 0 && FastWholeNet::RateTakesFastPath(neurons_[k]->GetRate()))
            eligible |= std::uint64_t(1) << k;
    return eligible;
}

// The fast neurons' corrections wait until TNeuron has taught the others in
// order: each neuron's results depend on its own weights only, so they may,
// and stop, where one of the others fails, at the fast ones before it.
void TWholeNet::Teach(int classIndex)
{
    requireNet(*this);
    const bool fast = FastNet::Enabled();
    double targets[Size], rates[Size];
    for (int k = 1; k <= Size; ++k) {
        targets[k - 1] = k == classIndex ? 1.0 : 0.0;
        rates[k - 1] = neurons_[k - 1]->GetRate();
    }
    double *matrix = fast ? Columns() : nullptr;
    FastWholeNet::Sums sums;
    if (fast)
        FastWholeNet::Sum(matrix, fastInputs_, FastEligible(), sums);
    const FastWholeNet::Corrections corrections = FastWholeNet::Plan(sums, targets, rates);

    int stop = Size;
    std::exception_ptr failure;
    for (int k = 0; k < Size && !failure; ++k)
        if (!(sums.fast & (std::uint64_t(1) << k))) {
            // TNeuron may leave a weight of -0.0 where a sum cancels to almost
            // nothing, a failure included.
            negativeZeros_[k] = true;
            try {
                Teaching(k + 1).Teach(targets[k]);
            } catch (...) {
                failure = std::current_exception();
                stop = k;
            }
        }
    if (fast) {
        std::uint64_t taught = 0;
        FastWholeNet::Correct(matrix, fastInputs_, corrections, stop, negativeZeros_.data(), taught);
        for (int k = 0; k < Size; ++k)
            if (taught & (std::uint64_t(1) << k))
                neuronStale_[k] = true;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TWholeNet::Outputs(std::array<double, Size> &outputs) const
{
    requireNet(*this);
    FastWholeNet::Sums sums;
    if (FastNet::Enabled())
        FastWholeNet::Sum(Columns(), fastInputs_, FastEligible(), sums);
    // Neurons left to TNeuron fail, if at all, in order: the others cannot.
    for (int k = 0; k < Size; ++k)
        outputs[k] = (sums.fast & (std::uint64_t(1) << k)) ? sums.output[k] : Presenting(k + 1).Output();
}

int TWholeNet::Winner() const
{
    requireNet(*this);
    if (FastNet::Enabled() && FastEligible() == fastkernels::AllLanes)
        if (const int winner = FastWholeNet::Winner(Columns(), fastInputs_))
            return winner;
    std::array<double, Size> outputs;
    Outputs(outputs);
    return WinnerOf(outputs);
}

int TWholeNet::WinnerOf(const std::array<double, Size> &outputs)
{
    int best = 1;
    for (int k = 1; k <= Size; ++k) {
        // An ordered comparison with a NaN is an invalid operation.
        if (std::isnan(outputs[k - 1]) || std::isnan(outputs[best - 1]))
            throw EInvalidOp();
        if (outputs[k - 1] > outputs[best - 1])
            best = k;
    }
    return best;
}
