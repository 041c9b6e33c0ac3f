#include "network/WholeNet.h"

#include "network/FastNet.h"
#include "platform/Exception.h"

#include <cmath>
#include <new>

namespace {

constexpr std::align_val_t NeuronAlignment{64};
constexpr std::size_t ColumnDoubles = std::size_t(TWholeNet::Inputs) * fastkernels::ColumnStride;

void requireNet(const TWholeNet &net)
{
    if (!net.Exists())
        throw Exception("Сеть не создана.");
}

} // namespace

void TWholeNet::Create()
{
    // All or nothing: a failed allocation leaves the old network.
    std::array<NeuronPtr, Size> fresh;
    std::unique_ptr<double[], AlignedFree> columns;
    try {
        for (auto &neuron : fresh)
            neuron.reset(new (::operator new(sizeof(TNeuron), NeuronAlignment)) TNeuron(0.5));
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

void TWholeNet::Teach(int classIndex)
{
    requireNet(*this);
    if (FastNet::Enabled()) {
        double targets[Size];
        for (int k = 1; k <= Size; ++k)
            targets[k - 1] = k == classIndex ? 1.0 : 0.0;
        FastWholeNet::Teach(*this, targets);
        return;
    }
    for (int k = 1; k <= Size; ++k) {
        // TNeuron may leave a weight of -0.0 where a sum cancels to almost nothing.
        negativeZeros_[k - 1] = true;
        Teaching(k).Teach(k == classIndex ? 1.0 : 0.0);
    }
}

void TWholeNet::Outputs(std::array<double, Size> &outputs) const
{
    requireNet(*this);
    if (FastNet::Enabled()) {
        FastWholeNet::Outputs(*this, outputs.data());
        return;
    }
    for (int k = 1; k <= Size; ++k)
        outputs[k - 1] = Presenting(k).Output();
}

int TWholeNet::Winner() const
{
    requireNet(*this);
    if (FastNet::Enabled())
        if (const int winner = FastWholeNet::Winner(*this))
            return winner;
    std::array<double, Size> outputs;
    Outputs(outputs);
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
