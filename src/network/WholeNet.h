#pragma once

#include "letters/Alphabet.h"
#include "glyph/GlyphInputs.h"
#include "network/FastWholeNet.h"
#include "network/Neuron.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

static_assert(std::tuple_size_v<TGlyphInputs> == TNeuron::Size, "every pixel of a prepared glyph is one input");

// The whole-glyph network: 33 letter neurons, neuron k (1..33) standing for
// letter class k and seeing every input of the prepared glyph. The neurons do
// the arithmetic of TNeuron, and teaching and recognition give the same bits
// whether the fast path is on or off. Weight gives the current weights
// always. Inside, each weight is kept twice: by its neuron, which the
// neuron-by-neuron way uses, and in a matrix of all neurons' weights input by
// input, which the fast path uses; whichever way changes a neuron's weights
// marks the other copy stale, and it is brought up to date only when that
// other way next needs it. The neurons' own inputs, likewise, are set only
// where the neuron-by-neuron way needs them, just before it uses them.
class TWholeNet {
public:
    static constexpr int Size = LetterCount;
    static constexpr int Inputs = TNeuron::Size;
    static_assert(Size == FastWholeNet::Size, "the fast path's lanes are the letter neurons");

    // True once all 33 neurons exist.
    bool Exists() const { return neurons_[0] != nullptr; }
    // The learning rate of a new network's neurons, 1/128: after a run the
    // outputs are graded rather than 0 and 1 and each letter's weights show
    // its strokes, fonts left out of teaching are read at least as well as
    // at any higher rate (bench/RateExperiment.cpp), and one step still
    // moves the weights visibly.
    static constexpr double DefaultRate = 0x1p-7;
    // The learning rate a network made before DefaultRate had.
    static constexpr double ClassicRate = 0.5;

    // Replaces all 33 neurons by new ones (learning rate rate, every weight
    // +0.0, nothing drawn from the program's generator) in ascending order,
    // and forgets what was presented. The fast path takes the powers of two
    // that FastWholeNet::RateTakesFastPath names; other rates are taught
    // neuron by neuron, to the same bits.
    void Create(double rate = DefaultRate);
    // The learning rate of the neurons; the network must exist.
    double Rate() const;
    // Drops the neurons: Exists() is false afterwards.
    void Clear();
    // Size in bytes of the neurons, as the window states it.
    static qulonglong Bytes() { return qulonglong(Size) * sizeof(TNeuron); }

    // Weight i (1..1024) of neuron k (1..33); the network must exist.
    double Weight(int k, int i) const
    {
        return neuronStale_[k - 1] ? ColumnWeight(columns_.get(), k, i) : neurons_[k - 1]->GetWeight(i);
    }
    void SetWeight(int k, int i, double value);

    // Presents inputs to every neuron.
    void Present(const TGlyphInputs &inputs);
    // The inputs presented last (all 0.0 in a new network).
    const TGlyphInputs &Presented() const { return inputs_; }
    // Teaches the presented inputs: neuron k toward 1.0 when k is
    // classIndex and 0.0 otherwise, k = 1 to 33 in ascending order, stopping
    // at the first failure. Class 0 teaches every neuron toward 0.0.
    void Teach(int classIndex);
    // outputs[k - 1] := the output of neuron k for the presented inputs,
    // failing as the first failing TNeuron::Output in ascending order would.
    void Outputs(std::array<double, Size> &outputs) const;
    // The neuron with the greatest output, the lowest index on a tie; a NaN
    // output is an invalid operation.
    int Winner() const;
    // The same for outputs Outputs gave.
    static int WinnerOf(const std::array<double, Size> &outputs);

private:
    // Neuron k with its inputs set to the presented ones and its weights
    // current, to be read.
    TNeuron &Presenting(int k) const;
    // The same, to be taught: its column goes stale.
    TNeuron &Teaching(int k);
    // The neurons that may take the fast path, bit k for neuron k + 1: every
    // weight finite and a power-of-two rate the fast path takes.
    std::uint64_t FastEligible() const;
    // The weight matrix with every column current.
    double *Columns() const;
    // Weight i (1..1024) of neuron k (1..33) in a weight matrix.
    static double &ColumnWeight(double *columns, int k, int i)
    {
        return columns[std::size_t(i - 1) * fastkernels::ColumnStride + k - 1];
    }

    // Neurons start on a 64-byte boundary, and so do their weights: every 8
    // weights from the first fill one cache line, as the fast path reads them.
    struct AlignedDelete {
        void operator()(TNeuron *neuron) const;
    };
    using NeuronPtr = std::unique_ptr<TNeuron, AlignedDelete>;
    std::array<NeuronPtr, Size> neurons_;
    // The weights input by input (see fastkernels::ColumnStride), 64-byte
    // aligned; neuron k's are column k - 1.
    struct AlignedFree {
        void operator()(double *columns) const;
    };
    std::unique_ptr<double[], AlignedFree> columns_;
    // Which copy of a neuron's weights lags behind the other; never both.
    mutable std::array<bool, Size> neuronStale_{};
    mutable std::array<bool, Size> columnStale_{};
    TGlyphInputs inputs_{};
    // Kept for the fast path: how many weights of each neuron are not finite
    // (teaching never changes that), and whether a neuron may hold a weight
    // of -0.0.
    std::array<int, Size> nonFinite_{};
    std::array<bool, Size> negativeZeros_{};
    FastWholeInputs fastInputs_;
};
